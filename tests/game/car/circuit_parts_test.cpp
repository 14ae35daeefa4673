// The car circuit's parts that need no car of their own, on the small Carparts scene: the lap
// timing with its ordered gates and panel, the route recorder's ring buffer, the arrow to the next
// gate, the teleport, the flip back, the props that fly once, the help list and the birds.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/screen/gui.hpp"
#include "game/car/ambient.hpp"
#include "game/car/laps.hpp"
#include "game/car/messages.hpp"
#include "game/car/route_recording.hpp"
#include "game/car/screen_switch.hpp"
#include "game/car/track_helpers.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

class CircuitPartsTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    content_root_ = std::string(STOPLINE_FIXTURES_DIR) + "/content";
    SceneTest::SetUp();
    ASSERT_TRUE(load("Carparts"));
    frames(2);
  }
  // The volume `name` put over `who`, as if it had driven into it, and taken away again.
  void cross(const std::string& name, const std::string& who = "Car") {
    SceneObject* v = obj(name);
    const Vec3 home = v->position();
    v->set_position(obj(who)->position());
    frames(2);
    v->set_position(home);
    frames(2);
  }
  JFinish& finish() { return behaviour<JFinish>("Finish"); }
  // The texts the last GUI pass drew.
  std::vector<std::string> labels() {
    std::vector<std::string> out;
    for (const GuiDraw& d : Gui::current()->draws())
      if (d.kind == GuiDraw::Kind::Label) out.push_back(d.text);
    return out;
  }
  bool shows(const std::string& text) {
    for (const std::string& l : labels())
      if (l == text) return true;
    return false;
  }
};

TEST(FmtTimeTest, MinutesAndSecondsWithTwoDecimals) {
  const struct {
    float t;
    const char* text;
  } cases[] = {{75.5f, "1:15.50"},   {65.25f, "1:05.25"}, {0, "0:00.00"},      {9.999f, "0:10.00"},
               {59.999f, "1:00.00"}, {80, "1:20.00"},     {600.5f, "10:00.50"}};
  for (const auto& c : cases) EXPECT_EQ(FmtTime(c.t), c.text) << c.t;
}

TEST_F(CircuitPartsTest, ALapCountsOnlyWithEveryGatePassedInOrderAndKeepsTheBestTime) {
  EXPECT_TRUE(shows("Controls:"));
  EXPECT_FALSE(finish().PassPort(0)) << "no gate counts before the first crossing";
  cross("Finish");
  EXPECT_TRUE(finish().started);
  EXPECT_EQ(finish().round, 0);
  // Out of order: 0, 2, 1. Gate 2 does not count; gate 1 makes 2 the one due.
  cross("Gate0");
  cross("Gate2");
  EXPECT_FALSE(behaviour<JPort>("Gate2").passed);
  cross("Gate1");
  EXPECT_TRUE(behaviour<JPort>("Gate1").passed);
  EXPECT_EQ(finish().targetPort, 2);
  EXPECT_EQ(finish().Target(), obj("Gate2")->position()) << "the arrow's target is the gate due";
  cross("Finish");
  EXPECT_EQ(finish().round, 0) << "a crossing with a gate missing changes nothing";
  // The first lap: 80 s after the start crossing. In frames of one physics step each, so that
  // the crossings fall exactly on the steps.
  auto step_cross = [&](const char* name) {
    SceneObject* v = obj(name);
    const Vec3 home = v->position();
    v->set_position(obj("Car")->position());
    rt_->frame(0.02f);
    v->set_position(home);
    rt_->frame(0.02f);
  };
  cross("Gate2");
  // Lap timing afresh, the start crossing in a step frame too.
  finish().started = false;
  finish().targetPort = 0;
  step_cross("Finish");
  const double start = finish().startTime;
  for (const char* g : {"Gate0", "Gate1", "Gate2"}) step_cross(g);
  while (engine::clock().game_time() < start + 80 - 0.02 - 1e-4) rt_->frame(0.02f);
  step_cross("Finish");
  EXPECT_EQ(finish().round, 1);
  EXPECT_NEAR(finish().roundTime, 80, 0.05);
  frames(1);
  EXPECT_TRUE(shows("Round 2"));
  EXPECT_TRUE(shows("Last round: 1:20.00"));
  EXPECT_TRUE(shows("Best round: 1:20.00"));
  // A slower second lap leaves the best one.
  for (const char* g : {"Gate0", "Gate1", "Gate2"}) cross(g);
  seconds(85);
  cross("Finish");
  EXPECT_EQ(finish().round, 2);
  EXPECT_GT(finish().roundTime, 85);
  EXPECT_NEAR(finish().bestTime, 80, 0.05);
  // Another body than the timed car is no lap and passes no gate.
  cross("Finish", "Bystander");
  cross("Gate0", "Bystander");
  EXPECT_EQ(finish().round, 2);
  EXPECT_EQ(finish().targetPort, 0);
}

