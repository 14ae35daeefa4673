// The input tape: its text form reads back exactly and refuses what it cannot be, and a tape
// recorded from a state plays back from that state into frames that see the same input.
#include "engine/screen/input_tape.hpp"

#include <cstring>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/runtime.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::InputTape;
using engine::TapeEvent;
using engine::TapeFrame;
using engine::Vec2;
using Kind = TapeEvent::Kind;
using nlohmann::literals::operator""_json;

// A run's bounds as the replays give them.
const engine::TapeBounds kRun{216000, 3600, engine::kMaxTapeEvents};

// Builds the tape the text tests share: seven frames and ten events, with frames 1 and 6
// swallowed. The refusal cases lean on these counts: "frame 9 is past the last frame (7 frames)",
// and an event bound of 9 refused where 10 is accepted. Adding a frame or an event here means
// changing those numbers too.
InputTape every_kind() {
  InputTape t(7);
  // Three equal times in a row give the text form a run to write as "*3". The others try zero, a
  // very small time and fractions with no short decimal form, where lost digits would show.
  const float dts[] = {1.0f / 60, 1.0f / 60, 1.0f / 60, 0.0f, 1e-7f, 0.3333333f, 1.0f / 144};
  for (std::size_t i = 0; i < t.size(); ++i) t[i].real_dt = dts[i];
  t[0].events = {{Kind::Touch, 3, 0, Vec2(10.5f, 20.25f), {}, 0}, {Kind::Touch, 3, 3, Vec2(11, 21), {}, 0}};
  t[1].events = {{Kind::PointerDown, 0, 0, Vec2(1, 2), {}, 0},
                 {Kind::PointerMove, 0, 0, Vec2(1.0f / 3, 2), {}, 0},
                 {Kind::PointerUp, 0, 0, Vec2(0.0f), {}, 0}};
  t[1].swallowed = true;
  // The fields are kind, id, state, position, name and value, and a kind leaves those it does not
  // use at zero or empty. A screen event carries its width and height in id and state.
  t[4].events = {{Kind::Key, 0, 1, Vec2(0.0f), "left", 0},
                 {Kind::PadConnected, 2, 1, Vec2(0.0f), {}, 0},
                 {Kind::PadAxis, 2, 0, Vec2(0.0f), "lefty", -0.123456789f},
                 {Kind::PadButton, 2, 1, Vec2(0.0f), "a", 0},
                 {Kind::Screen, 800, 450, Vec2(0.0f), {}, 0}};
  // A swallowed frame without events, and the last one, so the mark has to survive apart from the
  // event list.
  t[6].swallowed = true;
  return t;
}

