// The stop advice against the real trains on the test track: the braking model foretells where
// each of the five trains stops once the brake button is pressed, the speed it says to arrive
// under is the one the zone's border really holds, and a driver who does only what the readout
// says, as slowly as a newcomer reacts, gets every train into the stop and has it counted.
#include "game/levelflow/stop_advice.hpp"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/rigid_body.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/store/store_module.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/state/level.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;
namespace sa = stop_advice;

namespace {

constexpr float kTop = 17.5f;

// The model alone, on the figures the game has: what the readout says in the cases that matter.
TEST(StopAdviceModel, AdviceForTheCasesThatMatter) {
  const sa::Train t;
  struct Case {
    const char* what;
    float speed, ahead, drag;
    bool braking;
    sa::Advice want;
  } cases[] = {
      {"standing short of the zone", 0, 8, 0, false, sa::Advice::Fine},
      {"top speed, far off", kTop, 120, 0, false, sa::Advice::Fine},
      {"top speed, at the braking point", kTop, 26, 0, false, sa::Advice::BrakeNow},
      {"top speed, a few metres before it", kTop, 30, 0, false, sa::Advice::Fine},
      {"top speed, too near to stop in it", kTop, 4, 0, false, sa::Advice::TooFast},
      {"braking early from top speed: it stops short", kTop, 40, 0.5f, true, sa::Advice::Fine},
      {"braking into the zone", 12, 6, 1, true, sa::Advice::BrakeNow},
      {"braking, but too late", kTop, 2, 0.2f, true, sa::Advice::TooFast},
      {"rolling in slowly, brake off: the zone's lock holds it", 4, 3, 0, false, sa::Advice::Fine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sa::Approach a;
    a.speed = c.speed;
    a.ahead = c.ahead;
    a.drag = c.drag;
    EXPECT_EQ(sa::advise(t, a, c.braking, 1.0f / 60), c.want);
  }
}

TEST(StopAdviceModel, TextsCarryTheStateAndTheSpeedToArriveUnder) {
  EXPECT_EQ(sa::advice_text(sa::Advice::None, 6.7f), "");
  EXPECT_EQ(sa::advice_text(sa::Advice::Fine, 6.7f), "FINE  under 24 km/h");
  EXPECT_EQ(sa::advice_text(sa::Advice::BrakeNow, 6.7f), "BRAKE NOW  under 24 km/h");
  EXPECT_EQ(sa::advice_text(sa::Advice::TooFast, 6.7f), "TOO FAST  under 24 km/h");
}

// The cue is where a slow driver still gets in: braking a slow reaction after it ends in the
// zone, and waiting a little longer overruns or comes too deep, at every speed a train can have.
TEST(StopAdviceModel, TheBrakingPointLeavesTheSlowestDriverInTheZone) {
  const sa::Train t;
  for (float v : {6.0f, 10.0f, 14.0f, kTop}) {
    SCOPED_TRACE("speed " + std::to_string(v));
    sa::Approach a;
    a.speed = v;
    a.ahead = 200;
    while (a.ahead > 0 && !sa::at_braking_point(t, a, sa::kSlowReaction, 0)) a.ahead -= 0.05f;
    sa::Approach late = a;
    late.delay = sa::kSlowReaction;
    const sa::Run r = sa::brake(t, late);
    EXPECT_EQ(r.end, sa::End::In);
    EXPECT_GT(r.at, 4.0f);
    EXPECT_LT(r.at, 9.0f);
  }
}

class StopAdviceTrack : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    controls() = DriverControls();
    controls().brake = true;
    crashcheck::iscrashed = false;
    Move::iscrashed = false;
    Leveltarget::islevelcomplete = false;
    Leveltarget::mee.reset();
  }
  [[nodiscard]] testing::AssertionResult start(int train) {
    Menu::Trainnumber = train;
    engine::store().write_text("Assist", "On");
    controls() = DriverControls();
    controls().brake = true;
    testing::AssertionResult loaded = load("Testtrack");
    if (loaded) run(2);
    return loaded;
  }
  void run(int n) {
    for (int i = 0; i < n; ++i) rt_->frame(dt_);
  }
  sa::Seen seen() {
    std::optional<sa::Seen> s = sa::look(watch_, 1);
    if (!s || !s->found) throw std::runtime_error("the test track's train or first stop is missing");
    return *s;
  }
  float speed() { return obj("Tyre1")->get<RigidBody>()->speed(); }
  // Full lever until the train is at top speed, then on until the zone is `ahead` metres off.
  void drive_to(float ahead) {
    controls().set_lever(DriverControls::kTravel);
    for (int i = 0; i < 60 * 120 && seen().approach.ahead > ahead; ++i) run(1);
  }
  bool counted() const { return Move::finishcount == 1 && !Move::iscrashed && !crashcheck::iscrashed; }
  float dt_ = kFrame;
  sa::Watch watch_;
};

