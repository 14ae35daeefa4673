/*
 * Turns an InputTape into a JSON object and back, in two halves that must agree on every event's
 * layout. Writing packs the frame times into one string and lists events and swallowed frames by
 * frame index. Reading goes in a fixed order: the frame times come first because they create the
 * frames, then events are attached to frames by index, then the swallowed marks are set. Each
 * event passes a check of its shape before its values are converted and a check of its ranges
 * before it reaches the tape. A first fault ends the reading with a message and no tape.
 */
#include "engine/screen/input_tape.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <sstream>

#include "engine/screen/input.hpp"

namespace engine {
namespace {

using Kind = TapeEvent::Kind;

struct KindName {
  Kind kind;
  const char* name;
};
// Both directions use this table: kind_name looks up the text, read_event the kind. A new kind
// needs an entry here as well as a case in event_to_json, shape_of and read_event.
constexpr KindName kKinds[] = {
    {Kind::Touch, "touch"},  {Kind::PointerDown, "down"}, {Kind::PointerMove, "move"},
    {Kind::PointerUp, "up"}, {Kind::Key, "key"},          {Kind::PadConnected, "pad"},
    {Kind::PadAxis, "axis"}, {Kind::PadButton, "button"}, {Kind::Screen, "screen"},
};

const char* kind_name(Kind k) {
  for (const KindName& n : kKinds)
    if (n.kind == k) return n.name;
  // A kind without a table entry is written as "?", which read_event then refuses as unknown.
  return "?";
}

// A float in the fewest digits that read back as exactly the same float.
std::string exact(float f) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, f);
  // to_chars writes no terminating null, so the end of the text has to come from r.ptr.
  return std::string(buf, r.ptr);
}

// Run-length coding in one pass: frames of 0.02, 0.02 and 0.5 seconds become "0.02*2 0.5". A run
// is compared by its bits rather than with ==, so 0 and -0 stay separate items and each reads back
// as it was.
std::string frame_times(const InputTape& tape) {
  std::string out;
  for (std::size_t i = 0; i < tape.size();) {
    std::size_t n = 1;
    while (i + n < tape.size() && std::memcmp(&tape[i + n].real_dt, &tape[i].real_dt, sizeof(float)) == 0) ++n;
    if (!out.empty()) out += ' ';
    out += exact(tape[i].real_dt);
    if (n > 1) out += '*' + std::to_string(n);
    i += n;
  }
  return out;
}

// Appends the frames to `tape`, which the caller passes in empty. On failure the tape may already
// hold the items before the bad one, so the caller must drop it.
bool read_frame_times(const std::string& text, const TapeBounds& bounds, InputTape& tape, std::string& error) {
  std::istringstream words(text);
  std::string w;
  double seconds = 0;
  for (int item = 1; words >> w; ++item) {
    const std::size_t star = w.find('*');
    // Without a star, find gives npos and substr takes the whole word, leaving count at 1.
    const std::string number = w.substr(0, star);
    float dt = 0;
    auto r = std::from_chars(number.data(), number.data() + number.size(), dt);
    std::uint64_t count = 1;
    // The parse must end at the word's last character, or "0.02x" would pass as 0.02. from_chars
    // also accepts "inf" and "nan", hence the isfinite test.
    bool ok = r.ec == std::errc() && r.ptr == number.data() + number.size() && std::isfinite(dt) && dt >= 0;
    if (ok && star != std::string::npos) {
      const std::string c = w.substr(star + 1);
      auto rc = std::from_chars(c.data(), c.data() + c.size(), count);
      // An empty count ("0.02*"), a count of 0 and one too large for 64 bits are all refused here.
      ok = rc.ec == std::errc() && rc.ptr == c.data() + c.size() && count >= 1;
    }
    if (!ok) {
      error = "frame times, item " + std::to_string(item) + " (\"" + w.substr(0, 40) + (w.size() > 40 ? "..." : "") +
              "\"): not a frame time (seconds, 0 or more, with \"*count\" for a run of equal frames)";
      return false;
    }
    // Checked before anything is made: a short text can name a great many frames.
    if (count > bounds.frames - tape.size()) {
      error = "frame times, item " + std::to_string(item) + ": more frames than the " + std::to_string(bounds.frames) +
              " it may hold";
      return false;
    }
    seconds += static_cast<double>(dt) * static_cast<double>(count);
    // A little room for the sum's rounding, which the recorder did frame by frame.
    if (seconds > bounds.seconds * (1 + 1e-9) + 1e-6) {
      char most[32];
      std::snprintf(most, sizeof most, "%g", bounds.seconds);
      error =
          "frame times, item " + std::to_string(item) + ": more than the " + most + " s of frames it may hold together";
      return false;
    }
    // Reached only after both limits passed, so the tape never outgrows bounds.frames and the
    // unsigned subtraction in the frame check cannot wrap round.
    tape.insert(tape.end(), count, TapeFrame{dt, false, {}});
  }
  return true;
}

