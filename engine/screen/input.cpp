/*
 * Collects device events between frames and folds them into one steady state per frame. The feed
 * calls wrap each report as a TapeEvent and pass it through from_device to accept, which sorts it
 * into queues; a playing tape enters at accept too, so both take the same path. begin_frame then
 * drains the queues, the pointer before the touches because a mouse can make touches, and may
 * leave events for a later frame so that short presses are seen. state and restore carry the held
 * state and the queues across a save.
 */
#include "engine/screen/input.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <queue>
#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {
Input* g_current = nullptr;
constexpr int kMouseTouchId = 0;
}  // namespace

Input* Input::current() { return g_current; }
// Instances nest: the newest is current, and its destructor hands back to the one before. restore
// relies on this for its temporary.
Input::Input() : previous_(g_current) { g_current = this; }
Input::~Input() {
  if (g_current == this) g_current = previous_;
}

using Kind = TapeEvent::Kind;

// One event layout serves the feed calls: the second field is a finger or a controller, the third
// a phase or a down flag, and unused ones stay zero or empty.
void Input::feed_touch(int id, TouchPhase phase, Vec2 position) {
  from_device({Kind::Touch, id, static_cast<int>(phase), position, {}, 0});
}
void Input::feed_pointer_down(Vec2 position) { from_device({Kind::PointerDown, 0, 0, position, {}, 0}); }
void Input::feed_pointer_move(Vec2 position) { from_device({Kind::PointerMove, 0, 0, position, {}, 0}); }
void Input::feed_pointer_up() { from_device({Kind::PointerUp, 0, 0, Vec2(0.0f), {}, 0}); }
void Input::feed_key(const std::string& key, bool down) {
  from_device({Kind::Key, 0, down ? 1 : 0, Vec2(0.0f), key, 0});
}
void Input::feed_pad_connected(int pad, bool connected) {
  from_device({Kind::PadConnected, pad, connected ? 1 : 0, Vec2(0.0f), {}, 0});
}
void Input::feed_pad_axis(int pad, const std::string& axis, float value) {
  from_device({Kind::PadAxis, pad, 0, Vec2(0.0f), axis, std::clamp(value, -1.0f, 1.0f)});
}
void Input::feed_pad_button(int pad, const std::string& button, bool down) {
  from_device({Kind::PadButton, pad, down ? 1 : 0, Vec2(0.0f), button, 0});
}

// While a tape plays, the devices have no say.
void Input::from_device(const TapeEvent& e) {
  if (playing_) return;
  if (recording_) recorded_since_frame_.push_back(e);
  accept(e);
}

// Shared entry for devices, tapes and restore. Apart from a screen size, which applies at once, an
// event only waits in its queue until begin_frame.
void Input::accept(const TapeEvent& e) {
  switch (e.kind) {
    case Kind::Touch:
      // One running number across all fingers lets take_touch_events merge their separate queues
      // back into order of arrival.
      fed_touches_[e.id].push_back({next_touch_order_++, {e.id, static_cast<TouchPhase>(e.state), e.position}});
      break;
    case Kind::PointerDown: fed_pointer_.push_back({PointerEvent::Kind::Down, e.position}); break;
    case Kind::PointerMove: fed_pointer_.push_back({PointerEvent::Kind::Move, e.position}); break;
    case Kind::PointerUp: fed_pointer_.push_back({PointerEvent::Kind::Up, Vec2(0.0f)}); break;
    case Kind::Key: fed_keys_.emplace_back(e.name, e.state != 0); break;
    case Kind::PadConnected:
      fed_pads_.push_back({e.state ? PadEvent::Kind::Connected : PadEvent::Kind::Disconnected, e.id, {}, 0});
      break;
    case Kind::PadAxis: fed_pads_.push_back({PadEvent::Kind::Axis, e.id, e.name, e.value}); break;
    case Kind::PadButton:
      fed_pads_.push_back({e.state ? PadEvent::Kind::Down : PadEvent::Kind::Up, e.id, e.name, 0});
      break;
    case Kind::Screen:
      if (Runtime::exists()) Runtime::current().set_screen_size(e.id, e.state);
      break;
  }
}

bool Input::is_key_name(const std::string& key) {
  static const std::set<std::string> named = {"space", "pageup", "pagedown", "left",   "right",
                                              "up",    "down",   "escape",   "return", "f11"};
  if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
  return named.count(key) > 0;
}

