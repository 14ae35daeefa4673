// The player's train on the test track, driven through the lever and brake flags as the lever
// will drive it: braked start, the speed figure, the spin cap, braking to rest, stops in each
// zone with confirmation and dwell for every train, overruns, crashes, and the set-up of the
// chosen train and its stop zones.
#include <cmath>
#include <map>

#include <gtest/gtest.h>

#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"
#include "game/cameras/camfollow.hpp"
#include "game/driving/backcheck.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/frontcheck.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/state/level.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

// Where the stop zones' front volumes begin on the test track (the last straight runs along +z).
constexpr float kZoneFront[] = {0, 581.8377f + 150, 581.8377f + 400, 581.8377f + 650};

class TrainTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    controls().brake = true;  // what the lever publishes on its first frame
    controls().button_brake = false;
    controls().lever = 0;
    crashcheck::iscrashed = false;
    Leveltarget::islevelcomplete = false;
    Leveltarget::mee.reset();
  }
  // The test track with that train, after its first two frames.
  [[nodiscard]] testing::AssertionResult start(int train) {
    Menu::Trainnumber = train;
    testing::AssertionResult loaded = load("Testtrack");
    if (loaded) frames(2);
    return loaded;
  }
  RigidBody& tyre() { return *obj("Tyre1")->get<RigidBody>(); }
  float field_torque() { return obj("Tyre1")->get<Move>()->Vehiclespeed; }
  static std::string Bogiechange_mee_name() {
    return Bogiechange::mee && Bogiechange::mee->object() ? Bogiechange::mee->object()->name : "";
  }
  float front_z() { return obj("Frontsensor")->position().z; }
  void lever(float value) {
    controls().brake = false;
    controls().lever = value;
  }
  // Runs frames until `done` holds; false after `limit` seconds of game time.
  template <class F>
  bool run_until(F done, double limit = 120) {
    const double until = rt_->clock.scene_time() + limit;
    while (!done()) {
      if (rt_->clock.scene_time() > until) return false;
      frames(1);
    }
    return true;
  }
  // Full lever to 60 m before the zone, lever brake down to `arrive` m/s, then coasting in.
  void approach(int zone, float arrive) {
    lever(0.2f);
    ASSERT_TRUE(run_until([&] { return front_z() > kZoneFront[zone] - 60; }));
    controls().brake = true;
    ASSERT_TRUE(run_until([&] { return tyre().speed() < arrive; }));
    lever(0);
  }
};

TEST_F(TrainTest, StartsBrakedAndHeld) {
  ASSERT_TRUE(start(3));
  const float drag0 = tyre().drag;
  seconds(2);
  EXPECT_FLOAT_EQ(tyre().mass, 10);
  EXPECT_NEAR(tyre().drag - drag0, 0.75f * 2, 0.02f);
  seconds(20);
  EXPECT_GE(tyre().drag, 10);
  EXPECT_LT(tyre().drag, 10 + 0.75f / 60 + 1e-4f) << "stops growing at 10";
  EXPECT_FLOAT_EQ(tyre().speed(), 0);
  EXPECT_EQ(Move::Speed, 0);
}

TEST_F(TrainTest, FullLeverPassesEightyWithinTheCapAndBrakesToRest) {
  // Lever bottom stop and brake button, from full speed.
  for (bool button : {false, true}) {
    ASSERT_TRUE(start(5));
    lever(0.2f);
    bool passed_80 = false;
    for (int i = 0; i < 60 * 40; ++i) {
      frames(1);
      const Vec3 v = tyre().velocity();
      ASSERT_EQ(Move::Speed, static_cast<int>(glm::dot(v, v)) / 2) << "frame " << i;
      ASSERT_LE(tyre().speed(), 50 * 0.35f + 1e-3f) << "the spin cap times the tyre's radius";
      ASSERT_FLOAT_EQ(field_torque(), 4000);
      passed_80 = passed_80 || Move::Speed > 80;
    }
    EXPECT_TRUE(passed_80);
    EXPECT_NEAR(tyre().speed(), 50 * 0.35f, 1e-3f);
    EXPECT_FLOAT_EQ(tyre().mass, 0.5f);
    EXPECT_FLOAT_EQ(tyre().drag, 0);
    controls().brake = true;
    controls().button_brake = button;
    ASSERT_TRUE(run_until([&] { return tyre().speed() < 0.01f; }, 10));
    EXPECT_EQ(Move::Speed, 0);
    EXPECT_FLOAT_EQ(obj("Tyre1")->get<Move>()->Vehiclespeed, 0);
  }
}

