// Cargo at the stations of the Cargotest scene: a goods train's wagon swapped for its empty look
// and a loaded wagon placed at the transfer point of each counted stop, passenger trains left
// alone, the crane's goods lifted at the first stop only, and badly authored cargo (Cargofaults)
// reported once without stopping the level. Stops are counted here by setting `Move.finishcount`
// and handing the stop over as the level flow does; tests/cli/cargo_run.sh drives a real stop.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/tweens.hpp"
#include "game/driving/checkemptybodies.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/goods.hpp"
#include "game/driving/goodstransfer.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/state/level.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

class CargoTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    controls().brake = true;
    crashcheck::iscrashed = false;
    Goodstransfer::mee.reset();
    Checkemptybodies::Mee.reset();
  }
  [[nodiscard]] testing::AssertionResult start(int train, const std::string& scene = "Cargotest") {
    Menu::Trainnumber = train;
    testing::AssertionResult loaded = load(scene);
    if (loaded) frames(2);
    return loaded;
  }
  // What the level flow does after a counted stop.
  void counted_stop(int n) {
    Move::finishcount = n;
    if (Goodstransfer::mee) Goodstransfer::mee->Moveposition();
  }
  std::vector<SceneObject*> placed_at(int point) {
    SceneObject* p = rt_->world.find_any("Goodstransfer" + std::to_string(point));
    return p ? p->children() : std::vector<SceneObject*>{};
  }
  bool shown(const std::string& name) {
    SceneObject* o = rt_->world.find_any(name);
    return o && o->active();
  }
  bool renderer_visible(SceneObject* o) { return o->get<MeshRenderer>()->visible; }
};

TEST_F(CargoTest, GoodsTrainsSwapTheStopsWagonAndPlaceALoadedOneAtItsPoint) {
  for (int train : {2, 3, 5}) {
    SCOPED_TRACE("train " + std::to_string(train));
    ASSERT_TRUE(start(train));
    for (int i = 1; i <= 3; ++i) {
      EXPECT_TRUE(shown("Wagon" + std::to_string(i)));
      EXPECT_FALSE(shown("Emptywagon" + std::to_string(i))) << "empty looks are hidden on the first frame";
    }
    counted_stop(2);
    EXPECT_TRUE(shown("Wagon1"));
    EXPECT_FALSE(shown("Emptywagon1"));
    EXPECT_FALSE(shown("Wagon2"));
    EXPECT_TRUE(shown("Emptywagon2"));
    EXPECT_TRUE(shown("Wagon3"));
    ASSERT_EQ(placed_at(2).size(), 1u);
    SceneObject* wagon = placed_at(2)[0];
    EXPECT_EQ(wagon->name, "Stationwagon" + std::to_string(train)) << "made from Bogies/Bogie" << train;
    const Vec3 point = obj("Goodstransfer2")->position();
    EXPECT_NEAR(glm::distance(wagon->position(), point), 0, 1e-4f);
    EXPECT_TRUE(placed_at(1).empty());
    EXPECT_TRUE(placed_at(3).empty());
    // The same stop handled again: no visible change, a second wagon at the same point.
    counted_stop(2);
    EXPECT_FALSE(shown("Wagon2"));
    EXPECT_TRUE(shown("Emptywagon2"));
    EXPECT_EQ(placed_at(2).size(), 2u);
    // The swap leaves the car itself (its body) on the rails.
    EXPECT_TRUE(shown("Car2"));
  }
}

TEST_F(CargoTest, PassengerTrainsSwapNothingAndPlaceNothing) {
  for (int train : {1, 4}) {
    SCOPED_TRACE("train " + std::to_string(train));
    ASSERT_TRUE(start(train));
    EXPECT_FALSE(shown("Cargo")) << "the cargo handler switches itself off";
    for (int n = 1; n <= 3; ++n) {
      counted_stop(n);
      frames(1);
    }
    for (int n = 1; n <= 3; ++n) EXPECT_TRUE(placed_at(n).empty()) << "point " << n;
    for (SceneObject* o : rt_->world.objects()) EXPECT_EQ(o->name.rfind("Stationwagon", 0), std::string::npos);
    EXPECT_TRUE(shown("Car1")) << "the coaches stay as they are";
  }
}

