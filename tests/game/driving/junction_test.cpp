// The junctions of Junctiontest beyond what the command-line script drives: an older right offer
// throws the newest junction, a throw waits while the train stands on the movable piece, a throw
// in a hint's slow motion still lands exactly, bad junction content warns once and the level goes
// on; and keys and a game controller drive the HUD as a finger does, the same at every frame rate.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/track_piece.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/driving/attachtrack.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/keycontrols.hpp"
#include "game/driving/triggercheck.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/state/level.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

const Vec3 kPoints1Out(-2.5f, 0, 240), kPoints1Thrown(0, 0, 240);
const Vec3 kPoints2Out(-2.0577f, 0, 392.0945f);
constexpr float kLoopLineX = -4.5577f;

class JunctionTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    crashcheck::iscrashed = false;
    Leveltarget::islevelcomplete = false;
    Leveltarget::mee.reset();
    Menu::Trainnumber = 1;
  }
  [[nodiscard]] testing::AssertionResult start() {
    testing::AssertionResult loaded = load("Junctiontest");
    // The level flow keeps the controls hidden for the first 3 s.
    if (loaded) seconds(3.1);
    return loaded;
  }
  Triggercheck& points() { return behaviour<Triggercheck>("Pointssensor"); }
  void drive() {
    controls().brake = false;
    controls().lever = 0.08f;
  }
  // A finger that comes down on the named control and lifts a frame later.
  void press(const char* name) {
    const Rect r = obj(name)->get<ScreenTexture>()->screen_rect();
    const Vec2 centre(r.x + r.w / 2, r.y + r.h / 2);
    input_->feed_touch(7, TouchPhase::Began, centre);
    frames(1);
    input_->feed_touch(7, TouchPhase::Ended, centre);
    frames(1);
  }
  // Runs frames until `done` holds; false after `limit` seconds of game time.
  template <class F>
  bool run_until(F done, float limit = 60) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  static bool near(Vec3 a, Vec3 b, float tolerance = 1e-4f) { return glm::length(a - b) <= tolerance; }
  SceneObject* body() { return obj("Body"); }
  // The pieces under the train's cars.
  bool on_piece(const char* piece_name) {
    const TrackPiece* piece = obj(piece_name)->get<TrackPiece>();
    for (SceneObject* o : rt_->world.objects())
      if (auto* v = o->get<RailVehicle>(); v && v->piece.lock().get() == piece) return true;
    return false;
  }
};

TEST_F(JunctionTest, ALeftJunctionAfterAnOpenRightOfferIsThrownWithRightToo) {
  ASSERT_TRUE(start());
  // The second junction's volume moved onto the approach, before the first's: its right offer
  // is announced first and never used.
  obj("Junction2")->set_position(Vec3(0, 2, 120));
  drive();
  ASSERT_TRUE(run_until([&] { return points().isright; }));
  EXPECT_FALSE(points().isleft);
  EXPECT_EQ(points().tracktoattach.get(), obj("Points2"));
  ASSERT_TRUE(run_until([&] { return points().isleft; }));
  EXPECT_TRUE(points().isright) << "a left announcement leaves the right offer open";
  EXPECT_EQ(points().tracktoattach.get(), obj("Points1")) << "the newest junction is the one thrown";
  press("Right");
  EXPECT_TRUE(near(obj("Points1")->position(), kPoints1Thrown));
  EXPECT_FALSE(obj("Obstacle1")->active());
  EXPECT_FALSE(points().isright);
  EXPECT_TRUE(points().isleft) << "only a left throw clears the left offer";
  EXPECT_TRUE(near(obj("Points2")->position(), kPoints2Out)) << "the older junction is left alone";
  EXPECT_TRUE(obj("Obstacle2")->active());
  ASSERT_TRUE(run_until([&] { return body()->position().z > 330; }));
  EXPECT_NEAR(body()->position().x, kLoopLineX, 1e-3f) << "the train took the thrown route";
}