TEST_F(TrainTest, EachSituationSetsMassAndGrowsDragAtItsRate) {
  struct Case {
    const char* what;
    bool brake, button, level_complete, start, crashed;
    float drag_before;
    float drag_per_second, mass;  // mass -1: unchanged from 0.5
  } cases[] = {
      {"lever at its bottom stop", true, false, false, true, false, 0, 0.75f, 10},
      {"brake button", true, true, false, true, false, 0, 2, 10},
      {"level complete", false, false, true, true, false, 0, 0.75f, 10},
      {"braking with drag already 10", true, true, false, true, false, 10, 0, -1},
      {"start false", false, false, false, false, false, 0, 1.5f, 10},
      {"crashed", false, false, false, true, true, 0, 1.5f, 10},
      {"driving", false, false, false, true, false, 3, -3, 0.5f},  // drag back to 0 at once
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(start(2));
    Move& move = *obj("Tyre1")->get<Move>();
    RigidBody& b = tyre();
    controls().brake = c.brake;
    controls().button_brake = c.button;
    controls().lever = c.brake ? 0 : 0.1f;
    Leveltarget::islevelcomplete = c.level_complete;
    crashcheck::iscrashed = c.crashed;
    move.start = c.start;
    b.drag = c.drag_before;
    b.mass = 0.5f;
    frames(60);  // one second
    EXPECT_NEAR(b.drag, c.drag_before + c.drag_per_second, 0.02f);
    EXPECT_FLOAT_EQ(b.mass, c.mass < 0 ? 0.5f : c.mass);
    EXPECT_FLOAT_EQ(move.Vehiclespeed, c.brake || c.level_complete || !c.start || c.crashed ? 0 : 2000);
    Leveltarget::islevelcomplete = false;
    crashcheck::iscrashed = false;
  }
}

TEST_F(TrainTest, SlowStopInEachZoneIsConfirmedHeldAndReleased) {
  struct Case {
    int train;
    float dwell;
  } cases[] = {{1, 6}, {2, 3}, {3, 3}, {4, 6}, {5, 3}};
  for (auto c : cases) {
    SCOPED_TRACE("train " + std::to_string(c.train));
    ASSERT_TRUE(start(c.train));
    EXPECT_EQ(obj("Train" + std::to_string(c.train))->parent(), nullptr);
    for (int zone = 1; zone <= 3; ++zone) {
      SCOPED_TRACE("zone " + std::to_string(zone));
      const std::string n = std::to_string(zone);
      approach(zone, 5);
      ASSERT_TRUE(run_until([&] { return tyre().max_angular_velocity == 0; }, 30));
      const double locked = rt_->clock.scene_time();
      EXPECT_EQ(frontcheck::Frontname, "Frontcheck" + n);
      EXPECT_EQ(Backcheck::Backname, "Backcheck" + n);
      ASSERT_TRUE(run_until([&] { return Move::finishcount == zone; }, 4));
      EXPECT_NEAR(rt_->clock.scene_time() - locked, 3, 0.05);
      EXPECT_TRUE(Move::changecamera);
      EXPECT_EQ(obj("Finish" + n)->position(), Vec3(0, 100, 0));
      EXPECT_FLOAT_EQ(tyre().speed(), 0) << "skidded to rest short of the border";
      const double confirmed = rt_->clock.scene_time();
      ASSERT_TRUE(run_until([&] { return tyre().max_angular_velocity == 50; }, 8));
      EXPECT_NEAR(rt_->clock.scene_time() - confirmed, c.dwell, 0.05);
      EXPECT_FALSE(Move::changecamera);
      seconds(3.5);  // every confirmation routine of this stop has had its turn
      EXPECT_FALSE(crashcheck::iscrashed);
      EXPECT_FALSE(Move::iscrashed);
      EXPECT_EQ(obj("Tyre1")->get<Move>()->frontobj, "");
    }
  }
}

TEST_F(TrainTest, FullSpeedThroughAZoneOverrunsAndTheCrashedTrainComesToRest) {
  ASSERT_TRUE(start(2));
  lever(0.2f);
  ASSERT_TRUE(run_until([] { return Move::iscrashed; }));
  EXPECT_GT(front_z(), kZoneFront[1] + 10 - 0.25f) << "it reached the border volume";
  ASSERT_TRUE(run_until([] { return crashcheck::iscrashed; }, 4));
  EXPECT_EQ(Move::finishcount, 0);
  const float drag = tyre().drag;
  seconds(2);
  EXPECT_NEAR(tyre().drag - drag, 1.5f * 2, 0.03f);
  EXPECT_FLOAT_EQ(obj("Tyre1")->get<Move>()->Vehiclespeed, 0) << "the lever does nothing any more";
  ASSERT_TRUE(run_until([&] { return tyre().speed() < 0.01f; }, 20));
}