// The model's stop point for a press of the button now is where each real train stops: short of
// the zone, and in it with the zone's lock.
TEST_F(StopAdviceTrack, ModelForetellsWhereEachTrainStops) {
  for (int train = 1; train <= 5; ++train) {
    for (float press_at : {40.0f, 13.0f}) {
      SCOPED_TRACE("train " + std::to_string(train) + ", brake " + std::to_string(press_at) + " m before the zone");
      ASSERT_TRUE(start(train));
      drive_to(press_at);
      const sa::Seen s = seen();
      ASSERT_NEAR(s.approach.speed, kTop, 0.05f);
      sa::Approach a = s.approach;
      a.delay = dt_;
      const sa::Run foretold = sa::brake(s.train, a);
      controls().press_brake_button();
      for (int i = 0; i < 60 * 30 && speed() > 0.01f; ++i) run(1);
      EXPECT_NEAR(-seen().approach.ahead, foretold.at, 0.6f);
      EXPECT_EQ(foretold.end, press_at > 20 ? sa::End::Short : sa::End::In);
    }
  }
}

// Rolling in with the brake off a little under the figure shown is counted; a little over it runs
// into the border.
TEST_F(StopAdviceTrack, TheSpeedToArriveUnderIsTheOneTheBorderHolds) {
  for (float share : {0.93f, 1.1f}) {
    SCOPED_TRACE("arriving at " + std::to_string(share) + " of the limit");
    ASSERT_TRUE(start(1));
    drive_to(40);
    const float limit = seen().limit;
    EXPECT_NEAR(limit * 3.6f, 24.3f, 0.5f);
    controls().set_lever(0);
    controls().brake = false;  // coasting: lever at the bottom would brake
    RigidBody* tyre = obj("Tyre1")->get<RigidBody>();
    while (seen().approach.ahead > 0.5f) {
      tyre->set_velocity(glm::normalize(tyre->velocity()) * (limit * share));
      run(1);
    }
    for (int i = 0; i < 60 * 8 && !Move::iscrashed && Move::finishcount == 0; ++i) run(1);
    EXPECT_EQ(counted(), share < 1);
  }
}

// A newcomer who does only what the readout says: brakes when it says to brake or that the train
// is too fast, lets the brake off for a third of the lever when it says fine and the speed is
// under the figure it shows, pushes the lever up when it says fine and the train stands; each
// after a reaction. Every train gets in and its stop is counted, at 30, 60 and 144 frames a second.
TEST_F(StopAdviceTrack, DoingOnlyWhatTheReadoutSaysStopsEveryTrain) {
  struct Case {
    int train;
    float reaction, fps;
  } cases[] = {{1, 0.4f, 60}, {1, 1.0f, 60}, {2, 0.4f, 60}, {2, 1.0f, 60}, {3, 0.4f, 60}, {3, 1.0f, 60},
               {4, 0.4f, 60}, {4, 1.0f, 60}, {5, 0.4f, 60}, {5, 1.0f, 60}, {1, 1.0f, 30}, {5, 0.4f, 144}};
  for (const Case& c : cases) {
    SCOPED_TRACE("train " + std::to_string(c.train) + ", reaction " + std::to_string(c.reaction) + " s, " +
                 std::to_string(c.fps) + " frames a second");
    dt_ = 1 / c.fps;
    ASSERT_TRUE(start(c.train));
    controls().set_lever(DriverControls::kTravel);
    enum class Act { None, Brake, Ease, Drive } due = Act::None;
    double due_at = 0;
    bool braked = false;
    for (int i = 0; i < static_cast<int>(180 * c.fps) && !counted() && !Move::iscrashed; ++i) {
      run(1);
      const std::string text = obj("Readoutadvice")->get<ScreenText>()->text;
      const double now = rt_->clock.scene_time();
      if (due != Act::None && now >= due_at) {
        if (due == Act::Brake) controls().press_brake_button();
        if (due == Act::Ease) controls().set_lever(DriverControls::kTravel / 3);
        if (due == Act::Drive) controls().set_lever(DriverControls::kTravel);
        due = Act::None;
      }
      if (due != Act::None || text.empty()) continue;
      Act want = Act::None;
      const bool braking = controls().brake;
      if (text.starts_with("BRAKE NOW") || text.starts_with("TOO FAST")) {
        if (!braking) want = Act::Brake;
      } else if (text.starts_with("FINE")) {
        const int under = std::stoi(text.substr(text.find("under ") + 6));
        if (braking && speed() * 3.6f < static_cast<float>(under)) want = speed() < 0.2f ? Act::Drive : Act::Ease;
      }
      if (want != Act::None) {
        due = want;
        due_at = now + c.reaction;
        braked = braked || want == Act::Brake;
      }
    }
    EXPECT_TRUE(braked);
    EXPECT_TRUE(counted()) << "finishcount " << Move::finishcount << ", overrun " << Move::iscrashed;
  }
}

}  // namespace
