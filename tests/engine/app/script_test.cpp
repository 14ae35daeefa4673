// The script runner in-process: what each command does, and that every fault gives the right
// exit code with the file and line.
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/app/script.hpp"
#include "engine/app/script_commands.hpp"
#include "engine/core/flags.hpp"
#include "engine/store/store_module.hpp"
#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;

namespace {
// Flags of this test program only (the game's own are not linked here): one of each kind a flag
// can be, and the sandbox's published instance.
struct Probe {
  // Static, so a value set by one test is still there in the next. The case that expects "cannot
  // compare 0 with" needs it to be 0, which is why the tests that set it put it back to 0.
  static inline int count = 0;
  // A float flag, used for the range faults and for the comparison with a tolerance. It may keep
  // 0.2 from one test to the next, so a new test should not count on finding 0 here.
  static inline float speed = 0;
  // The text flag, which can also be null: a script sets it to a text, then to null, and compares
  // it with both.
  static inline engine::Text name;
};

// SetUp calls this before every test of the fixture, but the flags point at statics that last as
// long as the process, so the guard lets only the first call add them.
void register_probe_flags() {
  static bool done = false;
  if (done) return;
  done = true;
  auto& f = engine::flags();
  // The table is given the address, so a script's "set" writes this very variable and a test can
  // read the result straight from Probe::count.
  f.add("Probe.count", &Probe::count);
  f.add("Probe.speed", &Probe::speed);
  f.add("Probe.name", &Probe::name);
  // The one flag here that scripts may read but not set: "set Publisher.mee 1" must be refused,
  // while a dump still lists it.
  f.add("Publisher.mee", &Publisher::mee);
}
}  // namespace

// Gives every test the Sandbox scene with the clock at frame 0, and a way to run a script text
// against it. Runs within one test share the runtime, so a later script sees the flags, fields,
// preferences and frame count that an earlier one left.
class ScriptTest : public SceneTest {
 protected:
  void SetUp() override {
    register_probe_flags();
    SceneTest::SetUp();
    // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on to
    // look for objects in a scene that did not load.
    ASSERT_TRUE(load("Sandbox"));
  }
  // Runs one script to its end or first fault. The name "t.script" is only a label: it is what the
  // expected messages start with, and no such file is read.
  engine::ScriptResult run(const std::string& text) {
    // Empties what the previous run printed, so that out() holds the output of the latest run
    // alone.
    out_.str("");
    // A fresh runner each time, stepping by kFrame. Whatever must last from one run to the next
    // therefore lives in the runtime, the input or the flags, not in the runner.
    engine::ScriptRunner runner(*rt_, *input_, kFrame, out_);
    return runner.run(text, "t.script");
  }
  std::string out() const { return out_.str(); }
  std::ostringstream out_;
};