// The values are appended flat behind the frame and the kind, in the order shape_of spells out: a
// finger 0 that began at (10, 20) in frame 3 gives [3, "touch", 0, 0, 10.0, 20.0]. Changing an
// order here means changing shape_of and read_event too.
nlohmann::json event_to_json(std::size_t frame, const TapeEvent& e) {
  nlohmann::json j = nlohmann::json::array({frame, kind_name(e.kind)});
  switch (e.kind) {
    case Kind::Touch: j.insert(j.end(), {e.id, e.state, e.position.x, e.position.y}); break;
    case Kind::PointerDown:
    case Kind::PointerMove: j.insert(j.end(), {e.position.x, e.position.y}); break;
    case Kind::PointerUp: break;
    case Kind::Key: j.insert(j.end(), {e.name, e.state}); break;
    case Kind::PadConnected: j.insert(j.end(), {e.id, e.state}); break;
    case Kind::PadAxis: j.insert(j.end(), {e.id, e.name, e.value}); break;
    case Kind::PadButton: j.insert(j.end(), {e.id, e.name, e.state}); break;
    case Kind::Screen: j.insert(j.end(), {e.id, e.state}); break;
  }
  return j;
}

// What follows the frame and the kind in each kind's item: i an integer, f a number, s a text.
const char* shape_of(Kind k) {
  switch (k) {
    case Kind::Touch: return "iiff";
    case Kind::PointerDown:
    case Kind::PointerMove: return "ff";
    case Kind::PointerUp: return "";
    case Kind::Key: return "si";
    case Kind::PadConnected: return "ii";
    case Kind::PadAxis: return "isf";
    case Kind::PadButton: return "isi";
    case Kind::Screen: return "ii";
  }
  return "";
}

// Key names are checked against the input model's own, but axis and button names only for their
// spelling, so a well-formed name of no real control passes.
bool is_key_or_pad_name(Kind kind, const std::string& name) {
  return kind == Kind::Key ? Input::is_key_name(name) : is_pad_name(name);
}

// The controllers known at once, as the input model comes to know them.
struct KnownPads {
  std::set<int> pads;
  // Returns false when the event would make one controller too many known. Unplugging frees a
  // place, even for a number that was never known.
  bool take(const TapeEvent& e) {
    if (e.kind == Kind::PadConnected && e.state == 0) {
      pads.erase(e.id);
      return true;
    }
    if (e.kind != Kind::PadConnected && e.kind != Kind::PadAxis && e.kind != Kind::PadButton) return true;
    // Inserting a known number changes nothing, so only distinct controllers count: with 16 known,
    // a 17th is refused until one of them is unplugged. An axis or button event after unplugging
    // makes its controller known again.
    pads.insert(e.id);
    return pads.size() <= kMaxPadsAtOnce;
  }
};