namespace {
// Moves a key axis towards where the keys hold it; turning the other way starts from 0.
float ramp(float current, float target, float step) {
  if (target * current < 0) current = 0;
  // The bound stops at the target instead of passing it: 0.95 towards 1 with a step of 0.1 gives
  // 1. With no key held the target is 0, so the axis glides back.
  return current < target ? std::min(current + step, target) : std::max(current - step, target);
}

// Rescales what lies beyond the zone so the output grows from 0 without a jump and still reaches
// 1. With a zone of 0.2, a stick at 0.6 would give 0.4 / 0.8 = 0.5.
float beyond_dead_zone(float v) {
  const float a = std::abs(v);
  if (a <= Input::kStickDeadZone) return 0;
  return std::copysign((a - Input::kStickDeadZone) / (1 - Input::kStickDeadZone), v);
}
}  // namespace

void Input::ramp_axes(float dt) {
  auto held = [this](const char* a, const char* b) { return key_held(a) || key_held(b); };
  // A negative dt would push the axes away from their targets, so it counts as 0.
  const float step = kAxisRate * std::max(dt, 0.0f);
  // Holding both directions makes the target 0, so the axis eases back to the middle.
  key_horizontal_ = ramp(key_horizontal_, (held("right", "d") ? 1.0f : 0.0f) - (held("left", "a") ? 1.0f : 0.0f), step);
  key_vertical_ = ramp(key_vertical_, (held("up", "w") ? 1.0f : 0.0f) - (held("down", "s") ? 1.0f : 0.0f), step);
}

float Input::axis(const std::string& name) const {
  float keys = 0, stick = 0;
  if (name == "Horizontal") {
    keys = key_horizontal_;
    stick = pad_axis("leftx");
  } else if (name == "Vertical") {
    keys = key_vertical_;
    stick = pad_axis("lefty");
  } else {
    warn_once("input: no axis named \"" + name + "\" (there are \"Horizontal\" and \"Vertical\"); it reads 0");
    return 0;
  }
  // Keys and stick add up, so the sum needs the clamp: 0.7 from the keys and 0.6 from the stick
  // read 1.
  return std::clamp(keys + beyond_dead_zone(stick), -1.0f, 1.0f);
}

// The controller pushed furthest wins and keeps its sign: -0.8 beats 0.5. The value is raw; axis
// takes off the dead zone.
float Input::pad_axis(const std::string& axis) const {
  float strongest = 0;
  for (const auto& [id, pad] : pads_)
    if (auto it = pad.axes.find(axis); it != pad.axes.end() && std::abs(it->second) > std::abs(strongest))
      strongest = it->second;
  return strongest;
}

bool Input::pad_button_held(const std::string& button) const {
  for (const auto& [id, pad] : pads_)
    if (pad.held.count(button)) return true;
  return false;
}

// Empties the whole queue each frame. A button pressed and released within one frame still counts
// as gone down, though it is no longer held.
void Input::take_pad_events() {
  using Kind = PadEvent::Kind;
  pad_down_now_.clear();
  for (const PadEvent& e : fed_pads_) {
    if (e.kind == Kind::Disconnected) {
      // Removing the entry also lets go of its held buttons and axes, so nothing stays pressed
      // after unplugging.
      pads_.erase(e.pad);
      continue;
    }
    // Events of a controller whose arrival was missed still count: it is plugged in.
    Pad& pad = pads_[e.pad];
    switch (e.kind) {
      case Kind::Axis: pad.axes[e.name] = e.value; break;
      case Kind::Down:
        // insert reports true only for a button not yet held on this controller, so a repeated
        // down is no new press.
        if (pad.held.insert(e.name).second) pad_down_now_.insert(e.name);
        break;
      case Kind::Up: pad.held.erase(e.name); break;
      default: break;
    }
  }
  fed_pads_.clear();
}

namespace {
bool is_button_name(const std::string& name) {
  if (name == "Jump") return true;
  warn_once("input: no button named \"" + name + "\" (there is \"Jump\"); it is never pressed");
  return false;
}
}  // namespace

bool Input::button_held(const std::string& name) const {
  return is_button_name(name) && (key_held("space") || pad_button_held("a"));
}

