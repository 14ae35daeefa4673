// The level props of the Cargotest scene: the rockfall that drops and then freezes its rocks, the
// other train started by its trigger and the lorry on its loop (both held by a crash), the
// passengers who walk off at their own stop with their walk clip, and the menu ground's texture.
#include <gtest/gtest.h>

#include "engine/core/clips.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/driving/changeground.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/loopmove.hpp"
#include "game/driving/move.hpp"
#include "game/driving/rockfall.hpp"
#include "game/frontend/menu.hpp"
#include "game/state/level.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

class PropsTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    controls().brake = true;
    crashcheck::iscrashed = false;
    Menu::inlevel = false;
  }
  [[nodiscard]] testing::AssertionResult start(int train) {
    Menu::Trainnumber = train;
    testing::AssertionResult loaded = load("Cargotest");
    if (loaded) frames(2);
    return loaded;
  }
  // Puts a trigger volume over the standing train's body, as if the train had driven into it.
  void reach(const std::string& trigger) {
    obj(trigger)->set_position(obj("Body")->position());
    frames(2);
  }
  std::vector<SceneObject*> rocks() { return obj("Rocks")->children(); }
  Loopmove& mover(const std::string& name) { return *rt_->world.find_any(name)->get<Loopmove>(); }
};

TEST_F(PropsTest, RocksFallForTheirTimespanThenFreezeWhereTheyAre) {
  struct Case {
    int timespan;
    bool mid_air;  // the highest rock has not landed when it freezes
  };
  for (const Case c : {Case{3, false}, Case{1, true}}) {
    SCOPED_TRACE("Timespan " + std::to_string(c.timespan));
    ASSERT_TRUE(start(2));
    obj("Rockfall")->get<Rockfall>()->Timespan = c.timespan;
    std::vector<float> start_y;
    for (SceneObject* r : rocks()) {
      EXPECT_EQ(r->get<RigidBody>(), nullptr) << "waiting rocks have no body";
      start_y.push_back(r->position().y);
    }
    seconds(1);
    for (std::size_t i = 0; i < rocks().size(); ++i) EXPECT_FLOAT_EQ(rocks()[i]->position().y, start_y[i]);

    reach("Rockfall");
    for (SceneObject* r : rocks()) {
      ASSERT_NE(r->get<RigidBody>(), nullptr);
      EXPECT_FLOAT_EQ(r->get<RigidBody>()->mass, 100000);
      EXPECT_FALSE(r->get<RigidBody>()->kinematic);
    }
    seconds(c.timespan - 0.1);
    for (std::size_t i = 0; i < rocks().size(); ++i) EXPECT_LT(rocks()[i]->position().y, start_y[i] - 0.5f);
    seconds(0.2);
    std::vector<Vec3> frozen;
    for (SceneObject* r : rocks()) {
      EXPECT_TRUE(r->get<RigidBody>()->kinematic);
      frozen.push_back(r->position());
    }
    SceneObject* high = rt_->world.find_any("Rock3");  // starts 9.5 m up
    EXPECT_EQ(high->position().y > 1.5f, c.mid_air) << high->position().y;
    // A later arrival sets the mass again and schedules more freezes; the frozen stay frozen.
    obj("Rockfall")->set_position(Vec3(0, 2, 560));
    frames(2);
    reach("Rockfall");
    seconds(3);
    for (std::size_t i = 0; i < rocks().size(); ++i) {
      EXPECT_LT(glm::distance(rocks()[i]->position(), frozen[i]), 1e-3f) << rocks()[i]->name;
      EXPECT_EQ(rocks()[i]->components().size(), 3u) << "never a second body";
    }
  }
}

TEST_F(PropsTest, TheOtherTrainWaitsForItsTriggerRunsItsPathOnceAndStops) {
  ASSERT_TRUE(start(2));
  SceneObject* other = obj("Othertrain");
  const Vec3 home = other->position();
  Loopmove& m = mover("Othertrain");
  EXPECT_FALSE(m.enabled());
  seconds(2);
  EXPECT_EQ(other->position(), home);

  reach("Othertraintrigger");
  EXPECT_TRUE(m.enabled());
  const Vec3 set_off = other->position();
  seconds(1);
  EXPECT_NEAR(glm::distance(other->position(), set_off), 12, 0.25f) << "12 m per second of game time";
  EXPECT_NEAR(other->position().x, home.x, 1e-4f) << "straight along the path";
  EXPECT_EQ(other->rotation(), Quat(1, 0, 0, 0)) << "never turned";

  // Path1 (100 m on), Path2 (170 m), Path3 (140 m): about 34 s in all.
  const Vec3 last = obj("Path3")->position();
  for (int i = 0; i < 60 * 40 && m.enabled(); ++i) frames(1);
  ASSERT_FALSE(m.enabled());
  EXPECT_EQ(m.targetwaypoint, 0);
  // Path3 counts as reached within 0.5 m; then one frame's step (0.2 m) back toward Path1, and
  // no more.
  const Vec3 stopped = other->position();
  EXPECT_NEAR(stopped.x, last.x, 1e-4f);
  EXPECT_GE(last.z - stopped.z, 12 * kFrame - 1e-3f);
  EXPECT_LE(last.z - stopped.z, 0.5f + 12 * kFrame + 1e-3f);
  seconds(3);
  EXPECT_EQ(other->position(), stopped);
}

