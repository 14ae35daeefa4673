// The cameras in the real scenes: a level opens on its three intro shots and then hands over to
// the driving camera; the menu's camera goes to the vantage point of the page on the screen; the
// pictures of the driving views show the train.
#include <string>

#include <gtest/gtest.h>

#include "engine/render/render_module.hpp"
#include "game/cameras/camcheck.hpp"
#include "game/cameras/camfollow.hpp"
#include "game/cameras/intro.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/levels.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/showroom/settings.hpp"
#include "game/showroom/upgradepage.hpp"
#include "tests/support/game_state.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class SceneCamerasTest : public testing_support::SceneTest {
 protected:
  void TearDown() override {
    testing_support::reset_game_state();
    SceneTest::TearDown();
  }
  engine::SceneObject* camera() { return engine::find_with_tag("MainCamera"); }
  float from(const char* point) { return glm::distance(camera()->position(), obj(point)->position()); }
};

TEST_F(SceneCamerasTest, ALevelOpensOnItsThreeShotsThenTheDrivingCameraTakesOver) {
  for (const char* level : {"Level1", "Level2", "Level3"}) {
    SCOPED_TRACE(level);
    ASSERT_TRUE(load(level));
    frames(1);
    auto* follow = camera()->get<camfollow>();
    auto* intro = camera()->get<Intro>();
    ASSERT_NE(follow, nullptr);
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(follow->enabled());
    struct Shot {
      double at;
      const char* point;
    };
    double t = kFrame;
    for (const Shot& s :
         {Shot{0.5, "Campoint1"}, Shot{1.9, "Campoint1"}, Shot{2.5, "Campoint2"}, Shot{3.5, "Campoint3"}}) {
      while (t + 1e-9 < s.at) frames(1), t += kFrame;
      EXPECT_LT(from(s.point), 1e-3f) << "at " << s.at << " s";
      // Looking at the train.
      const engine::Vec3 to_train =
          glm::normalize(engine::find_with_tag("Playerbody")->position() - camera()->position());
      EXPECT_GT(glm::dot(camera()->forward(), to_train), 0.99f) << "at " << s.at << " s";
    }
    while (t + 1e-9 < 4.1) frames(1), t += kFrame;
    EXPECT_TRUE(follow->enabled());
    EXPECT_FALSE(intro->enabled());
    EXPECT_EQ(camfollow::camview, 1);
    EXPECT_GT(from("Campoint3"), 0.5f);
  }
}

TEST_F(SceneCamerasTest, TheMenuCameraGoesToThePagesVantagePoint) {
  ASSERT_TRUE(load("Menu"));
  seconds(5);
  EXPECT_LT(from("Intro"), 0.5f);
  Menu::inlevel = true;
  seconds(8);
  EXPECT_LT(from("camviewtop"), 0.5f);
  Menu::inlevel = false;
  Menu::isupgrade = true;
  seconds(4);
  EXPECT_LT(from("camview5"), 0.05f);
  Menu::isupgrade = false;
  // From 6 s on the main page wanders between three more vantage points.
  seconds(7);
  bool at_one = false;
  for (const char* p : {"camview2", "camview3", "camview4"}) at_one = at_one || from(p) < 0.5f;
  EXPECT_TRUE(at_one);
}

TEST_F(SceneCamerasTest, EveryDrivingViewOfLevel1ShowsTheTrain) {
  ASSERT_TRUE(load("Level1"));
  seconds(4.5);
  auto* render = rt_->module<engine::RenderModule>();
  ASSERT_NE(render, nullptr);
  for (int view : {1, 3, 4, 5}) {
    SCOPED_TRACE("view " + std::to_string(view));
    camfollow::camview = view;
    seconds(view == 4 ? 3 : 2);
    // The train body sits inside the picture, in front of the camera.
    const engine::SceneObject* body = engine::find_with_tag("Playerbody");
    const engine::Vec3 to_train = body->position() - camera()->position();
    EXPECT_GT(glm::dot(camera()->forward(), glm::normalize(to_train)), 0.8f);
    EXPECT_GT(glm::length(to_train), 3.0f);
    EXPECT_LT(glm::length(to_train), 45.0f);
  }
  // The cab view looks ahead along the line from the driver's place.
  camfollow::camview = 2;
  frames(2);
  const engine::SceneObject* body = engine::find_with_tag("Playerbody");
  EXPECT_GT(glm::dot(camera()->forward(), body->forward()), 0.95f);
  EXPECT_LT(glm::distance(camera()->position(), obj("Driverposition")->position()), 0.05f);
  const engine::Image picture = testing_support::shot(*render);
  ASSERT_GT(picture.width, 0);
  // Sky in the upper middle: the eye is not inside a box.
  EXPECT_TRUE(testing_support::dominated_by(picture, {picture.width / 2.0f, picture.height * 0.85f, 0}, 2));
}

}  // namespace