bool Input::button_went_down(const std::string& name) const {
  return is_button_name(name) && (key_went_down("space") || pad_button_went_down("a"));
}

void Input::set_multi_touch(bool on) {
  multi_touch_ = on;
  // Relisted now, so the change shows before the next begin_frame.
  list_touches();
}

// Hides the presses that began this frame while leaving keys, buttons and pointer held. A touch
// that began now stays hidden until it is gone, since begin_frame lifts its mark only then.
void Input::swallow_presses() {
  // Marks the newest tape frame; on playback play_frame returns the mark and the swallowing is
  // repeated at the end of begin_frame.
  if (recording_ && !recording_->empty()) recording_->back().swallowed = true;
  pointer_down_now_ = false;
  keys_down_now_.clear();
  pad_down_now_.clear();
  for (const Touch& t : touches_)
    if (t.phase == TouchPhase::Began) swallowed_.insert(t.id);
  list_touches();
}

void Input::list_touches() {
  listed_.clear();
  for (const Touch& t : touches_)
    if (!swallowed_.count(t.id)) listed_.push_back(t);
  // Swallowed fingers are dropped before the cut, so they do not take the single place; the one
  // kept is the earliest left in touches_.
  if (!multi_touch_ && listed_.size() > 1) listed_.resize(1);
}

namespace {
// The screen in pixels; the reference page when no game is running.
Vec2 screen_size() {
  if (!Runtime::exists()) return Vec2(1280, 720);
  return Vec2(static_cast<float>(Runtime::current().screen_width()),
              static_cast<float>(Runtime::current().screen_height()));
}
}  // namespace

Vec2 Input::to_viewport(Vec2 pixel) const {
  const Vec2 screen = screen_size();
  const Rect& v = camera_viewport_;
  // A camera rectangle without width or height counts as full size, which avoids dividing by zero.
  float vw = v.w != 0 ? v.w : 1, vh = v.h != 0 ? v.h : 1;
  // With a screen 1280 wide and a rectangle from 0.25 with width 0.5, pixel 640 gives (0.5 - 0.25)
  // / 0.5 = 0.5.
  return Vec2((pixel.x / screen.x - v.x) / vw, (pixel.y / screen.y - v.y) / vh);
}

Vec2 Input::to_pixels(Vec2 viewport) const {
  const Vec2 screen = screen_size();
  const Rect& v = camera_viewport_;
  float vw = v.w != 0 ? v.w : 1, vh = v.h != 0 ? v.h : 1;
  return Vec2((viewport.x * vw + v.x) * screen.x, (viewport.y * vh + v.y) * screen.y);
}

void Input::begin_frame() {
  // Must come first: it takes the events fed since the last frame and makes the tape entry that
  // swallow_presses may mark.
  if (recording_) record_frame();
  // Feeds the tape's events into the queues before they are drained; the flag is kept because
  // swallowing has to wait until this frame's presses are known.
  const bool swallow = playing_ && play_frame();
  // Last frame's ended and cancelled fingers are gone; the rest are stationary until told otherwise.
  std::erase_if(touches_, [&](const Touch& t) {
    const bool gone = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    // The finger number can be used again, so a mark left here would hide the next touch that gets
    // it.
    if (gone) swallowed_.erase(t.id);
    return gone;
  });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = Vec2(0.0f);
  }

  pointer_down_now_ = pointer_up_now_ = false;
  std::vector<Fed> mouse_touches;
  take_pointer_events(mouse_touches);
  take_touch_events(mouse_touches);

  // Without a mouse, the first finger is the primary pointer.
  if (!mouse_is_touch_ && !touches_.empty()) {
    // The front finger is the one that began first. When it goes, the next one already down takes
    // over without a new press; a cancelled one lets go without a release.
    const Touch& t = touches_.front();
    pointer_pos_ = t.position;
    pointer_down_now_ = t.phase == TouchPhase::Began;
    pointer_up_now_ = t.phase == TouchPhase::Ended;
    pointer_held_ = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
  }

  list_touches();

  keys_down_now_.clear();
  // A repeated down is no new press, because only a key not yet held enters keys_down_now_. A tap
  // within one frame leaves it there though the key is up again.
  for (auto& [key, down] : fed_keys_) {
    if (down) {
      if (!keys_held_.count(key)) keys_down_now_.insert(key);
      keys_held_.insert(key);
    } else {
      keys_held_.erase(key);
    }
  }
  fed_keys_.clear();
  take_pad_events();
  ramp_axes(Runtime::exists() ? Runtime::current().clock.frame_time() : 0);
  if (swallow) swallow_presses();
}