// Each script here must be refused as a whole: exit code 2, the right line number, and a frame
// count that has not moved. The first case shows why the count matters, as its good "frames 1"
// stands before the bad line and would move the clock if lines were checked only when reached.
TEST_F(ScriptTest, BadScriptsExitTwoWithFileAndLineBeforeAnythingRuns) {
  struct Case {
    std::string script;
    // Searched for anywhere in the real message, so a row may give just the telling part of it.
    std::string message;
  };
  const Case cases[] = {
      {"frames 1\nfrobnicate 3", "t.script:2: unknown command \"frobnicate\""},
      {"frames x", "t.script:1: the number of frames must be a number"},
      {"frames 1.5", "t.script:1: the number of frames must be a whole number"},
      {"# comment\n\nset Probe.nothing 3", "t.script:3: unknown flag \"Probe.nothing\""},
      {"expect flag Probe.nope == 1", "t.script:1: unknown flag \"Probe.nope\""},
      {"print flag Nope.nope", "t.script:1: unknown flag"},
      {"expect time = 3", "t.script:1: a condition is EXPR OP VALUE"},
      {"expect speed == 3", "t.script:1: unknown expression \"speed\""},
      {"until time > 1 within", "t.script:1: after the condition only \"within SECONDS\""},
      {"print \"open", "t.script:1: a text is missing its closing quote"},
      {"touch press 0 1 2", "t.script:1: the touch phase is begin, move, end or cancel"},
      {"key down f13", "t.script:1: unknown key \"f13\""},
      {"pref text Sound On", "t.script:1: pref text takes a \"quoted text\""},
      {"pref int Big 3000000000", "t.script:1: pref int takes a 32-bit whole number"},
      {"timescale -1", "t.script:1: the time scale must not be negative"},
      {"set Probe.count soon", "t.script:1: \"soon\" is not a value"},
      {"frames 1e19", "t.script:1: the number of frames must be at most 1000000000"},
      {"seconds 1e999", "t.script:1: the seconds must be a number"},
      {"until frame > 1 within -1", "t.script:1: the seconds after within must not be negative"},
      {"touch begin 0 1e20 5", "t.script:1: x must be from -1000000 to 1000000 pixels"},
      {"touch begin 1e20 1 1", "t.script:1: the finger id must be a whole number from 0 to 255"},
      {"tap 10 -1e7", "t.script:1: y must be from -1000000 to 1000000 pixels"},
      {"press 1e300 1", "t.script:1: x must be from -1000000 to 1000000 pixels"},
      {"timescale 1e7", "t.script:1: the time scale must be at most 100"},
      {"timescale 1e39", "t.script:1: the time scale must be at most 100"},
      {"setfield Ticker.Ticker.Delay [1e999]", "t.script:1: \"[1e999]\" is not a value"},
      {"setfield Ticker.Ticker.Delay [1, 2", "t.script:1: \"[1, 2\" is not a value"},
      {"setfield Ticker.Delay 1", "t.script:1: \"Ticker.Delay\" is not NAME.Class.field"},
      {"set Probe.speed " + std::string(20, '[') + "1" + std::string(20, ']'), "t.script:1: \"[[[[[[[[[[[[[[[[[[[[1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // Read anew for each case, so that one script that wrongly ran does not make the cases after
    // it fail as well.
    std::uint64_t frame = rt_->clock.frame_count();
    engine::ScriptResult r = run(c.script);
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
    EXPECT_EQ(rt_->clock.frame_count(), frame) << "nothing ran";
  }
}

// No line may wait without end: a number of seconds or frames that is not a number, is infinite
// or is past its bound is turned down by the check, before anything runs. Checked alone, so that a
// bound that is missing fails here instead of running for ever. The bound itself is allowed.
TEST(ScriptCheckTest, NoLineWaitsWithoutEnd) {
  struct Case {
    std::string script;
    std::string message;
  };
  // A frame number is never below 0, so "until frame < 0" can end only by its time limit, and a
  // limit that is infinite or not a number would never end it. The values just outside the range,
  // 10000000.5 and -1e-9, show that the bounds are not rounded.
  const Case cases[] = {
      {"frames 1\nseconds 10000000.5", "t.script:2: the seconds must be at most 10000000"},
      {"seconds 1e300", "t.script:1: the seconds must be at most 10000000"},
      {"seconds nan", "t.script:1: the seconds must be a number, not \"nan\""},
      {"seconds inf", "t.script:1: the seconds must be a number, not \"inf\""},
      {"seconds -inf", "t.script:1: the seconds must be a number"},
      {"seconds -0.5", "t.script:1: the seconds must not be negative"},
      {"until frame < 0 within 1e8", "t.script:1: the seconds after within must be at most 10000000"},
      {"until frame < 0 within nan", "t.script:1: the seconds after within must be a number, not \"nan\""},
      {"until frame < 0 within infinity", "t.script:1: the seconds after within must be a number"},
      {"until frame < 0 within -1e-9", "t.script:1: the seconds after within must not be negative"},
      {"frames nan", "t.script:1: the number of frames must be a number"},
      {"frames inf", "t.script:1: the number of frames must be a number"},
      {"timescale nan", "t.script:1: the time scale must be a number"},
      {"touch begin nan 1 1", "t.script:1: the finger id must be a number"},
      {"tap inf 1", "t.script:1: x must be a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    // The check needs only the text and a name for the messages, no runtime, which is why this
    // test does without the fixture. An empty result means that no fault was found.
    const std::optional<engine::ScriptResult> fault = engine::check_script(c.script, "t.script");
    // Must be an ASSERT: the next lines read through the optional, which may not be done when it
    // is empty.
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->exit_code, 2);
    EXPECT_NE(fault->message.find(c.message), std::string::npos) << fault->message;
  }
  // The upper bound is tried in both spellings, plain and with an exponent, and 0 is tried as the
  // lowest value allowed.
  for (const char* line : {"seconds 10000000", "seconds 1e7", "until frame < 0 within 10000000", "seconds 0"})
    EXPECT_FALSE(engine::check_script(line, "t.script").has_value()) << line;
}

// Every command of the table, with a line it runs and a line its check turns down before the
// script starts; `then` proves the good line did its work where that is quick to see.
TEST_F(ScriptTest, EveryCommandIsCheckedBeforeTheRunAndRuns) {
  // One row for each command. `message` is what must follow the "t.script:2: " at the start of the
  // refusal of `bad`, and an empty `then` is not run.
  struct Case {
    std::string command, good, then, bad, message;
  };
  const std::string picture = (data_->path() / "shot.png").string();
  // The rows run in order on one runtime, so a row that disturbs it cleans up in `then`: "load"
  // goes back to Sandbox, where "setfield" later needs the Ticker, "set" returns the flag to 0 and
  // "timescale" returns to 1. The "quit" row proves itself, since no frame is numbered -1 and the
  // script can succeed only if it stops before that check.
  const Case cases[] = {
      {"frames", "frames 2", "", "frames -1", "the number of frames must be a whole number, at least 0"},
      {"seconds", "seconds 0.05", "", "seconds", "\"seconds\" takes 1 argument"},
      {"until", "until frame >= 0 within 1", "", "until frame >= 0 within soon",
       "the seconds after within must be a number"},
      {"expect", "expect scene == \"Sandbox\"", "", "expect scene == \"Sandbox\" now",
       "\"expect\" takes one condition"},
      {"touch", "touch begin 1 10 10", "", "touch begin one 10 10", "the finger id must be a number"},
      {"tap", "tap 10 10", "", "tap 10 10 10", "\"tap\" takes X Y or the name of a screen texture"},
      {"press", "press 10 10", "", "press 10", "\"press\" takes 2 arguments"},
      {"release", "release", "", "release now", "\"release\" takes 0 arguments"},
      {"key", "key down space", "", "key sideways space", "\"key\" is followed by down or up"},
      {"load", "load Blank\nframes 1", "expect scene == \"Blank\"\nload Sandbox\nframes 1", "load",
       "\"load\" takes 1 argument"},
      {"set", "set Probe.count 3", "expect flag Probe.count == 3\nset Probe.count 0", "set Probe.count",
       "\"set\" takes 2 arguments"},
      {"setfield", "setfield Ticker.Ticker.Delay 4", "expect field Ticker.Ticker.Delay == 4",
       "setfield Ticker.Ticker.Delay", "\"setfield\" takes NAME.Class.field and a value"},
      {"pref", "pref int Coins 7", "expect pref Coins == 7", "pref float Coins 7",
       "\"pref\" is followed by int or text"},
      {"timescale", "timescale 0.5", "expect timescale == 0.5\ntimescale 1", "timescale fast",
       "the time scale must be a number"},
      {"print", "print flag Probe.count", "", "print frame frame", "\"print\" takes one expression"},
      {"dump", "dump", "", "dump all", "\"dump\" takes 0 arguments"},
      {"screenshot", "screenshot " + picture, "", "screenshot", "\"screenshot\" takes 1 argument"},
      {"quit", "quit\nexpect frame == -1", "", "quit now", "\"quit\" takes 0 arguments"},
  };
  std::set<std::string> listed;
  for (const Case& c : cases) listed.insert(c.command);
  // Compares the rows with the engine's own table, so a command added there without a row here
  // fails by name.
  for (const engine::script::Command& command : engine::script::commands())
    EXPECT_TRUE(listed.count(command.name)) << "no case for the command \"" << command.name << "\"";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    // Keeps the rows honest: the names in `command` are what the table is compared with, so a row
    // whose lines used some other command would cover one that is never tried.
    EXPECT_EQ(c.good.substr(0, c.command.size()), c.command);
    EXPECT_EQ(c.bad.substr(0, c.command.size()), c.command);
    engine::ScriptResult r = run(c.good);
    EXPECT_EQ(r.exit_code, 0) << r.message;
    if (!c.then.empty()) {
      r = run(c.then);
      EXPECT_EQ(r.exit_code, 0) << r.message;
    }
    // Taken after the good lines, which run frames of their own, so that only the refused script
    // is measured.
    const std::uint64_t frame = rt_->clock.frame_count();
    // The bad line comes second, after a good one, which shows both that the line number is right
    // and that the good line did not run first.
    r = run("frames 1\n" + c.bad);
    EXPECT_EQ(r.exit_code, 2);
    // rfind with position 0 can match only at the very start, so this asks whether the message
    // begins with the text, where find would accept it anywhere.
    EXPECT_EQ(r.message.rfind("t.script:2: " + c.message, 0), 0u) << r.message;
    EXPECT_EQ(rt_->clock.frame_count(), frame) << "the line was turned down before anything ran";
  }
  EXPECT_TRUE(std::filesystem::exists(picture));
}