TEST_F(CircuitPartsTest, TheRecorderKeepsTheLastSamplesAndRefusesOlderStamps) {
  JRecordRoute& r = behaviour<JRecordRoute>("Recorder");
  SceneObject* car = obj("Car");
  for (int i = 0; i < 1500; ++i) {
    car->set_local_position(Vec3(0, 1, static_cast<float>(i)));
    r.Add(*car, 0.5f, -0.25f, i % 6);
  }
  EXPECT_EQ(r.GetLen(), 1000);
  EXPECT_EQ(r.GetPos(), 1500);
  EXPECT_FALSE(r.IsValid(499));
  EXPECT_TRUE(r.IsValid(500));
  EXPECT_TRUE(r.IsValid(1499));
  EXPECT_FALSE(r.IsValid(1500));
  const JCarPoint& p = r.GetHistory(777);
  EXPECT_FLOAT_EQ(p.pos.z, 777);
  EXPECT_EQ(p.gear, 777 % 6);
  EXPECT_FLOAT_EQ(p.accel, 0.5f);
  EXPECT_FLOAT_EQ(p.steer, -0.25f);
  try {
    r.GetHistory(499);
    ADD_FAILURE() << "stamp 499 was read";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "trying to read at offset 499 but have only 1000 elements, pos 1500");
  }
  // A recorder with no room holds nothing and says so, rather than dividing by nothing.
  r.maxSamples = 0;
  r.Add(*car, 1, 0, 1);
  EXPECT_EQ(r.GetLen(), 0);
  EXPECT_FALSE(r.IsValid(0));
}

TEST_F(CircuitPartsTest, TheArrowPointsLevelToTheTargetAndIgnoresOneStraightAbove) {
  SceneObject* arrow = obj("Arrow");
  // Before the first crossing the target is the finish line, straight ahead along +z.
  frames(1);
  EXPECT_NEAR(glm::length(arrow->rotation() * Vec3(0, 0, 1) - Vec3(0, 0, 1)), 0, 1e-4);
  // The car turned to face +x: relative to it, the arrow turns back to point along +z.
  obj("Car")->set_rotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  frames(1);
  EXPECT_NEAR(glm::length(arrow->rotation() * Vec3(0, 0, 1) - Vec3(0, 0, 1)), 0, 1e-4);
  // Straight under the target, the arrow keeps what it showed.
  const Quat before = arrow->local_rotation();
  obj("Car")->set_position(obj("Finish")->position() - Vec3(0, 5, 0));
  frames(1);
  EXPECT_EQ(arrow->local_rotation(), before);
}

TEST_F(CircuitPartsTest, TeleportFlipBackAndAPropThatFliesOnce) {
  SceneObject* car = obj("Car");
  car->set_position(Vec3(-20, 3, -20));
  cross("Teleport");
  EXPECT_NEAR(car->position().x, 150, 1e-3);
  EXPECT_NEAR(car->position().z, -150, 1e-3);
  EXPECT_NEAR(car->position().y, 3.1f, 1e-3) << "its own height, a little raised";

  // Upside down and facing 30 degrees off +z; "r" stands it up on that heading, 1 m higher.
  car->set_rotation(glm::angleAxis(glm::radians(30.0f), Vec3(0, 1, 0)) *
                    glm::angleAxis(glm::radians(180.0f), Vec3(0, 0, 1)));
  const Vec3 at = car->position();
  input_->feed_key("r", true);
  frames(1);
  input_->feed_key("r", false);
  frames(1);
  EXPECT_NEAR(glm::dot(car->up(), Vec3(0, 1, 0)), 1, 1e-4);
  const Vec3 f = car->forward();
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 30, 0.01);
  EXPECT_NEAR(car->position().y, at.y + 1, 1e-3);

  SceneObject* prop = obj("Prop");
  auto& damage = behaviour<JCollateralDamage>("Prop");
  auto hit = [&](Vec3 v) {
    Contact c;
    c.other = car;
    c.relative_velocity = v;
    c.points.push_back({prop->position(), Vec3(1, 0, 0)});
    damage.contact_enter(c);
  };
  const float y = prop->position().y;
  hit(Vec3(4, 0, 0));
  EXPECT_TRUE(prop->get<RigidBody>()->kinematic) << "a touch below the impact factor leaves it";
  hit(Vec3(12, 0, 0));
  EXPECT_FALSE(prop->get<RigidBody>()->kinematic);
  EXPECT_NEAR(prop->position().y, y + 0.5f, 1e-4);
  hit(Vec3(12, 0, 0));
  EXPECT_NEAR(prop->position().y, y + 0.5f, 1e-4) << "it reacts once";
  frames(5);
  EXPECT_GT(prop->get<RigidBody>()->velocity().x, 1) << "thrown along the hit";
}