// Adds the event to its frame as the last step, so a refused event leaves the tape unchanged. The
// frames must exist already, and the caller puts the item's number before the message.
bool read_event(const nlohmann::json& j, InputTape& tape, KnownPads& pads, std::string& error) {
  // The JSON parser stores integers of 0 or more as unsigned, so negative and fractional frame
  // numbers fail here.
  if (!j.is_array() || j.size() < 2 || !j[0].is_number_unsigned() || !j[1].is_string()) {
    error = "is not [frame, kind, ...]";
    return false;
  }
  const std::uint64_t frame = j[0].get<std::uint64_t>();
  if (frame >= tape.size()) {
    error = "frame " + std::to_string(frame) + " is past the last frame (" + std::to_string(tape.size()) + " frames)";
    return false;
  }
  const std::string& name = j[1].get_ref<const std::string&>();
  const KindName* kind = nullptr;
  for (const KindName& n : kKinds)
    if (name == n.name) kind = &n;
  if (!kind) {
    error = "\"" + name.substr(0, 40) + "\" is not a kind of event";
    return false;
  }
  const std::string shape = shape_of(kind->kind);
  // The count must match exactly: an "axis" event has the shape "isf" and so 5 elements. Testing
  // it first also keeps j[2 + i] in range, as indexing a const array past its end is undefined.
  bool ok = j.size() == 2 + shape.size();
  for (std::size_t i = 0; ok && i < shape.size(); ++i) {
    const nlohmann::json& v = j[2 + i];
    // Integers are compared in 64 bits before get<int> narrows them, so 4294967297 is refused
    // instead of turning into 1. A number slot also takes an integer such as 10, but an integer
    // slot refuses 1.0.
    ok = shape[i] == 'i'
             ? v.is_number_integer() && v.get<std::int64_t>() >= -1'000'000 && v.get<std::int64_t>() <= 1'000'000
         : shape[i] == 'f'
             ? v.is_number() && std::isfinite(v.get<double>()) && std::abs(v.get<double>()) <= kMaxCoordinate
             : v.is_string() && v.get_ref<const std::string&>().size() <= 64;
  }
  if (!ok) {
    error = "a \"" + name + "\" event is [frame, \"" + name + "\"" +
            (shape.empty() ? "" : ", then " + std::to_string(shape.size()) + " values") + "] (see input_tape.cpp)";
    return false;
  }
  TapeEvent e;
  e.kind = kind->kind;
  // These count from the first value after the kind and rely on the shape check above, since get
  // throws on a value of the wrong type.
  auto i = [&](std::size_t k) { return j[2 + k].get<int>(); };
  auto f = [&](std::size_t k) { return j[2 + k].get<float>(); };
  auto s = [&](std::size_t k) { return j[2 + k].get<std::string>(); };
  auto refuse = [&](const std::string& why) {
    error = why;
    return false;
  };
  auto up_or_down = [&] { return e.state == 0 || e.state == 1; };
  switch (e.kind) {
    case Kind::Touch:
      e.id = i(0), e.state = i(1), e.position = Vec2(f(2), f(3));
      if (e.id < 0 || e.id > kMaxFingerId) return refuse("a finger is 0 to " + std::to_string(kMaxFingerId));
      // The limit follows the five values of TouchPhase, stored as numbers, so reordering that
      // enum would change what existing tapes mean.
      if (e.state < 0 || e.state > 4) return refuse("a touch's phase is 0 to 4");
      break;
    case Kind::PointerDown:
    case Kind::PointerMove: e.position = Vec2(f(0), f(1)); break;
    case Kind::PointerUp: break;
    case Kind::Key:
      e.name = s(0), e.state = i(1);
      if (!is_key_or_pad_name(e.kind, e.name)) return refuse("\"" + e.name + "\" is not a key");
      if (!up_or_down()) return refuse("a key is down (1) or up (0)");
      break;
    case Kind::PadConnected:
      e.id = i(0), e.state = i(1);
      if (!up_or_down()) return refuse("a controller is plugged in (1) or out (0)");
      break;
    case Kind::PadAxis:
      e.id = i(0), e.name = s(1), e.value = f(2);
      if (!is_key_or_pad_name(e.kind, e.name)) return refuse("\"" + e.name + "\" is not the name of an axis");
      if (!(e.value >= -1 && e.value <= 1)) return refuse("an axis is -1 to 1");
      break;
    case Kind::PadButton:
      e.id = i(0), e.name = s(1), e.state = i(2);
      if (!is_key_or_pad_name(e.kind, e.name)) return refuse("\"" + e.name + "\" is not the name of a button");
      if (!up_or_down()) return refuse("a button is down (1) or up (0)");
      break;
    case Kind::Screen:
      e.id = i(0), e.state = i(1);
      if (e.id < 1 || e.state < 1 || e.id > kMaxScreenSide || e.state > kMaxScreenSide)
        return refuse("a screen's width and height are 1 or more, and at most " + std::to_string(kMaxScreenSide));
      break;
  }
  // Checked before pads.take, so a number out of range never enters the set of known controllers.
  if ((e.kind == Kind::PadConnected || e.kind == Kind::PadAxis || e.kind == Kind::PadButton) &&
      (e.id < 0 || e.id > kMaxPadId))
    return refuse("a controller is numbered 0 to " + std::to_string(kMaxPadId));
  if (!pads.take(e)) return refuse("more than " + std::to_string(kMaxPadsAtOnce) + " controllers at once");
  tape[frame].events.push_back(std::move(e));
  return true;
}

}  // namespace