// These lines are well formed but name something that is not there, or give a value its target
// cannot take. They must still count as faults of the script, with exit code 2 and a line number.
// The frame count is not compared here, so earlier lines may have run.
TEST_F(ScriptTest, NamesThatDoNotExistAreScriptErrorsAtTheirLine) {
  struct Case {
    const char* script;
    const char* message;
  };
  // The numbers too large for a float are refused instead of becoming infinite: -3.5e38 lies just
  // beyond the largest float, about 3.4e38, and in [1, 1e39, 0] a single bad part is enough to
  // refuse the whole vector.
  const Case cases[] = {
      {"frames 1\nprint obj Nobody.x", "t.script:2: no object named \"Nobody\""},
      {"print obj Root.colour", "t.script:1: unknown object property \"colour\""},
      {"print field Root.Ticker.Ticks", "t.script:1: object \"Root\" has no Ticker"},
      {"print field Ticker.Ticker.Nothing", "t.script:1: class Ticker lists no field \"Nothing\""},
      {"setfield Ticker.Ticker.Delay \"soon\"", "t.script:1: Ticker.Delay: expected a number"},
      {"set Probe.count 1.5", "t.script:1: flag Probe.count: expected a whole number"},
      {"set Publisher.mee 1", "t.script:1: flag Publisher.mee: a published instance cannot be set"},
      {"load Nowhere", "t.script:1: no scene named \"Nowhere\""},
      {"tap Root", "t.script:1: \"Root\" has no screen rectangle to tap"},
      {"expect flag Probe.count == \"fast\"", "t.script:1: cannot compare 0 with \"fast\""},
      {"expect scene > \"A\"", "t.script:1: only == and != compare texts"},
      {"set Probe.speed 1e300", "t.script:1: flag Probe.speed: the number is too large"},
      {"set Probe.speed -3.5e38", "t.script:1: flag Probe.speed: the number is too large"},
      {"setfield Ticker.Ticker.Delay 1e300", "t.script:1: Ticker.Delay: the number is too large"},
      {"setfield Fields.Fields.Place [1, 1e39, 0]", "t.script:1: Fields.Place: a number is too large"},
      {"print axis Sideways", "t.script:1: unknown axis \"Sideways\""},
      {"expect button Fire == true", "t.script:1: unknown button \"Fire\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    engine::ScriptResult r = run(c.script);
    // The two "expect" comparisons that make no sense, a number with a text and an order between
    // texts, also give 2: exit code 1 is for a check that could be made and did not hold.
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.message.find(c.message), std::string::npos) << r.message;
  }
}