TEST_F(PropsTest, TheLorryGoesRoundAndACrashHoldsEveryMover) {
  ASSERT_TRUE(start(2));
  reach("Othertraintrigger");
  SceneObject* lorry = obj("Lorry");
  const Vec3 corner1 = obj("Corner1")->position();
  // Round the yard (200 m at 6 m/s) and past the first corner again.
  seconds(200.0 / 6 + 1);
  EXPECT_TRUE(mover("Lorry").enabled());
  EXPECT_EQ(mover("Lorry").targetwaypoint, 1);
  // 6 m on, plus the frames before the count began and what each corner cuts inside its radius.
  EXPECT_GT(glm::distance(lorry->position(), corner1), 6);
  EXPECT_LT(glm::distance(lorry->position(), corner1), 7.5f);

  crashcheck::iscrashed = true;
  const Vec3 lorry_at = lorry->position(), train_at = obj("Othertrain")->position();
  seconds(5);
  EXPECT_EQ(lorry->position(), lorry_at);
  EXPECT_EQ(obj("Othertrain")->position(), train_at);
}

TEST_F(PropsTest, AMoverOnPausedTimeStandsStill) {
  ASSERT_TRUE(start(2));
  const Vec3 at = obj("Lorry")->position();
  rt_->clock.set_time_scale(0);
  frames(60);
  EXPECT_EQ(obj("Lorry")->position(), at);
  rt_->clock.set_time_scale(0.5f);
  seconds(1);
  EXPECT_NEAR(glm::distance(obj("Lorry")->position(), at), 3, 0.15f);
}

TEST_F(PropsTest, GoodsTrainsHaveNoPassengers) {
  for (int train : {1, 2, 3, 4, 5}) {
    SCOPED_TRACE("train " + std::to_string(train));
    ASSERT_TRUE(start(train));
    const bool passengers = train == 1 || train == 4;
    for (const char* tag : {"character1", "character2", "character3"})
      for (SceneObject* o : rt_->world.objects())
        if (o->tag == tag) {
          EXPECT_EQ(o->active(), passengers) << o->name;
        }
  }
}

TEST_F(PropsTest, PassengersWalkOffAtTheirOwnStopWithTheWalkClipAndAreHidden) {
  ASSERT_TRUE(start(4));
  SceneObject* walker = obj("Walker1a");
  SceneObject* back = obj("Walker1c");  // faces the other way
  SceneObject* later = obj("Walker2a");
  SceneObject* leg = walker->child("Figure")->child("Legleft");
  const Vec3 w0 = walker->position(), b0 = back->position(), l0 = later->position();
  const Quat leg0 = leg->local_rotation();
  seconds(2);
  EXPECT_EQ(walker->position(), w0) << "idle before its stop";
  EXPECT_EQ(walker->get<ClipPlayer>()->playing, "");

  Move::finishcount = 1;
  seconds(2);
  EXPECT_NEAR(walker->position().z - w0.z, 3, 0.05f) << "1.5 m a second along its forward";
  EXPECT_NEAR(back->position().z - b0.z, -3, 0.05f);
  EXPECT_NEAR(walker->position().x, w0.x, 1e-4f);
  const ClipPlayer& clip = *walker->get<ClipPlayer>();
  EXPECT_EQ(clip.playing, "Z_SUIT2");
  EXPECT_TRUE(clip.loop);
  EXPECT_FLOAT_EQ(clip.speed, 0.75f);
  EXPECT_GT(glm::angle(leg->local_rotation() * glm::inverse(leg0)), glm::radians(5.0f)) << "the legs swing";
  EXPECT_EQ(later->position(), l0) << "passengers of stop 2 wait";
  EXPECT_TRUE(walker->active());
  seconds(2.1);
  EXPECT_FALSE(walker->active()) << "hidden destroytime (4 s) after it set off";
  EXPECT_FALSE(back->active());

  // Stop 2: its passengers walk; Incha's hat is shown.
  SceneObject* hat = rt_->world.find_any("Incha")->child("default");
  EXPECT_FALSE(hat->get<MeshRenderer>()->visible);
  Move::finishcount = 2;
  seconds(1);
  EXPECT_NEAR(later->position().z - l0.z, 1.5f, 0.05f);
  EXPECT_TRUE(hat->get<MeshRenderer>()->visible);
  // Stop 3 counted: those of stop 2 stop walking, and are still hidden on time.
  Move::finishcount = 3;
  const Vec3 l1 = later->position();
  seconds(1);
  EXPECT_EQ(later->position(), l1);
  seconds(2.1);
  EXPECT_FALSE(later->active());
}

TEST_F(PropsTest, TheMenuGroundShowsThePagingWhileTheLevelPageIsOpen) {
  ASSERT_TRUE(start(1));
  const Material& m = obj("Ground")->get<MeshRenderer>()->materials[0];
  struct Case {
    bool inlevel;
    const char* texture;
    float tiling;
  };
  for (const Case c : {Case{true, "Levelspage", 5}, Case{false, "Grass", 50}, Case{true, "Levelspage", 5}}) {
    Menu::inlevel = c.inlevel;
    frames(1);
    EXPECT_EQ(m.texture.path, c.texture);
    EXPECT_EQ(m.texture_tiling, Vec2(c.tiling, c.tiling));
    EXPECT_TRUE(resources().locate(c.texture, {".png"}, false).has_value()) << "drawn by make_textures";
  }
}

}  // namespace
