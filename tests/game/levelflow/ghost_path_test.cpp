// The ghost's path: reading a vehicle's pose back at any time from the leader's samples (between
// samples, before the first and after the last, behind the leader's start, ahead of the leader,
// rolling back), the same path recorded at any frame rate, its size for a long run, and the
// damaged paths that must read as none with a reason.
#include <cmath>
#include <numbers>
#include <string>

#include <gtest/gtest.h>

#include "game/levelflow/ghost_path.hpp"

namespace {

using engine::Quat;
using engine::Vec3;

nlohmann::json pose(float x, float y, float z, Quat q = Quat(1, 0, 0, 0)) { return {x, y, z, q.x, q.y, q.z, q.w}; }

Quat yaw(float degrees) { return glm::angleAxis(glm::radians(degrees), Vec3(0, 1, 0)); }

// A train of a body leading, a tyre ahead of it and a car behind, standing on a straight line
// along +z: still for 1 s, then 10 m/s for 1 s, then 20 m/s for 1 s.
nlohmann::json straight_path() {
  nlohmann::json leader = nlohmann::json::array();
  float z = 74;
  for (int i = 0; i <= 30; ++i) {
    if (i > 10) z += i <= 20 ? 1.0f : 2.0f;
    leader.push_back(pose(0, 1.8f, z));
  }
  return {{"step", 0.1},
          {"vehicles",
           {{{"name", "Body"}, {"start", pose(0, 1.8f, 74)}},
            {{"name", "Tyre1"}, {"back", -3.5}, {"up", -1.45}, {"radius", 0.35}, {"start", pose(0, 0.35f, 77.5f)}},
            {{"name", "Car2"}, {"back", 29}, {"start", pose(0, 1.8f, 45)}}}},
          {"leader", leader}};
}

GhostPath read(const nlohmann::json& j) {
  std::string error;
  auto p = read_path(j, error);
  EXPECT_TRUE(p) << error;
  return p.value_or(GhostPath{});
}

TEST(GhostPath, VehiclesAtTimesAlongTheLeadersWay) {
  const GhostPath p = read(straight_path());
  struct Case {
    const char* what;
    std::size_t vehicle;
    double t;
    Vec3 at;
  };
  for (const Case& c : {
           Case{"before the first sample: where it started", 0, -1, {0, 1.8f, 74}},
           Case{"standing", 0, 0.55, {0, 1.8f, 74}},
           Case{"between two samples", 0, 1.55, {0, 1.8f, 79.5f}},
           Case{"on a sample", 0, 2.0, {0, 1.8f, 84}},
           Case{"faster, between samples", 0, 2.25, {0, 1.8f, 89}},
           Case{"after the last sample: where it ended", 0, 50, {0, 1.8f, 104}},
           Case{"the car behind at the start", 2, 0, {0, 1.8f, 45}},
           Case{"the car behind, still behind the leader's start", 2, 2.0, {0, 1.8f, 55}},
           Case{"the car behind, on the leader's way", 2, 3.0, {0, 1.8f, 75}},
           Case{"the tyre ahead, where the leader went later", 1, 1.5, {0, 0.35f, 82.5f}},
           Case{"the tyre ahead, beyond the end of the way", 1, 3.0, {0, 0.35f, 107.5f}},
       }) {
    SCOPED_TRACE(c.what);
    const PathPose got = vehicle_pose(p, c.vehicle, c.t);
    EXPECT_NEAR(got.position.x, c.at.x, 1e-4f);
    EXPECT_NEAR(got.position.y, c.at.y, 1e-4f);
    EXPECT_NEAR(got.position.z, c.at.z, 1e-4f);
  }
  // A tyre turns by the distance it covered over its radius.
  const PathPose tyre = vehicle_pose(p, 1, 1.5);
  const float covered = 82.5f - 77.5f;
  const Quat want = glm::angleAxis(std::fmod(covered / 0.35f, 2 * std::numbers::pi_v<float>), Vec3(1, 0, 0));
  EXPECT_NEAR(std::abs(glm::dot(tyre.rotation, want)), 1.0f, 1e-4f);
  EXPECT_EQ(vehicle_pose(p, 7, 1.0).position, Vec3(0)) << "a vehicle the path does not have";
}

TEST(GhostPath, TurnsAreBlendedAndARollBackIsFollowed) {
  // A quarter turn between two samples, then along +x.
  const nlohmann::json turn = {{"vehicles", {{{"name", "Body"}, {"start", pose(0, 0, 0)}}}},
                               {"leader", {pose(0, 0, 0), pose(0, 0, 1, yaw(90)), pose(1, 0, 1, yaw(90))}}};
  const GhostPath t = read(turn);
  const PathPose half = vehicle_pose(t, 0, 0.05);
  EXPECT_NEAR(std::abs(glm::dot(half.rotation, yaw(45))), 1.0f, 1e-5f);
  EXPECT_NEAR(half.position.z, 0.5f, 1e-5f);

  // Forward 10 m, back 4 m, forward again: a car 5 m behind is where the leader last passed.
  nlohmann::json leader = nlohmann::json::array();
  for (float z : {0.0f, 5.0f, 10.0f, 8.0f, 6.0f, 8.0f, 10.0f, 12.0f}) leader.push_back(pose(0, 0, z));
  const nlohmann::json back = {
      {"vehicles",
       {{{"name", "Lead"}, {"start", pose(0, 0, 0)}}, {{"name", "Car"}, {"back", 5}, {"start", pose(0, 0, -5)}}}},
      {"leader", leader}};
  const GhostPath b = read(back);
  struct Case {
    double t;
    float leader, car;
  };
  for (const Case& c :
       {Case{0.2, 10, 5}, Case{0.4, 6, 1}, Case{0.5, 8, 3}, Case{0.7, 12, 7}, Case{0.1, 5, 0}, Case{0.0, 0, -5}}) {
    SCOPED_TRACE(c.t);
    EXPECT_NEAR(vehicle_pose(b, 0, c.t).position.z, c.leader, 1e-4f);
    EXPECT_NEAR(vehicle_pose(b, 1, c.t).position.z, c.car, 1e-4f);
  }
}

// A train of a body, a tyre below it and two cars, driven along a curve at 12 m/s from t = 0.5,
// recorded at `fps` frames a second for `seconds`.
nlohmann::json record(double fps, double seconds) {
  auto leader_at = [](double t) {
    const double s = std::max(0.0, t - 0.5) * 12;  // metres along a circle of 300 m radius
    const double a = s / 300;
    return PathPose{Vec3(300 - 300 * std::cos(a), 2, 300 * std::sin(a)),
                    glm::angleAxis(static_cast<float>(a), Vec3(0, 1, 0))};
  };
  begin_path();
  for (int frame = 1; frame / fps <= seconds; ++frame) {
    const double t = frame / fps;
    const PathPose l = leader_at(t);
    std::vector<VehicleNow> train = {{"Body", l, 0}};
    train.push_back({"Tyre", {l.position + l.rotation * Vec3(0, -1.5f, -3), l.rotation}, 0.4f});
    for (int car = 1; car <= 6; ++car)
      train.push_back({"Car" + std::to_string(car), {Vec3(0, 2, -15.0f * car), Quat(1, 0, 0, 0)}, 0});
    record_train(t, train);
  }
  return recorded_path();
}

TEST(GhostPath, TheSamePathAtAnyFrameRate) {
  const GhostPath at60 = read(record(60, 20));
  ASSERT_EQ(at60.vehicles.size(), 8u);
  EXPECT_EQ(at60.vehicles[0].name, "Body");
  EXPECT_NEAR(at60.vehicles.back().back, 90, 0.01f);
  EXPECT_NEAR(at60.vehicles[1].up, -1.5f, 0.01f);
  EXPECT_NEAR(at60.vehicles[1].back, 3, 0.01f);
  for (double fps : {30.0, 144.0, 23.0}) {
    SCOPED_TRACE(fps);
    const GhostPath other = read(record(fps, 20));
    ASSERT_EQ(other.leader.size(), at60.leader.size());
    for (double t : {0.0, 0.75, 7.31, 19.95})
      for (std::size_t v : {0u, 1u, 7u}) {
        const PathPose a = vehicle_pose(at60, v, t), b = vehicle_pose(other, v, t);
        EXPECT_LT(glm::length(a.position - b.position), 0.03f) << "t " << t << ", vehicle " << v;
        EXPECT_GT(std::abs(glm::dot(a.rotation, b.rotation)), 0.9999f) << "t " << t << ", vehicle " << v;
      }
  }
  // The car behind follows the curve: at 19 s the leader is 222 m along, the rear car 90 m less.
  const PathPose rear = vehicle_pose(at60, 7, 19.0);
  const double a = (18.5 * 12 - 90) / 300;
  EXPECT_NEAR(rear.position.x, 300 - 300 * std::cos(a), 0.05);
  EXPECT_NEAR(rear.position.z, 300 * std::sin(a), 0.05);
}

TEST(GhostPath, ALongRunStaysSmall) {
  // The longest level's limit with the longest train, on a curve all the way.
  const std::string text = record(60, 420).dump();
  EXPECT_LT(text.size(), 300u * 1024) << "a 420 s run of 8 vehicles";
}

TEST(GhostPath, NothingRecordedBeforeTheTrainIsSeen) {
  begin_path();
  EXPECT_TRUE(recorded_path().empty());
  std::string error;
  EXPECT_FALSE(read_path(recorded_path(), error));
  EXPECT_NE(error, "");
  record_train(0.5, {});
  EXPECT_TRUE(recorded_path().empty());
}

TEST(GhostPath, DamagedPathsReadAsNone) {
  const nlohmann::json good = straight_path();
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json j = good;
    j[key] = std::move(value);
    return j;
  };
  auto with_vehicle = [&](const char* key, nlohmann::json value) {
    nlohmann::json j = good;
    j["vehicles"][1][key] = std::move(value);
    return j;
  };
  auto without_name = good;
  without_name["vehicles"][0].erase("name");
  struct Case {
    const char* what;
    nlohmann::json path;
    const char* says;
  };
  for (const Case& c : {
           Case{"not an object", nlohmann::json::array(), "not an object"},
           Case{"empty", nlohmann::json::object(), "vehicles"},
           Case{"no vehicles", with("vehicles", nlohmann::json::array()), "vehicles"},
           Case{"vehicles not a list", with("vehicles", 3), "vehicles"},
           Case{"no samples", with("leader", nlohmann::json::array()), "leader"},
           Case{"a sample of six numbers", with("leader", {{0, 0, 0, 0, 0, 1}}), "sample 0"},
           Case{"a sample with text", with("leader", {{0, 0, "z", 0, 0, 0, 1}}), "sample 0"},
           Case{"a sample without a rotation", with("leader", {pose(0, 0, 0), {0, 0, 1, 0, 0, 0, 0}}), "sample 1"},
           Case{"another step", with("step", 0.25), "step"},
           Case{"a vehicle without a name", without_name, "vehicle 0"},
           Case{"a distance that is text", with_vehicle("back", "far"), "back"},
           Case{"a vehicle without a start", with_vehicle("start", nullptr), "vehicle 1"},
       }) {
    SCOPED_TRACE(c.what);
    std::string error;
    EXPECT_FALSE(read_path(c.path, error));
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

}  // namespace