// Takes at most one change of the button per frame, so a quick click spans two. For down, move,
// up: the first frame takes down and move, the second takes up.
void Input::take_pointer_events(std::vector<Fed>& mouse_touches) {
  using Kind = PointerEvent::Kind;
  bool changed = false;
  for (; !fed_pointer_.empty(); fed_pointer_.pop_front()) {
    const PointerEvent& e = fed_pointer_.front();
    // Returns before the pop, so this event stays in front for the next frame; moves still pass.
    if (changed && e.kind != Kind::Move) return;
    if (e.kind == Kind::Down && !pointer_held_) {
      pointer_held_ = pointer_down_now_ = changed = true;
      pointer_pos_ = e.position;
      if (mouse_is_touch_) mouse_touches.push_back({kMouseTouchId, TouchPhase::Began, pointer_pos_});
    } else if (e.kind == Kind::Up && pointer_held_) {
      pointer_held_ = false;
      pointer_up_now_ = changed = true;
      if (mouse_is_touch_) mouse_touches.push_back({kMouseTouchId, TouchPhase::Ended, pointer_pos_});
    } else if (e.kind != Kind::Up && e.position != pointer_pos_) {
      // A move, or a press while already held: the pointer is somewhere else now.
      if (pointer_held_ && mouse_is_touch_) mouse_touches.push_back({kMouseTouchId, TouchPhase::Moved, e.position});
      pointer_pos_ = e.position;
    }
  }
}

void Input::take_touch_events(const std::vector<Fed>& mouse_touches) {
  // This frame's touches from the mouse come before everything that waits.
  if (!mouse_touches.empty()) {
    // Numbers below all that wait: from 0, two events get -2 and -1. They are pushed last to
    // first, which leaves the earlier one in front.
    front_touch_order_ -= static_cast<long long>(mouse_touches.size());
    auto& q = fed_touches_[kMouseTouchId];
    for (std::size_t i = mouse_touches.size(); i-- > 0;)
      q.push_front({front_touch_order_ + static_cast<long long>(i), mouse_touches[i]});
  }
  // A finger that begins and ends within one frame is seen beginning in this frame and ending in
  // the next; everything after a deferred event of a finger waits with it. The fingers' events
  // are taken in the order they came, each finger's until its first that waits.
  using Head = std::pair<long long, int>;  // the order of a finger's first waiting event, the finger
  std::priority_queue<Head, std::vector<Head>, std::greater<Head>> heads;
  for (const auto& [id, q] : fed_touches_)
    if (!q.empty()) heads.push({q.front().order, id});
  std::set<int> began_now, ended_now;
  while (!heads.empty()) {
    const int id = heads.top().second;
    heads.pop();
    std::deque<WaitingTouch>& q = fed_touches_[id];
    const Fed f = q.front().fed;
    const bool ends = f.phase == TouchPhase::Ended || f.phase == TouchPhase::Cancelled;
    // Skipping without a new head parks this finger's queue while the others go on. Began, ended,
    // began for one finger thus spreads over three frames.
    if ((f.phase == TouchPhase::Began && ended_now.count(f.id)) || (ends && began_now.count(f.id))) continue;
    q.pop_front();
    if (!q.empty()) heads.push({q.front().order, id});
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == f.id; });
    if (f.phase == TouchPhase::Began) {
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back({f.id, TouchPhase::Began, f.position, Vec2(0.0f)});
      began_now.insert(f.id);
      continue;
    }
    if (it == touches_.end()) continue;  // a move or end of a finger that never began
    it->delta = f.position - it->position;
    it->position = f.position;
    // A finger that began this frame keeps "began" even if it also moved.
    if (it->phase != TouchPhase::Began || f.phase != TouchPhase::Moved) it->phase = f.phase;
    if (ends) ended_now.insert(f.id);
  }
  std::erase_if(fed_touches_, [](const auto& entry) { return entry.second.empty(); });
}