TEST_F(ScriptTest, FailedChecksExitOneWithTheValueSeen) {
  engine::ScriptResult r = run("frames 2\nexpect frame == 99\nframes 1");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.message.find("t.script:2: expect frame == 99: the value is"), std::string::npos) << r.message;
  // Read after the first script, whose frames would otherwise be counted as part of the wait.
  std::uint64_t before = rt_->clock.frame_count();
  r = run("until field Ticker.Ticker.Ticks == 5 within 0.5");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.message.find("t.script:1: until field Ticker.Ticker.Ticks == 5: not reached within 0.5 s"),
            std::string::npos)
      << r.message;
  // Half a second at 60 frames a second is 30 frames. One frame either way is allowed for rounding
  // in the summed time.
  EXPECT_NEAR(static_cast<double>(rt_->clock.frame_count() - before), 30, 1);
}

TEST_F(ScriptTest, UntilRunsFramesUntilTheConditionHolds) {
  // The first tick is due after one second, well inside the limit of 5. The two prints then show
  // the state in the frame where the wait ended, one value to a line.
  engine::ScriptResult r =
      run("until field Ticker.Ticker.Ticks == 1 within 5\nprint field Ticker.Ticker.Ticks\nprint time");
  ASSERT_EQ(r.exit_code, 0) << r.message;
  std::istringstream lines(out());
  std::string ticks, time;
  std::getline(lines, ticks);
  std::getline(lines, time);
  EXPECT_EQ(ticks, "1");
  // Accepts about 0.98 to 1.05 seconds: the wait must end within a frame or so of the tick and not
  // run on to its limit.
  EXPECT_NEAR(std::stod(time), 1.0 + kFrame, 2 * kFrame);
}

