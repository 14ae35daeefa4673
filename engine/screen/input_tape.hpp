// A tape of what the input model was fed, frame by frame: the real time each frame was started
// with, every touch, pointer, key and controller event fed before it, the screen's size when it
// changed, and whether something over the game took the frame's presses. Played back into the
// same game from the same start, it makes the same frames. Owns the tape's data and its text form
// only; the input model records into it and plays it (input.hpp).
//
// The text form is one JSON object. Frame times are a string of exact decimal floats, a run of
// equal ones written once with "*count" ("0.016666668*240 0.02"), since a recorded run is mostly
// runs of equal frames; events are a list of [frame, kind, ...] items, kinds as in TapeEvent.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/values.hpp"

namespace engine {

struct TapeEvent {
  enum class Kind { Touch, PointerDown, PointerMove, PointerUp, Key, PadConnected, PadAxis, PadButton, Screen };
  Kind kind = Kind::Touch;
  int id = 0;     // the finger, the controller; the screen's width
  int state = 0;  // the touch phase; key or button down (1) or up (0); plugged in; the screen's height
  Vec2 position{0.0f};
  std::string name;  // the key, the axis, the button
  float value = 0;   // the axis
};

struct TapeFrame {
  float real_dt = 0;
  bool swallowed = false;
  std::vector<TapeEvent> events;
};

using InputTape = std::vector<TapeFrame>;

// What one event may hold. Fingers are numbered from 0 by the window (the lowest free number) and
// by scripts (0 to 255); positions are pixels, where scripts stop at a million; a controller's
// number is the device's, and no more than kMaxPadsAtOnce are ever known at once (every event of a
// controller makes it known, until it is unplugged); axes run -1 to 1; the names of keys are the
// input model's, those of axes and buttons a word of small letters and digits.
constexpr int kMaxFingerId = 255;
constexpr double kMaxCoordinate = 1e6;
constexpr int kMaxPadId = 1'000'000;
constexpr std::size_t kMaxPadsAtOnce = 16;
constexpr std::size_t kMaxPadNameLength = 32;
constexpr int kMaxScreenSide = 16384;
// Events in all: a mouse read a thousand times a second for the whole of an hour's run.
constexpr std::size_t kMaxTapeEvents = 4'000'000;
bool is_pad_name(const std::string& name);

// How much a tape may hold in all.
struct TapeBounds {
  std::size_t frames = 0;
  double seconds = 0;  // the frames' real time together
  std::size_t events = kMaxTapeEvents;
};

nlohmann::json tape_to_json(const InputTape& tape);
// The tape from its text form; on a fault, `error` names the part and item and says what is
// wrong. The cost is linear in the text, and nothing is made for more than `bounds` allows.
std::optional<InputTape> tape_from_json(const nlohmann::json& j, const TapeBounds& bounds, std::string& error);

}  // namespace engine
