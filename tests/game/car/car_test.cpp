// The car of the Cardemo circuit: its automatic gearbox, reverse, the brake on "Jump", the torque
// of a wheel in the air, the engine's rpm bounds, the odometer's drums, a lap driven through the
// keyboard, and the ghost that replays it.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/gui.hpp"
#include "game/car/car.hpp"
#include "game/car/gauges.hpp"
#include "game/car/ghosts.hpp"
#include "game/car/laps.hpp"
#include "game/car/route_recording.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

// The circuit's centre line (tools/make_cardemo.py): straights at x = +-60 from z -100 to 100,
// half circles of 60 m at either end, driven anticlockwise from the east straight.
constexpr float kRadius = 60, kHalf = 100;

Vec2 nearest_on_line(Vec2 p) {
  if (std::abs(p.y) <= kHalf) return {p.x >= 0 ? kRadius : -kRadius, p.y};
  const Vec2 c(0, p.y > 0 ? kHalf : -kHalf);
  const Vec2 d = p - c;
  return c + d / std::max(glm::length(d), 1e-3f) * kRadius;
}

// Where the line goes on from the point nearest p, `ahead` metres on.
Vec2 ahead_on_line(Vec2 p, float ahead) {
  Vec2 q = nearest_on_line(p);
  for (float walked = 0; walked < ahead; walked += 1) {
    Vec2 dir;
    if (std::abs(q.y) <= kHalf && std::abs(std::abs(q.x) - kRadius) < 0.01f)
      dir = q.x > 0 ? Vec2(0, 1) : Vec2(0, -1);
    else {
      const Vec2 c(0, q.y > 0 ? kHalf : -kHalf);
      const Vec2 r = q - c;
      dir = glm::normalize(Vec2(-r.y, r.x));  // anticlockwise
    }
    q = nearest_on_line(q + dir);
  }
  return q;
}

class CarTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Cardemo"));
    frames(2);
  }
  SceneObject* car() { return obj("Playercar"); }
  JControlledCar& control() { return behaviour<JControlledCar>("Playercar"); }
  int gear() { return control().CurrentGear(); }
  std::vector<Wheel*> wheels() {
    std::vector<Wheel*> out;
    for (SceneObject* c : car()->children())
      if (c->name == "WheelCollider") out.push_back(c->get<Wheel>());
    return out;
  }
  void key(const char* k, bool down) { input_->feed_key(k, down); }
  // Steers along the centre line with the arrow keys, as a driver holding them would: towards a
  // point some way ahead, throttle held, off it where the bends need it.
  void drive_frame() {
    const Vec3 at = car()->position();
    const Vec2 p(at.x, at.z);
    const Vec3 f = car()->forward();
    const float speed = car()->get<RigidBody>()->speed();
    const Vec2 target = ahead_on_line(p, std::max(12.0f, speed * 1.1f));
    const Vec2 to = target - p;
    // Positive: the target lies to the right.
    const float side = f.z * to.x - f.x * to.y;
    const float along = f.x * to.x + f.z * to.y;
    const float angle = std::atan2(side, along);
    set_key("right", angle > 0.04f);
    set_key("left", angle < -0.04f);
    const bool in_bend = std::abs(at.z) > kHalf - 10;
    set_key("up", !(in_bend && speed > 17));
    set_key("down", in_bend && speed > 20);
    frames(1);
  }
  void set_key(const char* k, bool down) {
    bool& held = held_[k];
    if (held != down) key(k, down);
    held = down;
  }
  void release_keys() {
    for (auto& [k, held] : held_)
      if (held) key(k.c_str(), false);
    held_.clear();
  }
  std::map<std::string, bool> held_;
};