TEST_F(ScriptTest, SetPrintSetfieldPrefsAndTimescale) {
  // "seconds 2" counts unscaled time: at a time scale of 0.1 the game's clock moves only 0.2,
  // which the two checks on time enclose. A preference never written equals both 0 and the empty
  // text, so it reads as the empty value of whichever kind it is compared with.
  engine::ScriptResult r =
      run("set Probe.count 2\n"
          "print flag Probe.count\n"
          "set Probe.name \"Front1\"\n"
          "expect flag Probe.name == \"Front1\"\n"
          "set Probe.name null\n"
          "expect flag Probe.name == null\n"
          "setfield Ticker.Ticker.Delay 2.5\n"
          "print field Ticker.Ticker.Delay\n"
          "pref int LevelsUnlocked 4\n"
          "pref text Sound \"Off\"\n"
          "expect pref LevelsUnlocked == 4\n"
          "expect pref Sound == \"Off\"\n"
          "expect pref Absent == 0\n"
          "expect pref Absent == \"\"\n"
          "timescale 0.1\n"
          "seconds 2\n"
          "expect time > 0.19\n"
          "expect time < 0.21\n"
          "expect timescale == 0.1\n"
          "print scene\n");
  ASSERT_EQ(r.exit_code, 0) << r.message;
  // Just the three prints leave output; set, pref and expect are silent when they succeed. Numbers
  // are printed bare and texts in quotes.
  EXPECT_EQ(out(), "2\n2.5\n\"Sandbox\"\n");
  // From here the results are read from C++, past the script's own expressions, so a fault shared
  // by setting and printing would not go unseen.
  EXPECT_EQ(Probe::count, 2);
  EXPECT_FLOAT_EQ(behaviour<Ticker>("Ticker").Delay, 2.5f);
  EXPECT_EQ(engine::store(*rt_).read_int("LevelsUnlocked"), 4);
  EXPECT_EQ(engine::store(*rt_).read_text("Sound"), "Off");
  // Puts the shared flag back for the tests that expect to find 0.
  Probe::count = 0;
}