// The points are locked under a train: a throw of the piece the train stands on waits until the
// last car has left it, and no car is carried off with it.
TEST_F(JunctionTest, AThrowWaitsUntilTheTrainHasLeftThePiece) {
  ASSERT_TRUE(start());
  drive();
  ASSERT_TRUE(run_until([&] { return points().isleft; }));
  press("Left");
  ASSERT_TRUE(run_until([&] { return on_piece("Points1"); }));
  const float length = glm::length(body()->position() - obj("Car2")->position());

  // A junction whose movable piece is the one under the train, thrown back out of line.
  Triggercheck& tc = points();
  tc.tracktoattach = ObjectRef(obj("Points1"));
  tc.trackpos = kPoints1Out;
  tc.trackcrash = ObjectRef(obj("Obstacle2"));
  tc.isleft = true;
  tc.Lefttrigger();
  EXPECT_FALSE(tc.isleft) << "the press is taken at once";
  EXPECT_EQ(tc.throws_under_way(), 1u);
  int waited = 0;
  while (tc.throws_under_way() > 0 && waited < 3000) {
    const Vec3 before = obj("Points1")->position();
    frames(1);
    ++waited;
    // Cars change pieces only in the physics steps, before the frame's throw and its tween.
    const bool occupied = on_piece("Points1");
    if (!near(obj("Points1")->position(), before)) {
      EXPECT_FALSE(occupied) << "the piece moved with a car on it";
      EXPECT_FALSE(obj("Obstacle2")->active());
    } else if (occupied) {
      EXPECT_TRUE(obj("Obstacle2")->active()) << "the obstacle goes with the move, not before it";
    }
  }
  EXPECT_GT(waited, 10) << "the train was still on the piece; the throw should have waited";
  EXPECT_TRUE(near(obj("Points1")->position(), kPoints1Out));
  ASSERT_TRUE(run_until([&] { return body()->position().z > 340; }));
  EXPECT_NEAR(body()->position().x, kLoopLineX, 1e-3f);
  EXPECT_NEAR(obj("Car2")->position().x, kLoopLineX, 1e-3f);
  EXPECT_NEAR(glm::length(body()->position() - obj("Car2")->position()), length, 1e-2f) << "the train came apart";
}

// Under the junction hint's slow motion a frame holds less game time than the throw's tween, and
// one axis's move stops another's; the throw still lands exactly where it should.
TEST_F(JunctionTest, AThrowInSlowMotionStillLandsOnItsPlace) {
  ASSERT_TRUE(start());
  drive();
  ASSERT_TRUE(run_until([&] { return points().isleft; }));
  set_time_scale(0.05f);
  // The junction point as if it lay off the axes, so that the piece moves along x and z.
  points().trackpos = kPoints1Thrown + Vec3(0, 0, 0.6f);
  press("Left");
  frames(10);
  EXPECT_TRUE(near(obj("Points1")->position(), kPoints1Thrown + Vec3(0, 0, 0.6f)));
  EXPECT_EQ(points().throws_under_way(), 0u);
}

TEST_F(JunctionTest, BadJunctionVolumesWarnOnceAndTheLevelRunsOn) {
  ASSERT_TRUE(start());
  auto volume = [&](const char* name, const char* tag, float z) {
    SceneObject* o = rt_->world.create(name);
    o->tag = tag;
    o->set_position(Vec3(0, 2, z));
    auto* c = o->add<BoxCollider>();
    c->trigger = true;
    c->size = Vec3(4, 4, 6);
    return o;
  };
  volume("Bare", "Lefttrigger", 110);
  volume("Trackless", "Righttrigger", 130)->add<Attachtrack>()->setposition = Vec3(50, 0, 0);
  testing::internal::CaptureStderr();
  drive();
  ASSERT_TRUE(run_until([&] { return points().isright; }));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Junctiontest: junction volume \"Bare\" has no Attachtrack"), std::string::npos) << err;
  EXPECT_NE(err.find("Junctiontest: Attachtrack of \"Trackless\" has no track"), std::string::npos) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
  EXPECT_FALSE(points().isleft) << "a volume without a junction offers nothing";
  press("Right");
  EXPECT_TRUE(near(obj("Points1")->position(), kPoints1Out));
  EXPECT_TRUE(near(obj("Points2")->position(), kPoints2Out));
  // The real junction after them still works.
  ASSERT_TRUE(run_until([&] { return points().isleft; }));
  press("Left");
  EXPECT_TRUE(near(obj("Points1")->position(), kPoints1Thrown));
}

