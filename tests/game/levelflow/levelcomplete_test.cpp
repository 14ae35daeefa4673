// The Levelcomplete scene as the game reaches it: a finished level's figures in `Leveltarget.mee`,
// the outcome in the store, then the scene's first frame pays out, unlocks and slides the screen
// in; "Next" and "Restart" answer presses. One table for the results of a load.
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/levelcomplete.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

// Drives the result scene from outside: a test sets the figures in `Leveltarget` and the outcome
// in the store, loads "Levelcomplete", runs frames, then reads positions, texts and stored
// numbers. The order matters, because the payout comes in the scene's first frames and anything
// set after the load may come too late. `Leveltarget::mee`, `currentlevel` and
// `Menu::islevelcomplete` are statics shared by all the tests here.
class LevelcompleteTest : public testing_support::SceneTest {
 protected:
  // Statics outlive the scene and the test, so they are cleared here. The test without a finished
  // level relies on it: a target left by an earlier test would give it a score to pay.
  void TearDown() override {
    Leveltarget::mee.reset();
    Leveltarget::currentlevel = 0;
    Menu::islevelcomplete = false;
    SceneTest::TearDown();
  }
  // The target belongs to no scene object; `mee` holds it alive across the load, as it does for a
  // level that is already gone. Only the three figures the payout needs are set.
  void finished(int levelscore, int timeseconds, float finishedtime, int level) {
    auto target = std::make_shared<Leveltarget>();
    target->Levelscore = levelscore, target->Timeseconds = timeseconds, target->Finishedtime = finishedtime;
    Leveltarget::mee = target;
    Leveltarget::currentlevel = level;
  }
  std::string text(const char* name) { return obj(name)->get<engine::ScreenText>()->text; }
  // The rectangle is copied before the frame runs, since that frame may replace the scene and its
  // objects. The release is only fed, so it waits for the caller's next frame.
  void press(const char* name) {
    const engine::Rect r = obj(name)->get<engine::ScreenTexture>()->screen_rect();
    input_->feed_pointer_down({r.x + r.w / 2, r.y + r.h / 2});
    frames(1);
    input_->feed_pointer_up();
  }
};

// All cases share one store, so each writes all four keys before its load; otherwise the cash and
// the outcome of the case before would carry over.
TEST_F(LevelcompleteTest, PaysUnlocksAndShowsOnlyAfterACompletedRun) {
  struct Case {
    const char* what;
    int levelscore, timeseconds;
    float finishedtime;
    int level, unlocked, cash;
    const char* completed;
    const char* failed;
    // What the load leaves: shown or not, the texts, the store.
    bool shown;
    const char* total;
    int cash_after, unlocked_after;
  };
  for (const Case& c : {
           // The total is 2.5 times the score when the time left is above half the limit,
           // otherwise twice. 60.5 is above 60, so 100 gives 250; exactly 60 gives 200. The half
           // is an integer: 91 / 2 is 45, so 45.2 still earns the higher rate. The unlock rises
           // only when the highest open level was finished: 4 of 4 opens 5, while 3 of 4 leaves 4.
           Case{"60.5 s of 120 left", 100, 120, 60.5f, 4, 4, 1000, "true", "false", true, "250", 1250, 5},
           Case{"exactly half left", 100, 120, 60.0f, 4, 4, 1000, "true", "false", true, "200", 1200, 5},
           Case{"threshold of 91 s is 45", 100, 91, 45.2f, 3, 4, 0, "true", "false", true, "250", 250, 4},
           Case{"an odd score pays half up", 101, 120, 61, 2, 7, 10, "true", "false", true, "252.5", 263, 7},
           Case{"the tenth level unlocks an eleventh", 300, 200, 10, 10, 10, 0, "true", "false", true, "600", 600, 11},
           Case{"a failed run is inert", 100, 120, 60.5f, 4, 4, 1000, "true", "true", false, "0", 1000, 4},
           Case{"an unfinished run is inert", 100, 120, 60.5f, 4, 4, 1000, "false", "false", false, "0", 1000, 4},
           Case{"no outcome at all is inert", 100, 120, 60.5f, 4, 4, 1000, "", "", false, "0", 1000, 4},
       }) {
    SCOPED_TRACE(c.what);
    finished(c.levelscore, c.timeseconds, c.finishedtime, c.level);
    engine::ProgressStore& store = engine::store(*rt_);
    store.write_int("LevelsUnlocked", c.unlocked);
    store.write_int("coinscollected", c.cash);
    store.write_text("isLevelCompleted", c.completed);
    store.write_text("isLevelFailed", c.failed);
    ASSERT_TRUE(load("Levelcomplete"));
    // Long enough for the slides to end, so the positions below are final ones.
    frames(40);
    EXPECT_EQ(text("Totalscore"), c.total);
    EXPECT_EQ(store.read_int("coinscollected"), c.cash_after);
    EXPECT_EQ(store.read_int("LevelsUnlocked"), c.unlocked_after);
    if (c.shown) {
      EXPECT_EQ(text("Levelscore"), std::to_string(c.levelscore));
      EXPECT_EQ(text("Cash"), std::to_string(c.cash_after));
      EXPECT_NEAR(obj("Next")->position().y, 0.08f, 1e-5);
      EXPECT_NEAR(obj("Scorepopup")->position().y, 0.36f, 1e-5);
      EXPECT_NEAR(obj("Footerup")->position().y, 0.88f, 1e-5);
      EXPECT_NEAR(obj("Promo")->position().y, 0.22f, 1e-5);
      EXPECT_NEAR(obj("Totalscore")->position().x, 0.51f, 1e-5);
      EXPECT_NEAR(obj("Cash")->position().x, 0.5f, 1e-5);
      // Integer division: the size is 25, not 25.6.
      EXPECT_EQ(obj("Cash")->get<engine::ScreenText>()->font_size, 1280 / 50);
      EXPECT_EQ(obj("Bg")->get<engine::ScreenTexture>()->colour.a, 0.5f);
    } else {
      EXPECT_LT(obj("Next")->position().y, 0) << "nothing slides in";
      EXPECT_LT(obj("Totalscore")->position().x, 0);
      EXPECT_EQ(obj("Bg")->get<engine::ScreenTexture>()->colour.a, 0.0f);
    }
    // A second look at the same screen pays nothing more.
    frames(30);
    EXPECT_EQ(store.read_int("coinscollected"), c.cash_after);
  }
}