TEST_F(ScriptTest, DumpListsSceneClockFlagsAndPrefsInOrder) {
  // "b" is written before "a" on purpose, so that the sorted preferences expected below cannot
  // come from the order of writing.
  ASSERT_EQ(run("pref int b 2\npref text a \"x\"\nframes 3\ndump").exit_code, 0);
  // ordered_json keeps the keys as they stand in the text. The plain json type sorts them, which
  // would hide the order this test is about.
  nlohmann::ordered_json d = nlohmann::ordered_json::parse(out());
  std::vector<std::string> keys;
  for (auto it = d.begin(); it != d.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"scene", "time", "timescale", "frame", "flags", "prefs"}));
  EXPECT_EQ(d["scene"], "Sandbox");
  EXPECT_EQ(d["frame"], 3);
  EXPECT_EQ(d["prefs"].dump(), R"({"a":"x","b":2})");
  // Only the presence of the flags is checked, as their values may be left over from other tests
  // in the same process.
  EXPECT_TRUE(d["flags"].contains("Probe.speed"));
  EXPECT_TRUE(d["flags"].contains("Publisher.mee"));
}

TEST_F(ScriptTest, QuitStopsTheScriptWithSuccess) {
  // The last line would fail with exit code 1 if it were reached, so a 0 shows that "quit" ended
  // the script.
  engine::ScriptResult r = run("frames 1\nquit\nexpect frame == 99");
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.message, "");
  EXPECT_EQ(rt_->clock.frame_count(), 1u);
}

namespace {
// Notes what the input model shows in each frame.
class InputLog : public engine::Behaviour {
 public:
  std::vector<std::string> lines;
  // Adds one line per frame, even an empty one, so that a line's place in the list tells its
  // frame. A touch is written as id, phase and whole x: "t3:1@120;" is finger 3, moved, at x 120.
  void frame() override {
    auto* in = engine::Input::current();
    std::ostringstream s;
    if (in->pointer_went_down()) s << "down ";
    if (in->pointer_held()) s << "held ";
    if (in->pointer_went_up()) s << "up ";
    for (const auto& t : in->touches())
      s << "t" << t.id << ":" << static_cast<int>(t.phase) << "@" << static_cast<int>(t.position.x) << ";";
    // True only in the frame where the key goes down, so a key held for two frames leaves "space"
    // in one line.
    if (in->key_went_down("space")) s << "space ";
    lines.push_back(s.str());
  }
};
}  // namespace

TEST_F(ScriptTest, TouchesTapsPressesAndKeysReachTheInputModel) {
  auto log = std::make_shared<InputLog>();
  rt_->world.create("Log")->add_component(log);
  input_->set_multi_touch(true);
  // One frame runs with the log already in the world and its line is thrown away, so the first
  // line kept belongs to the first frame of the script.
  frames(1);
  log->lines.clear();
  // The frames asked for come to 11, yet 13 lines are expected: "tap" runs two frames itself, one
  // down and one up. The pointer of "tap" and "press" also appears as touch 0. Finger 4 is never
  // lifted, so it stays in every line from its start to the end.
  ASSERT_EQ(run("touch begin 3 100 50\nframes 1\nframes 1\ntouch move 3 120 50\ntouch begin 4 7 7\nframes 1\n"
                "touch end 3 120 50\nframes 2\n"
                "tap 10 20\n"
                "press 5 5\nframes 2\nrelease\nframes 1\n"
                "key down space\nframes 2\nkey up space\nframes 1")
                .exit_code,
            0);
  // Phases: 0 began, 1 moved, 2 stationary, 3 ended.
  std::vector<std::string> want = {"t3:0@100;",
                                   "t3:2@100;",
                                   "t3:1@120;t4:0@7;",
                                   "t3:3@120;t4:2@7;",
                                   "t4:2@7;",
                                   "down held t4:2@7;t0:0@10;",
                                   "up t4:2@7;t0:3@10;",
                                   "down held t4:2@7;t0:0@5;",
                                   "held t4:2@7;t0:2@5;",
                                   "up t4:2@7;t0:3@5;",
                                   "t4:2@7;space ",
                                   "t4:2@7;",
                                   "t4:2@7;"};
  // Compares the whole list at once, so a missing or extra frame fails as surely as a wrong line.
  EXPECT_EQ(log->lines, want);
}