TEST_F(JunctionTest, AControllerDrivesTheLeverTheBrakeAndThePoints) {
  ASSERT_TRUE(start());
  input_->feed_pad_connected(0, true);
  input_->feed_pad_axis(0, "lefty", 1);  // full up
  seconds(0.5);
  EXPECT_NEAR(controls().lever, 0.1f, 0.01f);
  EXPECT_NEAR(obj("Accel")->position().y, Drag::kBottom + controls().lever, 1e-5f) << "the knob goes with it";
  EXPECT_FALSE(controls().brake);
  input_->feed_pad_axis(0, "lefty", 0.1f);  // inside the dead zone: let go
  frames(2);
  const float held = controls().lever;
  frames(30);
  EXPECT_EQ(controls().lever, held);
  // The triggers: the left one pulls the lever down at a rate set by how far it is pressed.
  input_->feed_pad_axis(0, "lefttrigger", 0.55f);  // half way past its dead zone: 0.1 a second
  seconds(0.5);
  EXPECT_NEAR(controls().lever, held - 0.05f, 0.01f);
  input_->feed_pad_axis(0, "lefttrigger", 0);
  frames(2);
  // A: the brake button.
  input_->feed_pad_button(0, "a", true);
  frames(2);
  EXPECT_TRUE(controls().button_brake);
  EXPECT_NEAR(obj("Accel")->position().y, Drag::kBottom, 1e-6f);
  input_->feed_pad_button(0, "a", false);
  frames(2);
  // The shoulder buttons throw the points once on offer.
  drive();
  input_->feed_pad_button(0, "leftshoulder", true);
  frames(2);
  input_->feed_pad_button(0, "leftshoulder", false);
  EXPECT_TRUE(near(obj("Points1")->position(), kPoints1Out)) << "nothing on offer yet";
  ASSERT_TRUE(run_until([&] { return points().isleft; }));
  input_->feed_pad_button(0, "leftshoulder", true);
  frames(2);
  EXPECT_TRUE(near(obj("Points1")->position(), kPoints1Thrown));
  // A controller that goes while its stick is pushed moves the lever no further.
  input_->feed_pad_axis(0, "lefty", 1);
  frames(3);
  input_->feed_pad_connected(0, false);
  frames(1);
  const float left_at = controls().lever;
  seconds(0.5);
  EXPECT_EQ(controls().lever, left_at);
}

// A held key moves the lever by real time, not by frames: the same distance at 30 and 144 frames
// a second, and at a slowed time scale (a finger moves as fast whatever the game's time does).
TEST_F(JunctionTest, AHeldKeyMovesTheLeverTheSameAtEveryFrameRateAndTimeScale) {
  struct Case {
    float fps, scale;
  } cases[] = {{30, 1}, {60, 1}, {144, 1}, {60, 0.1f}};
  float first = -1;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.fps) + " frames a second at time scale " + std::to_string(c.scale));
    ASSERT_TRUE(load("Screentest"));
    set_time_scale(c.scale);
    const float dt = 1 / c.fps;
    for (int i = 0; i < 2; ++i) rt_->frame(dt);
    input_->feed_key("up", true);
    const int n = static_cast<int>(std::lround(0.8 * c.fps));
    for (int i = 0; i < n; ++i) rt_->frame(dt);
    input_->feed_key("up", false);
    for (int i = 0; i < 3; ++i) rt_->frame(dt);
    // A step of 0.02 and 0.5 s at 0.2 a second, give or take a frame's motion.
    EXPECT_NEAR(controls().lever, 0.12f, 0.2f / 30 + 1e-4f);
    if (first < 0) first = controls().lever;
    EXPECT_NEAR(controls().lever, first, 0.2f / 30 + 1e-4f);
    set_time_scale(1);
  }
}

}  // namespace
