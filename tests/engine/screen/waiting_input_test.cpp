// What waits for a later frame: a finger's tap within one frame is seen beginning and then ending,
// and everything after it of that finger waits with it, while the other fingers' events go on; a
// frame takes one press or release of the pointer. A long backlog drains in the order it came, one
// step a frame, and what still waits passes through state() and restore() unchanged.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/screen/input.hpp"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vec2;

// The frame as one line: each listed finger with its phase and x, then the pointer's press.
std::string frame(Input& in) {
  in.begin_frame();
  std::string s;
  for (const engine::Touch& t : in.touches())
    s += std::to_string(t.id) + ":" + "BMSEC"[static_cast<int>(t.phase)] +
         std::to_string(static_cast<int>(t.position.x)) + " ";
  if (in.pointer_went_down()) s += "down";
  if (in.pointer_went_up()) s += "up";
  return s;
}

constexpr int kTaps = 500;

// Finger 1 taps kTaps times within one frame's feed, at x 0, 1, 2, ...
void taps(Input& in) {
  for (int k = 0; k < kTaps; ++k) {
    in.feed_touch(1, TouchPhase::Began, Vec2(static_cast<float>(k), 0));
    in.feed_touch(1, TouchPhase::Ended, Vec2(static_cast<float>(k), 0));
  }
}

struct Case {
  const char* what;
  bool multi_touch, mouse_is_touch;
  void (*feed)(Input&);
  // The frames expected: `at(k)` for frame k of 2 * kTaps + 2.
  std::string (*at)(int k);
};

const Case kCases[] = {
    {"one finger's taps, one a frame, in order", true, true, taps,
     [](int k) -> std::string {
       if (k >= 2 * kTaps) return "";
       return "1:" + std::string(k % 2 ? "E" : "B") + std::to_string(k / 2) + " ";
     }},
    {"another finger goes on beside the backlog", true, true,
     [](Input& in) {
       in.feed_touch(2, TouchPhase::Began, Vec2(900, 0));
       taps(in);
       in.feed_touch(2, TouchPhase::Moved, Vec2(905, 0));  // fed after the backlog, taken at once
       in.feed_touch(3, TouchPhase::Began, Vec2(700, 0));
     },
     [](int k) -> std::string {
       const std::string one = k < 2 * kTaps ? "1:" + std::string(k % 2 ? "E" : "B") + std::to_string(k / 2) + " " : "";
       // Fingers in the order they began: 2, 1 (first time only), then 3; a re-begun 1 goes last.
       if (k == 0) return "2:B905 " + one + "3:B700 ";
       if (k == 1) return "2:S905 " + one + "3:S700 ";
       return "2:S905 3:S700 " + one;
     }},
    {"the pointer's clicks, a press or a release a frame", false, true,
     [](Input& in) {
       for (int k = 0; k < kTaps; ++k) {
         in.feed_pointer_down(Vec2(static_cast<float>(k), 0));
         in.feed_pointer_up();
       }
     },
     [](int k) -> std::string {
       if (k >= 2 * kTaps) return "";
       // Finger 0 is the mouse; it shows where it went down, and its end where it was.
       return "0:" + std::string(k % 2 ? "E" : "B") + std::to_string(k / 2) + " " + (k % 2 ? "up" : "down");
     }},
};

TEST(WaitingInput, ABacklogDrainsInTheOrderItCameAndOtherFingersGoOn) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Input in;
    in.set_multi_touch(c.multi_touch);
    in.set_mouse_is_touch(c.mouse_is_touch);
    c.feed(in);
    std::unique_ptr<Input> restored;
    for (int k = 0; k < 2 * kTaps + 2; ++k) {
      ASSERT_EQ(frame(in), c.at(k)) << "frame " << k;
      // Halfway, the model with its backlog is restored into another, which must go on the same.
      if (k == kTaps + 1) {
        restored = std::make_unique<Input>();
        std::string error;
        ASSERT_TRUE(restored->restore(in.state(), error)) << error;
      } else if (restored) {
        ASSERT_EQ(frame(*restored), c.at(k)) << "restored, frame " << k;
      }
    }
  }
}

}  // namespace