TEST_F(CargoTest, GoodsAreHiddenUntilTheFirstStopThenLiftedByFiveMoves) {
  for (int train : {1, 2, 4}) {
    SCOPED_TRACE("train " + std::to_string(train));
    ASSERT_TRUE(start(train));
    SceneObject* crate = obj("Goodscrate1");
    SceneObject* band = crate->child("Goodscrate1");
    const Vec3 at = crate->position();
    const Goods& goods = *crate->get<Goods>();
    EXPECT_FLOAT_EQ(goods.ymin, at.y);
    EXPECT_FALSE(renderer_visible(crate));
    EXPECT_FALSE(renderer_visible(band));
    frames(30);
    EXPECT_FALSE(goods.islifted);
    EXPECT_EQ(crate->position(), at);

    counted_stop(1);
    frames(1);
    EXPECT_TRUE(goods.islifted);
    EXPECT_TRUE(renderer_visible(crate));
    EXPECT_TRUE(renderer_visible(band));
    EXPECT_EQ(crate->parent(), nullptr) << "detached from the yard, keeping its place";
    EXPECT_NEAR(glm::distance(crate->position(), at), 0, 1e-4f);
    EXPECT_EQ(Tweens::current()->waiting(*crate), 5);
    // The five moves, timed from the lift's frame: y up to ymax (0.5 to 1 s), y back to ymin
    // (from 1 s), x across to xmax (from 1.5 s), y to finalypos (2 to 3.5 s), y to ymin (4 to
    // 5.5 s). A move that starts stops the move running on the object, whatever its axis, so the
    // x move cuts the fall short at 1.5 s and the rise to finalypos halts the x move at 2 s.
    const float x0 = at.x;
    const float y_cut = goods.ymax + (goods.ymin - goods.ymax) * ease(Ease::ExpoOut, 0.5f);
    const float x_cut = x0 + (goods.xmax - x0) * ease(Ease::ExpoOut, 0.5f / 1.5f);
    struct Sample {
      int frame;
      float x, y;
    };
    const Sample samples[] = {{30, x0, goods.ymin},
                              {60, x0, goods.ymax},
                              {90, x0, y_cut},
                              {115, -1, y_cut},
                              {150, x_cut, -1},
                              {210, x_cut, goods.finalypos},
                              {240, x_cut, goods.finalypos},
                              {340, x_cut, goods.ymin}};
    int done = 1;
    for (const Sample& s : samples) {
      frames(s.frame - done);
      done = s.frame;
      if (s.x >= 0) {
        EXPECT_NEAR(crate->position().x, s.x, 0.05f) << "frame " << s.frame;
      }
      if (s.y >= 0) {
        EXPECT_NEAR(crate->position().y, s.y, 0.05f) << "frame " << s.frame;
      }
    }
    EXPECT_NEAR(crate->position().z, at.z, 1e-4f);
    EXPECT_EQ(Tweens::current()->waiting(*crate) + Tweens::current()->running(*crate, TweenKind::MoveTo), 0);
    // Later stops lift nothing again.
    counted_stop(2);
    frames(60);
    EXPECT_NEAR(crate->position().y, goods.ymin, 0.02f);
  }
}

TEST_F(CargoTest, GoodsReactToTheFirstStopOnly) {
  ASSERT_TRUE(start(2));
  counted_stop(2);
  frames(60);
  EXPECT_FALSE(obj("Goodscrate2")->get<Goods>()->islifted);
  EXPECT_FALSE(renderer_visible(obj("Goodscrate2")));
}

TEST_F(CargoTest, BadCargoIsReportedOnceAndTheLevelRunsOn) {
  testing::internal::CaptureStderr();
  ASSERT_TRUE(start(2, "Cargofaults"));
  for (int n = 1; n <= 3; ++n) {
    counted_stop(n);
    counted_stop(n);
    frames(10);
  }
  const std::string err = testing::internal::GetCapturedStderr();
  auto count = [&](const std::string& text) {
    int c = 0;
    for (std::size_t at = err.find(text); at != std::string::npos; at = err.find(text, at + 1)) ++c;
    return c;
  };
  EXPECT_EQ(count("Cargofaults: Goodstransfer on \"Cargo\" finds no transfer point"), 1) << err;
  EXPECT_EQ(count("Goodstransfer1"), 1) << "no further line for each stop: " << err;
  EXPECT_EQ(count("Cargofaults: Checkemptybodies on \"Shorttrain\" has no wagon for stop 2"), 1) << err;
  EXPECT_EQ(count("Cargofaults: Checkemptybodies on \"Shorttrain\" has no wagon for stop 3"), 1) << err;
  // Stop 1 had its wagon; the missing ones changed nothing.
  EXPECT_FALSE(shown("Onlywagon"));
  EXPECT_TRUE(shown("Onlyempty"));
  EXPECT_EQ(Move::finishcount, 3);
  const double before = rt_->clock.scene_time();
  frames(30);
  EXPECT_GT(rt_->clock.scene_time(), before);
}

TEST_F(CargoTest, AStopInALevelWithoutCargoHandlingDisturbsNothing) {
  // The test track has no Goodstransfer; the handler published by an earlier level is gone with it.
  ASSERT_TRUE(start(2));
  ASSERT_TRUE(start(2, "Testtrack"));
  ASSERT_TRUE(Goodstransfer::mee);
  testing::internal::CaptureStderr();
  auto referee = std::make_shared<Leveltarget>();
  Move::finishcount = 1;
  referee->Checklevelcomplete();
  frames(5);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(shown("Wagon1"));
  EXPECT_FALSE(shown("Emptywagon1"));
  // With the handler of this level, the same call empties the wagon.
  ASSERT_TRUE(start(2));
  Move::finishcount = 1;
  referee->Checklevelcomplete();
  EXPECT_FALSE(shown("Wagon1"));
  EXPECT_EQ(placed_at(1).size(), 1u);
}

}  // namespace
