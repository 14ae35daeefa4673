// A run is recorded only as far as a replay file may hold it: past an hour of real time (the
// frames' own times, whatever the clock made of them) the recording stops and says so, so that
// no kept run is one its reader would refuse. Up to the hour it is kept, and reads back.
#include <gtest/gtest.h>

#include "engine/app/replay.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class ReplayRecordingTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    engine::record_runs_of([](const std::string& scene) { return scene == "Blank"; });
    SceneTest::SetUp();
  }
  void TearDown() override {
    SceneTest::TearDown();
    engine::record_runs_of(nullptr);
  }
};

TEST_F(ReplayRecordingTest, ARunPastAnHourOfRealTimeIsNotRecorded) {
  ASSERT_TRUE(load("Blank"));
  engine::Replays* replays = engine::Replays::current();
  ASSERT_TRUE(replays && replays->recording());
  // Twelve frames of five minutes (a machine that slept): the hour itself is still a run.
  testing::internal::CaptureStderr();
  for (int k = 0; k < 12; ++k) rt_->frame(300);
  EXPECT_TRUE(replays->recording()) << "an hour is still a run";
  auto document = replays->finish(nlohmann::json::object());
  ASSERT_TRUE(document);
  testing_support::TempDir kept;
  const std::filesystem::path file = kept.path() / "hour.json";
  std::string error;
  ASSERT_TRUE(engine::write_replay(file, *document, error)) << error;
  auto replay = engine::read_replay(file, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->tape.size(), 12u);

  // The next run goes a frame past the hour.
  ASSERT_TRUE(load("Blank"));
  ASSERT_TRUE(replays->recording());
  for (int k = 0; k < 12; ++k) rt_->frame(300);
  rt_->frame(0.25f);
  EXPECT_FALSE(replays->recording());
  EXPECT_FALSE(replays->finish(nlohmann::json::object()));
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("this run has gone on for over an hour; it is not recorded"), std::string::npos) << err;
}

}  // namespace
