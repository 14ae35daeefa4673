// Keyframe clips: reading clip files (and refusing broken ones with the place of the fault),
// sampling tracks between keys, and the clip player's clock: looping, playing once, speed, the
// time scale and the frame rate.
#include <gtest/gtest.h>

#include "engine/core/clips.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

// The expected text is only a part of the message, enough to fix the place. In the case with two
// bad tracks, the first lacks its property and the second has keys out of order; the message must
// name the first.
TEST(MotionClipFile, BrokenClipsAreRefusedWithThePlaceOfTheFault) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"{", "not JSON"},
      {R"({"tracks": []})", "expected {\"clip\""},
      {R"({"clip": {"tracks": []}})", "clip.length"},
      {R"({"clip": {"length": 0, "tracks": []}})", "clip.length"},
      {R"({"clip": {"length": 1, "tracks": [], "fps": 3}})", "clip: unknown key \"fps\""},
      {R"({"clip": {"length": 1, "tracks": [{"property": "colour", "keys": [[0, [0, 0, 0]]]}]}})",
       "clip.tracks[0]: property"},
      {R"({"clip": {"length": 1, "tracks": [{"property": "scale", "keys": [[0, [0, 0]]]}]}})",
       "clip.tracks[0]: keys[0]"},
      {R"({"clip": {"length": 1, "tracks": [{"property": "scale", "keys": []}]}})", "clip.tracks[0]: keys"},
      {R"({"clip": {"length": 1, "tracks": [{}, {"property": "position", "keys": [[1, [0, 0, 0]], [0.5, [1, 1, 1]]]}]}})",
       "clip.tracks[0]: property"},
      {R"({"clip": {"length": 1, "tracks": [{"property": "position", "keys": [[1, [0, 0, 0]], [0.5, [1, 1, 1]]]}]}})",
       "clip.tracks[0]: keys[1]: keys must be in time order"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(parse_motion_clip("Bad", c.text, error), nullptr) << c.text;
    EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
  }
}

// At time 1 the position is half way between its keys at 0.5 and 1.5, so it is half of (2, 4, 0).
// Outside the keys the nearest key's value holds; nothing is extrapolated.
TEST(MotionClipFile, TracksAreSampledBetweenKeysAndHoldTheirEnds) {
  std::string error;
  auto clip = parse_motion_clip("Test", R"({"clip": {"length": 2, "tracks": [
      {"object": "A", "property": "position", "keys": [[0.5, [0, 0, 0]], [1.5, [2, 4, 0]]]},
      {"object": "A", "property": "rotation", "keys": [[0, [0, 0, 0]], [1, [0, 90, 0]]]}]}})",
                                error);
  ASSERT_TRUE(clip) << error;
  const ClipTrack& pos = clip->tracks[0];
  EXPECT_EQ(sample_vector(pos, 0), Vec3(0, 0, 0)) << "before the first key";
  EXPECT_EQ(sample_vector(pos, 1), Vec3(1, 2, 0));
  EXPECT_EQ(sample_vector(pos, 1.5f), Vec3(2, 4, 0));
  EXPECT_EQ(sample_vector(pos, 2), Vec3(2, 4, 0)) << "after the last key";
  // Half of the quarter turn about y: the angle must be 45 degrees and the axis must still be y.
  const Quat half = sample_rotation(clip->tracks[1], 0.5f);
  EXPECT_NEAR(glm::degrees(glm::angle(half)), 45, 1e-3f) << "rotations turn evenly between keys";
  EXPECT_NEAR(glm::dot(glm::axis(half), Vec3(0, 1, 0)), 1, 1e-4f);
}

// Builds the chain Figure, Arm, Hand with the player on Figure. The clip finds its objects by name
// below the player, so these names must match those in the clip file.
class ClipPlayerTest : public testing_support::SceneTest {
 protected:
  // The content root is chosen before the base SetUp runs, and rt_ is used only after it.
  void SetUp() override {
    content_root_ = std::filesystem::path(STOPLINE_FIXTURES_DIR) / "content";
    SceneTest::SetUp();
    ASSERT_TRUE(load("Empty"));
    root_ = rt_->world.create("Figure");
    arm_ = rt_->world.create("Arm", root_);
    hand_ = rt_->world.create("Hand", arm_);
    player_ = root_->add<ClipPlayer>();
    // The clip is listed by its resource path but played by the last part of it, Swing.
    player_->clips = {ResourceRef{"Clips/Swing"}};
  }
  // Gives only how far the arm has turned, not about which axis; an arm that was never posed gives
  // 0.
  float arm_degrees() { return glm::degrees(glm::angle(arm_->local_rotation())); }
  SceneObject *root_ = nullptr, *arm_ = nullptr, *hand_ = nullptr;
  ClipPlayer* player_ = nullptr;
};