// `finished` is not called, so `mee` is empty. The outcome alone decides whether the screen slides
// in; the missing figures only bring the total to 0 and leave the 70 coins as they were.
TEST_F(LevelcompleteTest, WithoutAFinishedLevelItScoresNothingAndStillWorks) {
  engine::ProgressStore& store = engine::store(*rt_);
  store.write_text("isLevelCompleted", "true");
  store.write_text("isLevelFailed", "false");
  store.write_int("coinscollected", 70);
  ASSERT_TRUE(load("Levelcomplete"));
  frames(30);
  EXPECT_EQ(text("Totalscore"), "0");
  EXPECT_EQ(store.read_int("coinscollected"), 70);
  EXPECT_NEAR(obj("Next")->position().y, 0.08f, 1e-5);
}

// The unlock and the payout are one outcome: when the file refuses the payout (a trigger standing
// in for a kill or a fault between them), it must not hold the unlock either, and once it takes
// writes again both arrive.
TEST_F(LevelcompleteTest, TheUnlockAndThePayoutReachTheFileTogether) {
  engine::ProgressStore& store = engine::store(*rt_);
  // The test opens the same file through connections of its own, so the store must have one.
  ASSERT_FALSE(store.file().empty());
  store.write_int("LevelsUnlocked", 4);
  store.write_int("coinscollected", 1000);
  store.write_text("isLevelCompleted", "true");
  store.write_text("isLevelFailed", "false");
  // A trigger is kept in the database itself, so one made through this connection also binds the
  // store's writes. A failed ASSERT here leaves only the lambda, not the test.
  auto exec = [&](const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(store.file().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
  };
  // Reads what the file holds, past any value the store keeps in memory. A missing row gives -1,
  // which no expectation here uses.
  auto in_file = [&](const char* key) {
    sqlite3* db = nullptr;
    int value = -1;
    EXPECT_EQ(sqlite3_open_v2(store.file().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT ival FROM prefs WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_bind_text(stmt, 1, key, -1, SQLITE_STATIC) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
      value = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
  };
  // Created after the starting values are written, as they use the same key. ABORT undoes only the
  // refused statement, not earlier ones in the same transaction, so an unlock written first would
  // stay unless the store takes it back too.
  exec(
      "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'coinscollected' "
      "BEGIN SELECT RAISE(ABORT, 'refused'); END");

  finished(100, 120, 60.5f, 4);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(load("Levelcomplete"));
  frames(5);
  (void)testing::internal::GetCapturedStderr();
  // The store answers with the new values while the file still holds 1000 and 4.
  EXPECT_EQ(store.read_int("coinscollected"), 1250) << "the run sees its payout at once";
  EXPECT_EQ(store.read_int("LevelsUnlocked"), 5);
  EXPECT_EQ(in_file("coinscollected"), 1000);
  EXPECT_EQ(in_file("LevelsUnlocked"), 4) << "the next level was unlocked without the payout";

  exec("DROP TRIGGER refuse");
  // No frame runs between the refusal and this call, so the 1250 in the file is the payout held
  // back earlier, not a second one.
  EXPECT_TRUE(store.save_pending());
  EXPECT_EQ(in_file("coinscollected"), 1250);
  EXPECT_EQ(in_file("LevelsUnlocked"), 5);
}

TEST_F(LevelcompleteTest, NextOpensTheMenuOnTheNextLevelExceptAfterTheLast) {
  struct Case {
    int level;
    const char* completed;
    bool next_level;
  };
  // Levels 9 and 10 stand on either side of the limit: ten is the last level, although finishing
  // it still raises the stored unlock to 11.
  for (const Case& c : {Case{4, "true", true}, Case{9, "true", true}, Case{10, "true", false}}) {
    SCOPED_TRACE(c.level);
    finished(100, 120, 70, c.level);
    engine::store(*rt_).write_text("isLevelCompleted", c.completed);
    engine::store(*rt_).write_text("isLevelFailed", "false");
    Menu::islevelcomplete = !c.next_level;  // so that the press must write it
    ASSERT_TRUE(load("Levelcomplete"));
    // "Next" starts below the screen, and `press` aims at where it is now, so it must have slid in
    // first.
    frames(30);
    press("Next");
    // The press's frame loads the menu at its end; the menu has not yet had its first frame.
    EXPECT_EQ(rt_->scene_name(), "Menu");
    EXPECT_EQ(Menu::islevelcomplete, c.next_level);
  }
}

TEST_F(LevelcompleteTest, ButtonsOffTheScreenCannotBePressed) {
  finished(100, 120, 70, 4);
  engine::store(*rt_).write_text("isLevelFailed", "true");
  ASSERT_TRUE(load("Levelcomplete"));
  frames(30);
  // Where "Next" would be, had it slid in.
  input_->feed_pointer_down({1280 * 0.8f, 720 * 0.1f});
  // Press and release each get a frame, so a button answering to either would have changed the
  // scene by the check.
  frames(1);
  input_->feed_pointer_up();
  frames(1);
  EXPECT_EQ(rt_->scene_name(), "Levelcomplete");
}

// `time_line` is static and needs only a `RunResult`, so no scene is loaded.
TEST(LevelcompleteTimes, TheRunsTimeBesideTheBest) {
  struct Case {
    float time;
    std::optional<float> best;
    const char* line;
  };
  for (const Case& c : {
           // Times are rounded to tenths before they are split into minutes and seconds: 59.96
           // becomes 60.0 and so 1:00.0. A negative time shows as zero. "NEW BEST" needs a
           // strictly lower time or no earlier best, and without one the "BEST" part is left out.
           Case{72.44f, 70.2f, "TIME 1:12.4   BEST 1:10.2"},
           Case{68.0f, 70.2f, "TIME 1:08.0   BEST 1:10.2   NEW BEST"},
           Case{72.44f, std::nullopt, "TIME 1:12.4   NEW BEST"},
           Case{70.2f, 70.2f, "TIME 1:10.2   BEST 1:10.2"},             // as fast is not a new best
           Case{59.96f, 600, "TIME 1:00.0   BEST 10:00.0   NEW BEST"},  // tenths round up into a minute
           Case{5.04f, 9.99f, "TIME 0:05.0   BEST 0:10.0   NEW BEST"},
           Case{-1, std::nullopt, "TIME 0:00.0   NEW BEST"},
       }) {
    SCOPED_TRACE(c.line);
    RunResult run;
    run.completed = true, run.time = c.time, run.best_before = c.best;
    EXPECT_EQ(Levelcomplete::time_line(run), c.line);
  }
}

}  // namespace