TEST_F(CircuitPartsTest, TheHelpListShowsItsTextsForTheirTimes) {
  auto& help = behaviour<JMessages>("Help");
  ASSERT_EQ(help.messages.size(), 8u);
  EXPECT_EQ(help.messages.front().str, "press h to get short help");
  EXPECT_EQ(help.messages[1].str, "JCar: 1.0");
  EXPECT_EQ(help.messages.back().str, "r to reset car");
  frames(1);
  EXPECT_TRUE(shows("r to reset car"));
  EXPECT_TRUE(shows("JCar: 1.0"));
  EXPECT_FALSE(shows("press h to get short help")) << "the hint comes after a minute";
  seconds(12);
  EXPECT_FALSE(shows("r to reset car"));
  EXPECT_TRUE(shows("JCar: 1.0"));
  seconds(50);
  EXPECT_TRUE(shows("press h to get short help"));
  EXPECT_FALSE(shows("JCar: 1.0"));
  input_->feed_key("h", true);
  frames(1);
  input_->feed_key("h", false);
  frames(1);
  EXPECT_TRUE(shows("r to reset car")) << "h fills the list again";
}

class BirdsTest : public testing_support::SceneTest {};

TEST_F(BirdsTest, ASoundNowAndThenNeverOverOneThatPlays) {
  ASSERT_TRUE(load("Blank"));
  SceneObject* bird = rt_->world.create("Bird");
  auto* source = bird->add<AudioSource>();
  bird->add<JBird>()->sounds = {ResourceRef{"Sounds/Brake"}};
  int songs = 0;
  std::size_t most = 0;
  bool was_playing = false;
  for (int i = 0; i < 60 * 120; ++i) {
    frames(1);
    most = std::max(most, source->one_shots());
    if (source->playing() && !was_playing) ++songs;
    was_playing = source->playing();
  }
  // Two in a thousand steps of 0.02 s: about one call in every ten seconds of quiet.
  EXPECT_GE(songs, 4);
  EXPECT_LE(songs, 30);
  EXPECT_EQ(most, 1u) << "a bird never sings over itself";
}

}  // namespace

namespace {

// The screen-mode key on a display that reports itself: the window it goes back to, and what it
// asks for when pressed.
class ScreenKeyTest : public testing_support::SceneTest {
 protected:
  struct Asked {
    int w, h;
    bool full;
    int refresh;
  };
  std::vector<Asked> asked;
  void start(bool full, int w, int h) {
    rt_->set_screen_size(w, h);
    rt_->display.mode = [] { return DisplayMode{1920, 1080, 75}; };
    rt_->display.fullscreen = [full] { return full; };
    rt_->display.request = [this](int rw, int rh, bool f, int r) { asked.push_back({rw, rh, f, r}); };
    ASSERT_TRUE(load("Cardemo"));
    frames(2);
  }
  void press_key() {
    // 16 pixels in from the top left; the pointer counts from the bottom left.
    const Vec2 at(30, static_cast<float>(rt_->screen_height()) - 28);
    input_->feed_pointer_down(at);
    frames(1);
    input_->feed_pointer_up();
    frames(1);
  }
};

TEST_F(ScreenKeyTest, FromFullScreenItAsksForASmallerWindowAndFromAWindowForTheDisplay) {
  const struct {
    bool full;
    int w, h;
    int win_w, win_h;
    Asked want;
  } cases[] = {
      {true, 1280, 720, 640, 480, {640, 480, false, 75}},
      {true, 600, 500, 592, 460, {592, 460, false, 75}},
      {false, 800, 450, 800, 450, {1920, 1080, true, 75}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + (c.full ? " full" : " windowed"));
    asked.clear();
    start(c.full, c.w, c.h);
    const auto& key = behaviour<JSwitchFS>("Screenmode");
    EXPECT_EQ(key.winx, c.win_w);
    EXPECT_EQ(key.winy, c.win_h);
    EXPECT_EQ(key.fsx, 1920);
    EXPECT_EQ(key.fsy, 1080);
    EXPECT_TRUE(asked.empty());
    press_key();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].w, c.want.w);
    EXPECT_EQ(asked[0].h, c.want.h);
    EXPECT_EQ(asked[0].full, c.want.full);
    EXPECT_EQ(asked[0].refresh, 75);
  }
}

}  // namespace