// The tape is borrowed and must outlive the recording. Events already accepted but not drained are
// not put on it; they belong to the starting state, where waiting reports them.
void Input::record_into(InputTape* tape) {
  recording_ = tape;
  recorded_since_frame_.clear();
  recorded_w_ = recorded_h_ = 0;
  // The screen as the recording starts belongs to the start's state, not to its first frame.
  if (Runtime::exists())
    recorded_w_ = Runtime::current().screen_width(), recorded_h_ = Runtime::current().screen_height();
}

// Devices stay shut out for as long as the pointer is set, even after the last frame has played.
void Input::play(const InputTape* tape) {
  playing_ = tape;
  play_cursor_ = 0;
}

// Adds one entry per begin_frame, even with no events, which keeps tape frames in step with game
// frames.
void Input::record_frame() {
  TapeFrame f;
  if (Runtime::exists()) {
    const Runtime& rt = Runtime::current();
    f.real_dt = rt.clock.real_frame_time();
    if (rt.screen_width() != recorded_w_ || rt.screen_height() != recorded_h_) {
      recorded_w_ = rt.screen_width(), recorded_h_ = rt.screen_height();
      f.events.push_back({Kind::Screen, recorded_w_, recorded_h_, Vec2(0.0f), {}, 0});
    }
  }
  f.events.insert(f.events.end(), recorded_since_frame_.begin(), recorded_since_frame_.end());
  recorded_since_frame_.clear();
  recording_->push_back(std::move(f));
}

bool Input::play_frame() {
  if (play_cursor_ >= playing_->size()) return false;
  const TapeFrame& f = (*playing_)[play_cursor_++];
  for (const TapeEvent& e : f.events) accept(e);
  return f.swallowed;
}

// Rebuilds the queues as events that accept can take again. The order between kinds is not kept,
// which is harmless since each kind has its own queue; touches are sorted by number to restore the
// order across fingers.
std::vector<TapeEvent> Input::waiting() const {
  std::vector<TapeEvent> out;
  std::vector<WaitingTouch> touches;
  for (const auto& [id, q] : fed_touches_) touches.insert(touches.end(), q.begin(), q.end());
  std::sort(touches.begin(), touches.end(),
            [](const WaitingTouch& a, const WaitingTouch& b) { return a.order < b.order; });
  for (const WaitingTouch& w : touches)
    out.push_back({Kind::Touch, w.fed.id, static_cast<int>(w.fed.phase), w.fed.position, {}, 0});
  for (const PointerEvent& p : fed_pointer_) {
    const Kind k = p.kind == PointerEvent::Kind::Down   ? Kind::PointerDown
                   : p.kind == PointerEvent::Kind::Move ? Kind::PointerMove
                                                        : Kind::PointerUp;
    out.push_back({k, 0, 0, p.position, {}, 0});
  }
  for (const auto& [key, down] : fed_keys_) out.push_back({Kind::Key, 0, down ? 1 : 0, Vec2(0.0f), key, 0});
  for (const PadEvent& p : fed_pads_) {
    switch (p.kind) {
      case PadEvent::Kind::Connected:
      case PadEvent::Kind::Disconnected:
        out.push_back({Kind::PadConnected, p.pad, p.kind == PadEvent::Kind::Connected, Vec2(0.0f), {}, 0});
        break;
      case PadEvent::Kind::Axis: out.push_back({Kind::PadAxis, p.pad, 0, Vec2(0.0f), p.name, p.value}); break;
      case PadEvent::Kind::Down:
      case PadEvent::Kind::Up:
        out.push_back({Kind::PadButton, p.pad, p.kind == PadEvent::Kind::Down, Vec2(0.0f), p.name, 0});
        break;
    }
  }
  return out;
}