TEST_F(TrainTest, VolumesOfDifferentZonesNeverLock) {
  ASSERT_TRUE(start(3));
  lever(0.2f);
  frames(5);
  frontcheck::Frontname = std::string("Frontcheck2");
  Backcheck::Backname = std::string("Backcheck1");
  frames(5);
  EXPECT_FLOAT_EQ(tyre().max_angular_velocity, 50);
  Backcheck::Backname = std::string("Backcheck2");
  frames(1);
  EXPECT_FLOAT_EQ(tyre().max_angular_velocity, 0);
}

TEST_F(TrainTest, ChosenTrainAndItsVariantsOnly) {
  struct Case {
    int chosen;
    const char* created;
  } cases[] = {{0, "Train1"}, {3, "Train3"}, {5, "Train5"}, {9, "Train1"}};
  for (auto c : cases) {
    SCOPED_TRACE("Trainnumber " + std::to_string(c.chosen));
    ASSERT_TRUE(start(c.chosen));
    ASSERT_NE(rt_->world.find(c.created), nullptr);
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(obj("Stops" + std::to_string(n))->active(), n == c.chosen) << "Stops" << n;
    const std::string wagons = std::string("Bogie") + (c.created + 5);
    EXPECT_EQ(obj(wagons)->active(), std::string(c.created) == "Train" + std::to_string(c.chosen));
    EXPECT_EQ(Bogiechange_mee_name(), c.created);
  }
}

TEST_F(TrainTest, StaysOnTheRailsAtTopSpeedToTheBufferStop) {
  ASSERT_TRUE(start(5));
  obj("Stopzones")->set_active(false);  // no stops on this run: top speed all the way
  lever(0.2f);
  std::vector<std::pair<SceneObject*, float>> vehicles;
  for (SceneObject* o : rt_->world.objects())
    if (auto* v = o->get<RailVehicle>(); v && o->active()) vehicles.push_back({o, v->height});
  ASSERT_EQ(vehicles.size(), 3u + 5u);
  std::vector<TrackPiece*> pieces;
  for (SceneObject* o : rt_->world.objects())
    if (auto* t = o->get<TrackPiece>()) pieces.push_back(t);
  auto* lead = obj("Tyre1")->get<RailVehicle>();
  std::map<std::string, float> top;  // the lead tyre's top speed on each piece
  bool moved = false;
  // Nothing loses the run on the way; the buffer stop at the end of the line is a crash.
  const float buffer_face = obj("Bufferstop")->position().z - 0.5f;
  float front_at_crash = -1;
  for (int i = 0; i < 60 * 140; ++i) {
    frames(1);
    if (crashcheck::iscrashed && front_at_crash < 0) front_at_crash = front_z();
    const std::string on = lead->piece.lock()->object()->name;
    top[on] = std::max(top[on], tyre().speed());
    moved = moved || tyre().speed() > 1;
    if (moved && tyre().speed() == 0) break;  // at the buffer stop
    if (i % 10) continue;
    for (auto [o, height] : vehicles) {
      float best = 1e9f;
      for (TrackPiece* t : pieces) {
        float d = 0;
        const float s = t->closest(o->position(), &d);
        const TrackPoint tp = t->world_at(s);
        best = std::min(best, glm::length(o->position() - (tp.position + tp.up * height)));
      }
      ASSERT_LT(best, 0.05f) << o->name << " left the rails at frame " << i;
    }
  }
  for (const char* piece : {"Slope1", "Straight3", "Curve2", "Straight4"})
    EXPECT_NEAR(top[piece], 17.5f, 1e-3f) << piece;
  EXPECT_EQ(lead->piece.lock()->object()->name, "Straight4");
  EXPECT_NEAR(lead->s, lead->piece.lock()->arc_length(), 1e-3f) << "stands at the end of the line";
  EXPECT_TRUE(crashcheck::iscrashed) << "it ran into the buffer stop";
  // The front sensor sits 0.25 m inside the body, which moves up to 0.35 m a step.
  EXPECT_GE(front_at_crash, buffer_face - 0.6f) << "the run was lost only at the buffer stop";
}

}  // namespace
