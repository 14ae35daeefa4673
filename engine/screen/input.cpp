#include "engine/screen/input.hpp"

#include <algorithm>

#include "engine/core/runtime.hpp"

namespace engine {
namespace {
Input* g_current = nullptr;
constexpr int kMouseTouchId = 0;
}  // namespace

Input* Input::current() { return g_current; }
Input::Input() : previous_(g_current) { g_current = this; }
Input::~Input() {
  if (g_current == this) g_current = previous_;
}

void Input::feed_touch(int id, TouchPhase phase, Vec2 position) { fed_touches_.push_back({id, phase, position}); }

void Input::feed_pointer_down(Vec2 position) {
  fed_pointer_down_ = position;
  fed_pointer_up_ = false;
}

void Input::feed_pointer_move(Vec2 position) { fed_pointer_move_ = position; }

void Input::feed_pointer_up() { fed_pointer_up_ = true; }

bool Input::is_key_name(const std::string& key) {
  static const std::set<std::string> named = {"space", "pageup", "pagedown", "left", "right", "up",
                                              "down",  "escape", "return",   "f11"};
  if (key.size() == 1) return (key[0] >= 'a' && key[0] <= 'z') || (key[0] >= '0' && key[0] <= '9');
  return named.count(key) > 0;
}

void Input::feed_key(const std::string& key, bool down) { fed_keys_.emplace_back(key, down); }

float Input::axis(const std::string& name) const {
  auto held = [this](const char* a, const char* b) { return key_held(a) || key_held(b); };
  if (name == "Horizontal") return (held("right", "d") ? 1.0f : 0.0f) - (held("left", "a") ? 1.0f : 0.0f);
  if (name == "Vertical") return (held("up", "w") ? 1.0f : 0.0f) - (held("down", "s") ? 1.0f : 0.0f);
  return 0;
}

bool Input::button_held(const std::string& name) const { return name == "Jump" && key_held("space"); }

void Input::set_multi_touch(bool on) {
  multi_touch_ = on;
  list_touches();
}

void Input::list_touches() {
  listed_ = touches_;
  if (!multi_touch_ && listed_.size() > 1) listed_.resize(1);
}

Vec2 Input::to_viewport(Vec2 pixel) const {
  float w = 1280, h = 720;
  if (Runtime::exists()) {
    w = static_cast<float>(Runtime::current().screen_width());
    h = static_cast<float>(Runtime::current().screen_height());
  }
  const Rect& v = camera_viewport_;
  float vw = v.w != 0 ? v.w : 1, vh = v.h != 0 ? v.h : 1;
  return Vec2((pixel.x / w - v.x) / vw, (pixel.y / h - v.y) / vh);
}

void Input::begin_frame() {
  // Last frame's ended and cancelled fingers are gone; the rest are stationary until told otherwise.
  std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled; });
  for (auto& t : touches_) {
    t.phase = TouchPhase::Stationary;
    t.delta = Vec2(0.0f);
  }

  // The primary pointer.
  pointer_down_now_ = pointer_up_now_ = false;
  std::vector<Fed> fed = std::move(fed_touches_);
  fed_touches_.clear();
  if (fed_pointer_down_) {
    pointer_down_now_ = !pointer_held_;
    pointer_held_ = true;
    pointer_pos_ = *fed_pointer_down_;
    if (mouse_is_touch_) fed.insert(fed.begin(), {kMouseTouchId, TouchPhase::Began, pointer_pos_});
  } else if (fed_pointer_move_ && pointer_held_) {
    if (mouse_is_touch_ && *fed_pointer_move_ != pointer_pos_) fed.push_back({kMouseTouchId, TouchPhase::Moved, *fed_pointer_move_});
    pointer_pos_ = *fed_pointer_move_;
  } else if (fed_pointer_move_) {
    pointer_pos_ = *fed_pointer_move_;
  }
  if (fed_pointer_up_ && pointer_held_ && !fed_pointer_down_) {
    pointer_held_ = false;
    pointer_up_now_ = true;
    if (mouse_is_touch_) fed.push_back({kMouseTouchId, TouchPhase::Ended, pointer_pos_});
  }
  fed_pointer_down_.reset();
  fed_pointer_move_.reset();
  fed_pointer_up_ = false;

  for (const Fed& f : fed) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == f.id; });
    if (f.phase == TouchPhase::Began) {
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back({f.id, TouchPhase::Began, f.position, Vec2(0.0f)});
      continue;
    }
    if (it == touches_.end()) continue;  // a move or end of a finger that never began
    it->delta = f.position - it->position;
    it->position = f.position;
    // A finger that began this frame keeps "began" even if it also moved.
    if (it->phase != TouchPhase::Began || f.phase != TouchPhase::Moved) it->phase = f.phase;
  }
  // Without a mouse, the first finger is the primary pointer.
  if (!mouse_is_touch_ && !touches_.empty()) {
    const Touch& t = touches_.front();
    pointer_pos_ = t.position;
    pointer_down_now_ = t.phase == TouchPhase::Began;
    pointer_up_now_ = t.phase == TouchPhase::Ended;
    pointer_held_ = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled;
  }

  list_touches();

  keys_down_now_.clear();
  for (auto& [key, down] : fed_keys_) {
    if (down) {
      if (!keys_held_.count(key)) keys_down_now_.insert(key);
      keys_held_.insert(key);
    } else {
      keys_held_.erase(key);
    }
  }
  fed_keys_.clear();
}

}  // namespace engine