// Reads the axes and buttons by name through the script's own expressions. The left key drives
// Horizontal negative while Vertical stays at 0. Once the key is up the axis need not drop at
// once: the last line gives it up to a second to come back to 0.
TEST_F(ScriptTest, KeysMoveTheNamedAxesAndButtonsAsTheScriptReadsThem) {
  // At 60 frames a second the axis comes 3 a second: 0.5 after 10 frames, all the way after 20.
  ASSERT_EQ(run("key down left\nframes 10\nexpect axis Horizontal < -0.499\nexpect axis Horizontal > -0.501\nframes "
                "10\nexpect axis Horizontal == -1\n"
                "expect axis Vertical == 0\nexpect button Jump == false\nkey up left\nkey down space\nframes 1\n"
                "expect button Jump == true\nuntil axis Horizontal == 0 within 1")
                .exit_code,
            0)
      << out();
}

TEST_F(ScriptTest, SetfieldTakesVectorsListsAndObjectNames) {
  // A vector is given as a list and an object by its name, and both print in the same form, with
  // whole numbers shown as floats (4 becomes 4.0).
  ASSERT_EQ(run("setfield Fields.Fields.Place [4, 5, 6]\n"
                "setfield Fields.Fields.Target \"Root\"\n"
                "setfield Fields.Fields.Names [\"x\"]\n"
                "print field Fields.Fields.Place\n"
                "print field Fields.Fields.Target\n")
                .exit_code,
            0);
  EXPECT_EQ(out(), "[4.0,5.0,6.0]\n\"Root\"\n");
  auto& f = behaviour<Fields>("Fields");
  // Compares pointers: the name must have been resolved to the very object in the scene, not kept
  // as a text.
  EXPECT_EQ(f.Target.get(), obj("Root"));
  EXPECT_EQ(f.Names, std::vector<std::string>{"x"});
  // A name that fits no object is a fault of the script with exit code 2, not a quiet null
  // reference.
  engine::ScriptResult r = run("setfield Fields.Fields.Target \"Nobody\"");
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_NE(r.message.find("no object named \"Nobody\""), std::string::npos) << r.message;
}

TEST_F(ScriptTest, PressAndReleaseWithinOneFrameAreSeenOneFrameApart) {
  auto log = std::make_shared<InputLog>();
  rt_->world.create("Log")->add_component(log);
  input_->set_multi_touch(true);
  frames(1);
  log->lines.clear();
  // A quick click and a quick tap, each fed whole before a single frame.
  ASSERT_EQ(run("press 10 10\nrelease\nframes 3\ntouch begin 5 30 30\ntouch end 5 30 30\nframes 3").exit_code, 0);
  // Begin and end are fed before the same frame, yet the end is held back to the next one, so game
  // code that looks once a frame sees both. The empty third and sixth lines show that nothing
  // lingers. Touch 5 gives no "down" or "up", which come with the pointer of "press".
  std::vector<std::string> want = {"down held t0:0@10;", "up t0:3@10;", "", "t5:0@30;", "t5:3@30;", ""};
  EXPECT_EQ(log->lines, want);
}

TEST_F(ScriptTest, WholeNumbersCompareExactlyAndAnyTextPrints) {
  // These pairs differ by about one part in 100000 and five in a million, so a tolerance in
  // proportion to the size would call them equal. Whole numbers must be compared exactly.
  EXPECT_EQ(run("pref int Cash 100001\nexpect pref Cash == 100000").exit_code, 1);
  EXPECT_EQ(run("pref int Cash 2000000\nexpect pref Cash != 2000010").exit_code, 0);
  // 0.2 has no exact binary form, and the float nearest to it differs from the double nearest to
  // it, so an exact comparison would fail right after the flag was set.
  EXPECT_EQ(run("set Probe.speed 0.2\nexpect flag Probe.speed == 0.2").exit_code, 0) << "floats keep their tolerance";
  // Neither 0xff nor 0xfe can occur in UTF-8. Printing and dumping such a text must still succeed.
  engine::ScriptResult r = run("pref text Bytes \"\xff\xfe\"\nprint pref Bytes\ndump");
  EXPECT_EQ(r.exit_code, 0) << r.message;
  // These three bytes are the UTF-8 form of U+FFFD, the replacement character.
  EXPECT_NE(out().find("\xef\xbf\xbd"), std::string::npos) << "bytes that are not UTF-8 print as replacements";
}