TEST_F(CarTest, TheAutomaticShiftsUpPast2700RpmAndThenWaitsASecond) {
  EXPECT_EQ(gear(), 1);
  key("up", true);
  float last_rpm = control().MotorRPM();
  double first_shift = -1, second_shift = -1;
  for (int i = 0; i < 60 * 20 && second_shift < 0; ++i) {
    const int before = gear();
    const float rpm_before = control().MotorRPM();
    frames(1);
    // The engine's rpm rises at most 500 a second.
    EXPECT_LE(control().MotorRPM() - last_rpm, 500 * kFrame + 10 * 0.02f * 500 / 60 + 1e-3) << i;
    last_rpm = control().MotorRPM();
    if (gear() > before) {
      EXPECT_GT(rpm_before, 2700 - 500 * 0.05f) << "shifted at " << rpm_before;
      (first_shift < 0 ? first_shift : second_shift) = engine::clock().scene_time();
    }
  }
  ASSERT_GT(first_shift, 0) << "never shifted up";
  ASSERT_GT(second_shift, 0) << "never shifted up twice";
  EXPECT_GE(second_shift - first_shift, 1.0 - 1e-4);
  EXPECT_GT(car()->get<RigidBody>()->speed(), 8);
}

TEST_F(CarTest, PullingBackAtAStandstillGoesIntoReverseAndBackwards) {
  key("down", true);
  seconds(3);
  EXPECT_EQ(gear(), 0);
  const Vec3 v = car()->get<RigidBody>()->velocity();
  EXPECT_LT(glm::dot(v, car()->forward()), -1) << "it drives backwards";
  key("down", false);
  key("up", true);
  frames(3);
  EXPECT_EQ(gear(), 1) << "forward again from reverse";
}

TEST_F(CarTest, JumpBrakesEveryWheelAndAWheelInTheAirGetsATenth) {
  key("up", true);
  seconds(2);
  ASSERT_EQ(wheels().size(), 4u);
  const JCar& c = control();
  for (Wheel* w : wheels()) EXPECT_FLOAT_EQ(w->brake_torque, 0);
  key("space", true);
  frames(2);
  for (Wheel* w : wheels()) {
    EXPECT_FLOAT_EQ(w->brake_torque, c.brakeTorque);
    EXPECT_FLOAT_EQ(w->motor_torque, 0) << "no drive while braking";
  }
  key("space", false);
  frames(2);
  // Lifted clear of the ground with the throttle held: the driven wheels turn with a tenth.
  auto* body = car()->get<RigidBody>();
  body->use_gravity = false;
  car()->set_position(car()->position() + Vec3(0, 5, 0));
  body->set_velocity(Vec3(0.0f));
  frames(3);
  JControlledCar& cc = control();
  const float power = (cc.CurrentGear() <= 1 ? cc.power1 : cc.power2).at(cc.MotorRPM()) * cc.torque / 5000;
  int driven = 0;
  for (Wheel* w : wheels()) {
    EXPECT_FALSE(w->grounded());
    if (w->motor_torque != 0) {
      ++driven;
      EXPECT_NEAR(w->motor_torque, power / 2 * 0.1f, std::abs(power) * 0.01f);
    }
  }
  EXPECT_EQ(driven, 2) << "the front wheels are driven";
}

TEST_F(CarTest, TheEngineStaysBetweenIdleAnd6500) {
  control().automatic = false;
  key("up", true);
  float lo = 1e9f, hi = 0;
  auto watch = [&](int n) {
    for (int i = 0; i < n; ++i) {
      frames(1);
      lo = std::min(lo, control().MotorRPM());
      hi = std::max(hi, control().MotorRPM());
    }
  };
  watch(60 * 8);
  // Lifted, its driven wheels spin up freely: the engine runs into its limit.
  auto* body = car()->get<RigidBody>();
  body->use_gravity = false;
  car()->set_position(car()->position() + Vec3(0, 5, 0));
  body->set_velocity(Vec3(0.0f));
  watch(60 * 10);
  EXPECT_GE(lo, control().idleRPM);
  EXPECT_LE(hi, 6500);
  EXPECT_GT(hi, 6400) << "it reached the limit";
}

TEST(OdometerTest, DrumsRollOnOnlyWhileTheOneBelowShowsNine) {
  const struct {
    float distance;
    float first, second;
  } cases[] = {{1950, -342, -54}, {1250, -90, -36}, {0, 0, 0}, {99, -35.64f, 0}, {100, -36, 0}};
  for (const auto& c : cases) {
    const std::vector<float> a = JDisplaySpeed::drum_angles(c.distance, 2);
    EXPECT_NEAR(a[0], c.first, 1e-3) << c.distance;
    EXPECT_NEAR(a[1], c.second, 1e-3) << c.distance;
  }
}