// Compares bits, not values: 0.0f and -0.0f differ here though == calls them equal, and a time off
// by its last bit fails.
bool same_float(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(InputTapeText, EveryKindOfEventAndEveryFrameTimeReadsBackExactly) {
  const InputTape t = every_kind();
  // Goes through dump and parse so that the numbers pass through real text; handing the json
  // object over directly would not show digits lost in writing.
  nlohmann::json j = nlohmann::json::parse(engine::tape_to_json(t).dump());
  // Equal frames are written once with their count.
  EXPECT_NE(j["frame_times"].get<std::string>().find("*3"), std::string::npos) << j["frame_times"];
  std::string error;
  auto back = engine::tape_from_json(j, kRun, error);
  ASSERT_TRUE(back) << error;
  // An assertion that stops the test, as the loop below indexes both tapes by t's size; the event
  // counts are guarded the same way further down.
  ASSERT_EQ(back->size(), t.size());
  for (std::size_t i = 0; i < t.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    EXPECT_TRUE(same_float((*back)[i].real_dt, t[i].real_dt)) << (*back)[i].real_dt << " vs " << t[i].real_dt;
    EXPECT_EQ((*back)[i].swallowed, t[i].swallowed);
    ASSERT_EQ((*back)[i].events.size(), t[i].events.size());
    for (std::size_t k = 0; k < t[i].events.size(); ++k) {
      const TapeEvent &a = (*back)[i].events[k], &b = t[i].events[k];
      EXPECT_EQ(a.kind, b.kind);
      EXPECT_EQ(a.id, b.id);
      EXPECT_EQ(a.state, b.state);
      EXPECT_TRUE(same_float(a.position.x, b.position.x) && same_float(a.position.y, b.position.y));
      EXPECT_EQ(a.name, b.name);
      EXPECT_TRUE(same_float(a.value, b.value));
    }
  }
}

TEST(InputTapeText, WhatCannotBeATapeIsRefusedWithThePlaceNamed) {
  const nlohmann::json good = engine::tape_to_json(every_kind());
  // Copies the good tape and replaces one key, so a case is refused for that key alone. A replaced
  // "events" still has the seven frame times beside it, so its valid frames are 0 to 6.
  auto with = [&](const char* key, nlohmann::json value) {
    nlohmann::json j = good;
    j[key] = std::move(value);
    return j;
  };
  // The error is a part of the message to look for, not the whole of it. The bounds are those of a
  // run unless a case gives its own.
  struct Case {
    nlohmann::json tape;
    const char* error;
    engine::TapeBounds bounds = kRun;
  };
  // Seventeen controllers, each known by an event of its own until it is unplugged.
  auto pads = [](bool unplugged) {
    nlohmann::json events = nlohmann::json::array();
    for (int pad = 0; pad < 17; ++pad) {
      events.push_back(nlohmann::json::array({0u, "axis", pad, "leftx", 0.5}));
      // Unplugging right after the axis event leaves at most one controller known at a time, so
      // the seventeen pass. Without it the seventeenth axis event, item 17, is one more than the
      // 16 allowed at once.
      if (unplugged) events.push_back(nlohmann::json::array({0u, "pad", pad, 0}));
    }
    return events;
  };
  // The limits are tried just past their edge. 100000 + 116001 frames make 216001, one too many,
  // and the second item is the one named; at 0.02 s they also last 4320 s, yet the message
  // expected is the one about the count. 1000*3 and 600.5 make 3600.5 s, over by half a second
  // with only four frames. The message names the item at which the sum goes over, not the first
  // item of the list.
  const Case cases[] = {
      {nlohmann::json::array(), "the tape needs \"frame_times\""},
      {with("frame_times", "0.016 abc"), "frame times, item 2 (\"abc\")"},
      {with("frame_times", "-0.016"), "frame times, item 1"},
      {with("frame_times", "0.016*0"), "frame times, item 1"},
      {with("frame_times", "0.016*99999999999"), "frame times, item 1"},
      {with("events", R"([[0, "jump", 1]])"_json), "events, item 1: \"jump\" is not a kind of event"},
      {with("events", R"([[9, "up"]])"_json), "events, item 1: frame 9 is past the last frame (7 frames)"},
      {with("events", R"([[0, "touch", 1, 9, 0, 0]])"_json), "a touch's phase is 0 to 4"},
      {with("events", R"([[0, "key", 1, 1]])"_json), "a \"key\" event is [frame, \"key\", then 2 values]"},
      {with("events", R"([[3, "up"], [1, "up"]])"_json), "events, item 2: frame 1 comes after frame 3"},
      {with("events", R"([[0, "screen", 0, 450]])"_json), "a screen's width and height are 1 or more"},
      {with("events", R"([[0, "down", 1e300, 0]])"_json), "a \"down\" event is"},
      {with("swallowed", R"([99])"_json), "swallowed, item 1: not a frame of the tape"},
      {with("swallowed", R"([3, 1])"_json), "swallowed, item 2: not a frame of the tape after the one before"},
      // Counts and times beyond a run's, refused before anything is made for them.
      {with("frame_times", "0*216001"), "frame times, item 1: more frames than the 216000 it may hold"},
      {with("frame_times", "0.02*100000 0.02*116001"), "frame times, item 2: more frames than the 216000"},
      {with("frame_times", "0.0166*100000000"), "more frames than the 216000"},
      {with("frame_times", "1000*3 600.5"), "frame times, item 2: more than the 3600 s of frames it may hold together"},
      {with("frame_times", "3e38"), "frame times, item 1: more than the 3600 s"},
      {good, "events: 10 of them, more than the 9 it may hold", engine::TapeBounds{216000, 3600, 9}},
      // Values no device feeds.
      {with("events", R"([[0, "touch", 256, 0, 0, 0]])"_json), "a finger is 0 to 255"},
      {with("events", R"([[0, "touch", -1, 0, 0, 0]])"_json), "a finger is 0 to 255"},
      {with("events", R"([[0, "move", 0, 1000001]])"_json), "a \"move\" event is"},
      {with("events", R"([[0, "key", "shift", 1]])"_json), "\"shift\" is not a key"},
      {with("events", R"([[0, "key", "left", 2]])"_json), "a key is down (1) or up (0)"},
      {with("events", R"([[0, "pad", 1, 7]])"_json), "a controller is plugged in (1) or out (0)"},
      {with("events", R"([[0, "pad", -1, 1]])"_json), "a controller is numbered 0 to 1000000"},
      {with("events", R"([[0, "axis", 1, "leftx", 1.5]])"_json), "an axis is -1 to 1"},
      {with("events", R"([[0, "axis", 1, "Left X", 0.5]])"_json), "\"Left X\" is not the name of an axis"},
      {with("events", R"([[0, "button", 1, "a", -1]])"_json), "a button is down (1) or up (0)"},
      {with("events", R"([[0, "button", 1, "", 1]])"_json), "\"\" is not the name of a button"},
      {with("events", R"([[0, "screen", 16385, 450]])"_json), "at most 16384"},
      {with("events", pads(false)), "events, item 17: more than 16 controllers at once"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(engine::tape_from_json(c.tape, c.bounds, error)) << c.tape.dump().substr(0, 200);
    EXPECT_NE(error.find(c.error), std::string::npos) << "wanted \"" << c.error << "\" in \"" << error << "\"";
  }
  // At the bounds themselves a tape is a tape: a whole run's frames and time, seventeen
  // controllers one after another, every event the bounds allow.
  std::string error;
  // 216000 frames of 0.0166 s last 3585.6 s: the full count of frames, still within the time.
  EXPECT_TRUE(engine::tape_from_json(with("frame_times", "0.0166*216000"), kRun, error)) << error;
  // Three frames of 1200 s make exactly 3600 s. The four of no length bring the count back to
  // seven, which the good tape's events and its swallowed frame 6 need.
  EXPECT_TRUE(engine::tape_from_json(with("frame_times", "1200*3 0*4"), kRun, error)) << error;
  EXPECT_TRUE(engine::tape_from_json(with("events", pads(true)), kRun, error)) << error;
  // Exactly seven frames and ten events; their times add up to about 0.39 s, within the 1 s given.
  EXPECT_TRUE(engine::tape_from_json(good, engine::TapeBounds{7, 1, 10}, error)) << error;
}

// What a frame of the game sees of the input, in one line.
std::string seen(const engine::Input& in) {
  std::ostringstream s;
  for (const engine::Touch& t : in.touches())
    s << "touch " << t.id << ":" << static_cast<int>(t.phase) << "@" << t.position.x << "," << t.position.y << " ";
  // Flags print as 0 or 1 and floats with the stream's default six digits, so two frames compare
  // equal to that precision. "space" is here because the replay feeds it as a device: if it got
  // through, the line would differ from the live one.
  s << "pointer " << in.pointer_held() << in.pointer_went_down() << in.pointer_went_up() << "@"
    << in.pointer_position().x << "," << in.pointer_position().y << " keys " << in.key_held("left")
    << in.key_went_down("left") << in.key_held("space") << " axes " << in.axis("Horizontal") << ","
    << in.axis("Vertical") << " pads " << in.pad_count() << in.pad_button_held("a") << in.pad_axis("lefty")
    << " screen " << engine::Runtime::current().screen_width();
  return s.str();
}

// The script of input for the recorded run: feed(k) is called before frame k, and frames without a
// case get no input. The replay does not call it, so whatever it did must come back from the tape.
class InputTapePlay : public testing_support::SceneTest {
 protected:
  // Frame k's feeds; a finger is held from before the recording starts.
  void feed(int k) {
    switch (k) {
      case 0: input_->feed_touch(7, engine::TouchPhase::Moved, Vec2(300, 200)); break;
      case 1:  // begins and ends within the frame: seen ending in the next
        input_->feed_touch(2, engine::TouchPhase::Began, Vec2(50, 60));
        input_->feed_touch(2, engine::TouchPhase::Ended, Vec2(55, 60));
        break;
      case 2:
        // Down and up before the same frame, so the order of the two has to be kept on the tape as
        // well as the events themselves.
        input_->feed_pointer_down(Vec2(400, 300));
        input_->feed_pointer_up();
        input_->feed_key("left", true);
        break;
      case 4:
        input_->feed_pad_connected(1, true);
        input_->feed_pad_axis(1, "lefty", 0.75f);
        input_->feed_pad_button(1, "a", true);
        // Set on the runtime, not fed to the input, yet the replay must show the same width: the
        // tape has to carry screen changes too.
        rt_->set_screen_size(800, 450);
        break;
      case 6:
        input_->feed_key("left", false);
        input_->feed_touch(7, engine::TouchPhase::Ended, Vec2(310, 200));
        break;
      default: break;
    }
  }
  // Frames 0, 3 and 6 last 1/30 s and the others 1/144 s. The "left" key held from frame 2 ramps
  // its axis by time, so a replay with wrong frame times would show another value.
  static float dt(int k) { return k % 3 == 0 ? 1.0f / 30 : 1.0f / 144; }
};

TEST_F(InputTapePlay, AReplayedTapeShowsEveryFrameTheSameInputFromTheSameStart) {
  ASSERT_TRUE(load("Blank"));
  // Before the recording: a finger comes down and a press waits for the next frame.
  input_->feed_touch(7, engine::TouchPhase::Began, Vec2(290, 200));
  rt_->frame(kFrame);
  input_->feed_pointer_down(Vec2(5, 5));
  input_->feed_pointer_up();
  rt_->frame(kFrame);  // the press is taken, the release waits
  // Taken before the recording starts and while the release still waits: the tape holds what is
  // fed from here on, so the held finger and that release can come only from this state.
  const nlohmann::json start = nlohmann::json::parse(input_->state().dump());
  InputTape tape;
  input_->record_into(&tape);
  std::vector<std::string> live;
  for (int k = 0; k < 9; ++k) {
    feed(k);
    rt_->frame(dt(k));
    // Called after the frame but before it is noted down. The replay makes no such call, so the
    // mark on tape[5] must have the same effect by the end of that frame.
    if (k == 5) input_->swallow_presses();
    live.push_back(seen(*input_));
  }
  // Ends the recording before the tape is read; the input was given a pointer to this local.
  input_->record_into(nullptr);
  ASSERT_EQ(tape.size(), 9u);
  EXPECT_TRUE(tape[5].swallowed);
  // Frame 3 is a long one between two short ones, so a time stored one frame off would be caught.
  EXPECT_EQ(tape[3].real_dt, dt(3));

  // A fresh game: the start restored, the tape (through its text form) played, the devices ignored.
  TearDown();
  // Pairs with the TearDown that googletest runs after the test body; the one above has already
  // closed the first game.
  SetUp();
  ASSERT_TRUE(load("Blank"));
  std::string error;
  ASSERT_TRUE(input_->restore(start, error)) << error;
  auto played = engine::tape_from_json(nlohmann::json::parse(engine::tape_to_json(tape).dump()), kRun, error);
  ASSERT_TRUE(played) << error;
  // The input gets a pointer into `played`, which stays alive to the end of the test.
  input_->play(&*played);
  for (int k = 0; k < 9; ++k) {
    input_->feed_key("space", true);  // a device while the tape plays: dropped
    // The caller passes the tape's own time for the frame; the axis ramps match the live run only
    // with the same times.
    rt_->frame((*played)[static_cast<std::size_t>(k)].real_dt);
    EXPECT_EQ(seen(*input_), live[static_cast<std::size_t>(k)]) << "frame " << k;
  }
  EXPECT_EQ(input_->frames_played(), 9u);
}

TEST_F(InputTapePlay, ADamagedStateIsRefusedAndChangesNothing) {
  ASSERT_TRUE(load("Blank"));
  input_->feed_key("left", true);
  rt_->frame(kFrame);
  nlohmann::json state = input_->state();
  const std::string before = seen(*input_);
  struct Case {
    const char* key;
    nlohmann::json value;
  };
  // Seventeen controllers at rest, each well formed, so their number is what is wrong.
  nlohmann::json many_pads = nlohmann::json::array();
  for (int pad = 0; pad < 17; ++pad)
    many_pads.push_back({{"pad", pad}, {"axes", nlohmann::json::object()}, {"held", nlohmann::json::array()}});
  // The waiting input is itself a tape in text form. This one is short to write but asks for a
  // hundred million frames.
  const nlohmann::json waiting_frames = R"({"frame_times": "0.0166*100000000", "events": [], "swallowed": []})"_json;
  const Case cases[] = {
      {"touches", {{1, 9, 0, 0, 0, 0}}},
      {"keys", 5},
      {"pointer", {true}},
      {"waiting", "x"},
      // Values of the wrong kind, or beyond what a device gives, each named.
      {"touches", 5},
      {"touches", {{"1", 0, 0, 0, 0, 0}}},
      {"touches", {{300, 0, 0, 0, 0, 0}}},
      {"touches", {{1, 0, 1e300, 0, 0, 0}}},
      {"swallowed", {-3}},
      {"multi_touch", 1},
      {"pointer", {true, 0, "far"}},
      {"keys", {"shift"}},
      {"key_axes", {2, 0}},
      {"pads", many_pads},
      {"pads", {{{"pad", 0}, {"axes", {{"leftx", 7}}}, {"held", {}}}}},
      {"pads", {{{"pad", 0}, {"axes", nlohmann::json::object()}, {"held", {"A B"}}}}},
      {"viewport", {0, 0, 1}},
      {"waiting", waiting_frames},
  };
  for (const Case& c : cases) {
    // Starts from the good state again, so each case has one damaged key and the error must name
    // that key.
    nlohmann::json bad = state;
    bad[c.key] = c.value;
    std::string error;
    EXPECT_FALSE(input_->restore(bad, error)) << c.key << " " << c.value;
    EXPECT_NE(error.find("the input's state: \"" + std::string(c.key) + "\""), std::string::npos) << error;
    // The same input serves every case, so a restore that failed halfway would show here, in the
    // held "left" key for instance, and spoil the cases after it.
    EXPECT_EQ(seen(*input_), before) << c.key;
  }
  std::string error;
  // The undamaged state is accepted, which shows that the refusals above came from the replaced
  // values.
  EXPECT_TRUE(input_->restore(state, error)) << error;
}

}  // namespace