TEST_F(ClipPlayerTest, ALoopingClipPosesNamedObjectsInGameTime) {
  player_->play("Swing", true);
  seconds(0.5);
  EXPECT_NEAR(arm_degrees(), 45, 0.5f);
  EXPECT_NEAR(hand_->local_position().y, 1, 0.01f) << "a path names an object further down";
  EXPECT_NEAR(root_->local_scale().x, 1.5f, 0.01f) << "an empty name is the player's own object";
  seconds(2);  // 2.5 s: once round and a quarter again
  EXPECT_NEAR(player_->time, 0.5f, 1e-3f);
  EXPECT_NEAR(arm_degrees(), 45, 0.5f);
  // The same name again must not restart the clip, so code may call play() each frame.
  player_->play("Swing", true);
  EXPECT_NEAR(player_->time, 0.5f, 1e-3f) << "playing what plays goes on from where it is";
  rt_->clock.set_time_scale(0);
  frames(30);
  EXPECT_NEAR(player_->time, 0.5f, 1e-3f) << "paused time holds the pose";
  rt_->clock.set_time_scale(1);
  // At half speed one second moves the clip by 0.5 s, from 0.5 to 1.0, where the arm has turned 90
  // degrees.
  player_->speed = 0.5f;
  seconds(1);
  EXPECT_NEAR(player_->time, 1.0f, 1e-3f);
  EXPECT_NEAR(arm_degrees(), 90, 0.5f);
}

TEST_F(ClipPlayerTest, AClipPlayedOnceHoldsItsLastPoseAndEnds) {
  player_->play("Swing", false);
  // The clip is 2 s long, so 3 s runs well past its end. The pose must be that of the last key and
  // not wrap round to the start.
  seconds(3);
  EXPECT_EQ(player_->playing, "");
  EXPECT_NEAR(hand_->local_position().y, 4, 1e-4f);
  EXPECT_NEAR(root_->local_scale().x, 3, 1e-4f);
  // Moves the hand away from the held pose: if the ended clip were still applied, the next frames
  // would put it back at 4.
  hand_->set_local_position(Vec3(0));
  frames(5);
  EXPECT_EQ(hand_->local_position(), Vec3(0)) << "an ended clip moves nothing";
}

TEST_F(ClipPlayerTest, ThePoseAtAMomentIsTheSameAtEveryFrameRate) {
  std::vector<float> angles;
  for (int rate : {30, 60, 120}) {
    // Without the stop, play() with the same name would go on from 0.7 s, and the runs would not
    // start from the same moment.
    player_->stop();
    player_->play("Swing", true);
    // Each rate runs for 0.7 s: 21, 42 and 84 frames. Multiplying before dividing keeps the
    // integer count whole; 7 / 10 on its own would be 0. At 90 degrees a second the arm reaches
    // 63.
    for (int i = 0; i < rate * 7 / 10; ++i) rt_->frame(1.0f / static_cast<float>(rate));
    angles.push_back(arm_degrees());
  }
  EXPECT_NEAR(angles[0], 63, 1);
  // The rates are held closer to each other than to 63, since agreement between them is what is
  // tested.
  EXPECT_NEAR(angles[1], angles[0], 0.05f);
  EXPECT_NEAR(angles[2], angles[0], 0.05f);
}

TEST_F(ClipPlayerTest, AnUnknownClipIsReportedOnceAndPosesNothing) {
  // Capturing starts before the first play(), so a report made there or in a later frame is caught
  // either way.
  testing::internal::CaptureStderr();
  player_->play("Wave", true);
  player_->play("Nod", true);
  player_->play("Wave", true);
  frames(10);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Figure: ClipPlayer has no clip \"Wave\""), std::string::npos) << err;
  // First and last find agree only if the name occurs once. Nod is played in between, so
  // remembering just the latest unknown name would report Wave twice.
  EXPECT_EQ(err.find("Wave"), err.rfind("Wave")) << err;
  EXPECT_EQ(arm_->local_rotation(), Quat(1, 0, 0, 0));
}

}  // namespace