TEST_F(CarTest, ALapThroughTheKeyboardCountsAndItsGhostDrivesItAgain) {
  JFinish& line = behaviour<JFinish>("Finish");
  const JRecordRoute& route = behaviour<JRecordRoute>("Recorder");
  auto ghosts = [&] {
    int n = 0;
    for (SceneObject* o : rt_->world.find_all_with_tag("Untagged"))
      if (o->name == "Ghostcar" && o->active() && !o->destroy_pending()) ++n;
    return n;
  };
  // Across the line: the timing starts, no ghost yet.
  for (int i = 0; i < 60 * 10 && !line.started; ++i) drive_frame();
  ASSERT_TRUE(line.started);
  EXPECT_EQ(ghosts(), 0) << "the first crossing spawns no ghost";
  const int lap_start = route.GetPos();
  for (int i = 0; i < 60 * 120 && line.round < 1; ++i) drive_frame();
  ASSERT_EQ(line.round, 1) << "the lap was not counted; the car is at " << car()->position().x << ", "
                           << car()->position().z;
  EXPECT_GT(line.roundTime, 20);
  ASSERT_EQ(ghosts(), 1) << "the second crossing spawns one ghost";
  const int lap_end = route.GetPos();
  // The ghost retraces the lap step by step: where it stands is where the car stood.
  std::uint64_t ghost_id = 0;
  for (SceneObject* o : rt_->world.find_all_with_tag("Untagged"))
    if (o->name == "Ghostcar" && o->active()) ghost_id = o->id();
  ASSERT_NE(ghost_id, 0u);
  float worst = 0;
  int checked = 0;
  for (int i = 0; i < 60 * 150; ++i) {
    SceneObject* ghost = SceneObject::by_id(ghost_id);
    if (!ghost || ghost->destroy_pending()) break;
    const int stamp = ghost->get<JGhostCar>()->playbackPos - 1;
    if (stamp >= lap_start && route.IsValid(stamp)) {
      worst = std::max(worst, glm::distance(ghost->local_position(), route.GetHistory(stamp).pos));
      ++checked;
    }
    drive_frame();
  }
  EXPECT_EQ(SceneObject::by_id(ghost_id), nullptr) << "the ghost goes after its lap";
  EXPECT_GT(checked, (lap_end - lap_start) / 2);
  EXPECT_LT(worst, 0.5f);
  release_keys();
}

TEST_F(CarTest, AGhostFollowsTheRecordedGearWithTheShiftDelayAndMeetsNothing) {
  // A recorded stretch standing still in third gear.
  auto& route = behaviour<JRecordRoute>("Recorder");
  SceneObject* stand = rt_->world.create("Stand");
  stand->set_position(Vec3(200, 0.75f, 0));
  for (int i = 0; i < 300; ++i) route.Add(*stand, 0, 0, 3);
  const int end = route.GetPos();
  SceneObject* ghost = engine::copy(*obj("Ghostcar"));
  ASSERT_TRUE(ghost);
  frames(1);
  auto* replay = ghost->get<JGhostCar>();
  replay->Activate(end - 300, end - 1);
  EXPECT_TRUE(ghost->active());
  std::vector<std::pair<double, int>> shifts;
  int gear = replay->CurrentGear();
  EXPECT_EQ(gear, 1);
  for (int i = 0; i < 150; ++i) {
    frames(1);
    if (replay->CurrentGear() != gear) shifts.emplace_back(engine::clock().scene_time(), gear = replay->CurrentGear());
  }
  ASSERT_EQ(shifts.size(), 2u) << "from 1 to 3 in two shifts";
  EXPECT_EQ(shifts[1].second, 3);
  EXPECT_GE(shifts[1].first - shifts[0].first, 1.0 - 1e-4) << "the second waits out the shift delay";
  // See-through, and nothing in it for another body to meet.
  std::vector<SceneObject*> parts{ghost};
  for (std::size_t k = 0; k < parts.size(); ++k) {
    for (SceneObject* c : parts[k]->children()) parts.push_back(c);
    EXPECT_EQ(parts[k]->get<Collider>(), nullptr) << parts[k]->name;
    if (auto* m = parts[k]->get<MeshRenderer>()) {
      EXPECT_LT(m->materials.front().colour.a, 1) << parts[k]->name;
    }
  }
}

}  // namespace