// listed_ and the marks for presses of this frame are left out: restore rebuilds the first, and
// begin_frame clears the others. The nested lists are read back by position, so their order must
// match restore.
nlohmann::json Input::state() const {
  using nlohmann::json;
  json touches = json::array();
  for (const Touch& t : touches_)
    touches.push_back({t.id, static_cast<int>(t.phase), t.position.x, t.position.y, t.delta.x, t.delta.y});
  json pads = json::array();
  for (const auto& [id, pad] : pads_) pads.push_back({{"pad", id}, {"axes", pad.axes}, {"held", pad.held}});
  return {{"touches", touches},
          {"swallowed", swallowed_},
          {"multi_touch", multi_touch_},
          {"mouse_is_touch", mouse_is_touch_},
          {"pointer", {pointer_held_, pointer_pos_.x, pointer_pos_.y}},
          {"keys", keys_held_},
          {"key_axes", {key_horizontal_, key_vertical_}},
          {"pads", pads},
          {"viewport", {camera_viewport_.x, camera_viewport_.y, camera_viewport_.w, camera_viewport_.h}},
          {"waiting", tape_to_json(InputTape{TapeFrame{0, false, waiting()}})}};
}

namespace {
// Reads of a state from a file: a value of the wrong kind or beyond what the model can hold is
// refused by the name of its field.
struct StateError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Checked first because reading a missing key of a const json object is undefined.
const nlohmann::json& field(const nlohmann::json& j, const char* name) {
  if (!j.is_object() || !j.contains(name)) throw StateError(std::string("no \"") + name + "\"");
  return j[name];
}

const nlohmann::json& list(const nlohmann::json& j, const std::string& what, std::size_t most) {
  if (!j.is_array()) throw StateError(what + " is not a list");
  if (j.size() > most) throw StateError(what + " holds more than " + std::to_string(most));
  return j;
}

const nlohmann::json& item(const nlohmann::json& j, std::size_t k, const std::string& what) {
  if (!j.is_array() || k >= j.size()) throw StateError(what + " is too short");
  return j[k];
}

// The range is tested as a double, before narrowing to float could turn a huge value into
// infinity.
float number(const nlohmann::json& j, double most, const std::string& what) {
  if (!j.is_number() || !std::isfinite(j.get<double>()) || std::abs(j.get<double>()) > most)
    throw StateError(what + " is not a number from " + std::to_string(-most) + " to " + std::to_string(most));
  return j.get<float>();
}

// Compared in 64 bits before narrowing, so 4294967296 is refused rather than wrapped to 0. A
// written 3.0 is refused too.
int whole(const nlohmann::json& j, int least, int most, const std::string& what) {
  if (!j.is_number_integer() || j.get<std::int64_t>() < least || j.get<std::int64_t>() > most)
    throw StateError(what + " is not a whole number from " + std::to_string(least) + " to " + std::to_string(most));
  return j.get<int>();
}

bool truth(const nlohmann::json& j, const std::string& what) {
  if (!j.is_boolean()) throw StateError(what + " is not true or false");
  return j.get<bool>();
}

std::string name(const nlohmann::json& j, bool (*is_name)(const std::string&), const std::string& what) {
  if (!j.is_string() || !is_name(j.get_ref<const std::string&>())) throw StateError(what + " is not a name it knows");
  return j.get<std::string>();
}
}  // namespace

