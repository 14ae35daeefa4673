// A level run recorded at an uneven frame rate, as a window gives it, and played again in a fresh
// game from its file: the world is the same at every frame that was looked at, and the driving
// screen says it is a replay.
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/replay.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

class ReplayTest : public testing_support::SceneTest {};

TEST_F(ReplayTest, ARunAtAnUnevenFrameRatePlaysAgainIntoTheSameWorld) {
  Menu::Trainnumber = 3;
  ASSERT_TRUE(load("Level1"));
  engine::Replays* replays = engine::Replays::current();
  ASSERT_TRUE(replays && replays->recording()) << "a level's run is recorded from its start";

  // Frames of 1/144 s to 1/30 s; the lever pushed up by a finger on the screen, and later the
  // brake button pressed with the mouse.
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> frame(1.0f / 144, 1.0f / 30);
  std::vector<std::string> hashes;
  const int frames = 2400;
  for (int k = 0; k < frames; ++k) {
    if (k == 200) input_->feed_touch(1, engine::TouchPhase::Began, engine::Vec2(1170, 110));
    if (k == 201) input_->feed_touch(1, engine::TouchPhase::Moved, engine::Vec2(1170, 300));
    if (k == 202) input_->feed_touch(1, engine::TouchPhase::Ended, engine::Vec2(1170, 300));
    if (k == 1800) input_->feed_pointer_down(engine::Vec2(1065, 110));
    if (k == 1801) input_->feed_pointer_up();
    rt_->frame(frame(gen));
    if (k % 300 == 299) hashes.push_back(engine::world_state_hash());
    if (k == 1799) {
      EXPECT_GT(Move::Speed, 2) << "the lever drove the train";
    }
    if (k == 10) {
      ASSERT_NE(rt_->world.find_any("Replaytag"), nullptr);
      EXPECT_FALSE(rt_->world.find_any("Replaytag")->active()) << "no replay tag in a run played live";
    }
  }
  // The game's part as the referee gives it, which the file's reader checks (no outcome comes in
  // these frames, so none is compared).
  auto document = replays->finish({{"level", 1},
                                   {"train", 3},
                                   {"outcome", "failed"},
                                   {"time", 0},
                                   {"score", 0},
                                   {"stops", nlohmann::json::array()}});
  ASSERT_TRUE(document);
  testing_support::TempDir kept;  // outlives the game's own data folder
  const std::filesystem::path file = kept.path() / "run.json";
  std::string error;
  ASSERT_TRUE(engine::write_replay(file, *document, error)) << error;

  TearDown();
  SetUp();
  Menu::Trainnumber = 1;  // the recording's flags put back train 3
  auto replay = engine::read_replay(file, error);
  ASSERT_TRUE(replay) << error;
  ASSERT_EQ(replay->tape.size(), static_cast<std::size_t>(frames));
  engine::Replays::current()->play(std::move(*replay));
  ASSERT_TRUE(load("Level1"));
  EXPECT_EQ(Menu::Trainnumber, 3);
  const engine::InputTape& tape = engine::Replays::current()->played()->tape;
  std::vector<std::string> again;
  for (int k = 0; k < frames; ++k) {
    input_->feed_key("space", true);  // the keyboard has no say in a replay
    rt_->frame(tape[static_cast<std::size_t>(k)].real_dt);
    if (k % 300 == 299) again.push_back(engine::world_state_hash());
    if (k == 10) {
      ASSERT_NE(rt_->world.find_any("Replaytag"), nullptr);
      EXPECT_TRUE(rt_->world.find_any("Replaytag")->active()) << "the replay tag shows while a replay plays";
    }
  }
  EXPECT_EQ(again, hashes);
  EXPECT_EQ(engine::Replays::current()->faults(), 0);
}

}  // namespace