// Walking the frames in order gives events and swallowed indices in the ascending order
// tape_from_json insists on, with events of one frame kept as they were fed.
nlohmann::json tape_to_json(const InputTape& tape) {
  nlohmann::json events = nlohmann::json::array(), swallowed = nlohmann::json::array();
  for (std::size_t f = 0; f < tape.size(); ++f) {
    for (const TapeEvent& e : tape[f].events) events.push_back(event_to_json(f, e));
    if (tape[f].swallowed) swallowed.push_back(f);
  }
  return {{"frame_times", frame_times(tape)}, {"events", events}, {"swallowed", swallowed}};
}

bool is_pad_name(const std::string& name) {
  if (name.empty() || name.size() > kMaxPadNameLength) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::optional<InputTape> tape_from_json(const nlohmann::json& j, const TapeBounds& bounds, std::string& error) {
  if (!j.is_object() || !j.contains("frame_times") || !j["frame_times"].is_string() || !j.contains("events") ||
      !j["events"].is_array() || !j.contains("swallowed") || !j["swallowed"].is_array()) {
    error = "the tape needs \"frame_times\" (a text), \"events\" and \"swallowed\" (lists)";
    return std::nullopt;
  }
  const nlohmann::json& events = j["events"];
  const nlohmann::json& swallowed = j["swallowed"];
  // Tested before any frame or event is made, so an oversized list costs nothing further.
  if (events.size() > bounds.events) {
    error = "events: " + std::to_string(events.size()) + " of them, more than the " + std::to_string(bounds.events) +
            " it may hold";
    return std::nullopt;
  }
  InputTape tape;
  if (!read_frame_times(j["frame_times"].get_ref<const std::string&>(), bounds, tape, error)) return std::nullopt;
  // Events in the order they were fed: a frame's events must not come before an earlier frame's.
  std::uint64_t last = 0;
  // One set serves the whole tape, because a controller stays known from frame to frame until it
  // is unplugged.
  KnownPads pads;
  for (std::size_t k = 0; k < events.size(); ++k) {
    const nlohmann::json& e = events[k];
    std::string why;
    if (!read_event(e, tape, pads, why)) {
      error = "events, item " + std::to_string(k + 1) + ": " + why;
      return std::nullopt;
    }
    const std::uint64_t frame = e[0].get<std::uint64_t>();
    // Equal frame numbers are fine, since one frame may hold many events; only a step back is
    // refused.
    if (frame < last) {
      error = "events, item " + std::to_string(k + 1) + ": frame " + std::to_string(frame) + " comes after frame " +
              std::to_string(last);
      return std::nullopt;
    }
    last = frame;
  }
  // Each swallowing frame once, in order, as the recorder writes them.
  std::uint64_t next = 0;
  for (std::size_t k = 0; k < swallowed.size(); ++k) {
    const nlohmann::json& s = swallowed[k];
    if (!s.is_number_unsigned() || s.get<std::uint64_t>() >= tape.size() || s.get<std::uint64_t>() < next) {
      error = "swallowed, item " + std::to_string(k + 1) + ": not a frame of the tape after the one before";
      return std::nullopt;
    }
    // `next` is the lowest index still allowed, which rules out repeats as well as steps back:
    // after 3 it is 4, so a second 3 fails.
    next = s.get<std::uint64_t>() + 1;
    tape[s.get<std::uint64_t>()].swallowed = true;
  }
  return tape;
}

}  // namespace engine