bool Input::restore(const nlohmann::json& j, std::string& error) {
  // Everything is read into a fresh model first, so a damaged state changes nothing.
  Input fresh;
  // While fresh lives it is the current Input; its destructor gives the place back.
  try {
    const auto& touches = list(field(j, "touches"), "\"touches\"", kMaxFingerId + 1);
    for (std::size_t k = 0; k < touches.size(); ++k) {
      const std::string what = "\"touches\", item " + std::to_string(k + 1);
      const auto& t = list(touches[k], what, 6);
      // Phases are stored as their enum numbers, so reordering TouchPhase would change the meaning
      // of saved states.
      const int phase = whole(item(t, 1, what), 0, 4, what + ": the phase");
      // A delta may be twice as large as a position, being the difference of two: from
      // -kMaxCoordinate to kMaxCoordinate.
      fresh.touches_.push_back(
          {whole(item(t, 0, what), 0, kMaxFingerId, what + ": the finger"), static_cast<TouchPhase>(phase),
           Vec2(number(item(t, 2, what), kMaxCoordinate, what), number(item(t, 3, what), kMaxCoordinate, what)),
           Vec2(number(item(t, 4, what), 2 * kMaxCoordinate, what),
                number(item(t, 5, what), 2 * kMaxCoordinate, what))});
    }
    for (const auto& f : list(field(j, "swallowed"), "\"swallowed\"", kMaxFingerId + 1))
      fresh.swallowed_.insert(whole(f, 0, kMaxFingerId, "\"swallowed\": a finger"));
    fresh.multi_touch_ = truth(field(j, "multi_touch"), "\"multi_touch\"");
    fresh.mouse_is_touch_ = truth(field(j, "mouse_is_touch"), "\"mouse_is_touch\"");
    const auto& p = list(field(j, "pointer"), "\"pointer\"", 3);
    fresh.pointer_held_ = truth(item(p, 0, "\"pointer\""), "\"pointer\": held");
    fresh.pointer_pos_ = Vec2(number(item(p, 1, "\"pointer\""), kMaxCoordinate, "\"pointer\": x"),
                              number(item(p, 2, "\"pointer\""), kMaxCoordinate, "\"pointer\": y"));
    for (const auto& k : list(field(j, "keys"), "\"keys\"", 64))
      fresh.keys_held_.insert(name(k, is_key_name, "\"keys\": a key"));
    const auto& axes = list(field(j, "key_axes"), "\"key_axes\"", 2);
    fresh.key_horizontal_ = number(item(axes, 0, "\"key_axes\""), 1, "\"key_axes\": the first");
    fresh.key_vertical_ = number(item(axes, 1, "\"key_axes\""), 1, "\"key_axes\": the second");
    const auto& pads = list(field(j, "pads"), "\"pads\"", kMaxPadsAtOnce);
    for (std::size_t k = 0; k < pads.size(); ++k) {
      const std::string what = "\"pads\", item " + std::to_string(k + 1);
      Pad& to = fresh.pads_[whole(field(pads[k], "pad"), 0, kMaxPadId, what + ": \"pad\"")];
      const auto& axes_of = field(pads[k], "axes");
      if (!axes_of.is_object()) throw StateError(what + ": \"axes\" is not an object");
      for (const auto& [axis, value] : axes_of.items()) {
        if (!is_pad_name(axis)) throw StateError(what + ": \"axes\" has an axis that is no name");
        to.axes[axis] = number(value, 1, what + ": the axis \"" + axis + "\"");
      }
      for (const auto& b : list(field(pads[k], "held"), what + ": \"held\"", 256))
        to.held.insert(name(b, is_pad_name, what + ": \"held\": a button"));
    }
    const auto& v = list(field(j, "viewport"), "\"viewport\"", 4);
    auto side = [&](std::size_t k) { return number(item(v, k, "\"viewport\""), 1e3, "\"viewport\""); };
    fresh.camera_viewport_ = Rect{side(0), side(1), side(2), side(3)};
    std::string why;
    auto waiting = tape_from_json(field(j, "waiting"), TapeBounds{1, 0, kMaxTapeEvents}, why);
    if (!waiting || waiting->size() != 1)
      throw StateError("\"waiting\", what waits for the next frame: " + (waiting ? "not one frame" : why));
    // Screen events are passed over: accept would resize the running game instead of touching
    // fresh.
    for (const TapeEvent& e : waiting->front().events)
      if (e.kind != Kind::Screen) fresh.accept(e);
  } catch (const std::exception& e) {
    error = std::string("the input's state: ") + e.what();
    return false;
  }
  // Nothing is refused from here on. Recording and playback keep their tapes and position.
  touches_ = std::move(fresh.touches_);
  swallowed_ = std::move(fresh.swallowed_);
  multi_touch_ = fresh.multi_touch_;
  mouse_is_touch_ = fresh.mouse_is_touch_;
  pointer_held_ = fresh.pointer_held_;
  pointer_pos_ = fresh.pointer_pos_;
  keys_held_ = std::move(fresh.keys_held_);
  key_horizontal_ = fresh.key_horizontal_;
  key_vertical_ = fresh.key_vertical_;
  pads_ = std::move(fresh.pads_);
  camera_viewport_ = fresh.camera_viewport_;
  fed_touches_ = std::move(fresh.fed_touches_);
  // The counters must move with the queue: a new touch numbered below the waiting ones would be
  // taken ahead of them.
  next_touch_order_ = fresh.next_touch_order_;
  front_touch_order_ = fresh.front_touch_order_;
  fed_pointer_ = std::move(fresh.fed_pointer_);
  fed_keys_ = std::move(fresh.fed_keys_);
  fed_pads_ = std::move(fresh.fed_pads_);
  list_touches();
  return true;
}

}  // namespace engine
