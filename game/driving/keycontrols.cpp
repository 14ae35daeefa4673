#include "game/driving/keycontrols.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/cameras/camfollow.hpp"
#include "game/driving/drag.hpp"
#include "game/levelflow/leveltarget.hpp"

namespace {

// A tap binding: the keys and the controller button that hold it, and the controls it presses,
// the first one found on the screen. One line per binding.
struct Tap {
  std::array<const char*, 2> keys;
  const char* pad_button;
  std::array<const char*, 2> controls;
  // What the press does when none of the controls is a screen texture: a button that the level
  // draws in its GUI pass and that no finger of ours can reach.
  void (*otherwise)() = nullptr;
};

void press_pause_button() {
  if (Leveltarget::mee && Leveltarget::mee->object()) Leveltarget::mee->press_pause_button();
}
void press_camera_button() {
  for (engine::SceneObject* o : engine::world().objects())
    if (auto* follow = o->get<camfollow>(); follow && follow->camera_button_shown()) {
      follow->press_camera_button();
      return;
    }
}
constexpr Tap kTaps[] = {
    {{"space", nullptr}, "a", {"Brakes", nullptr}},
    {{"left", "a"}, "leftshoulder", {"Left", nullptr}},
    {{"right", "d"}, "rightshoulder", {"Right", nullptr}},
    // The pause menu's own close button while it is on the screen, else the pause button.
    {{"escape", nullptr}, "start", {"Close", "Pause"}, press_pause_button},
    // The camera button is drawn in the GUI pass, out of a finger of ours' reach.
    {{"c", nullptr}, "y", {nullptr, nullptr}, press_camera_button},
};
constexpr std::array<const char*, 2> kLeverUpKeys{"up", "w"}, kLeverDownKeys{"down", "s"};

bool on_screen(engine::Vec2 p) {
  return p.x >= 0 && p.y >= 0 && p.x < static_cast<float>(engine::screen_width()) &&
         p.y < static_cast<float>(engine::screen_height());
}

// The centre of the first named control that is shown with its centre on the screen.
std::optional<engine::Vec2> control_centre(const std::array<const char*, 2>& names) {
  for (const char* name : names) {
    if (!name) continue;
    const engine::SceneObject* o = engine::find(name);
    const auto* t = o ? o->get<engine::ScreenTexture>() : nullptr;
    if (!t || !t->shown()) continue;
    const engine::Rect r = t->screen_rect();
    const engine::Vec2 c(r.x + r.w / 2, r.y + r.h / 2);
    if (on_screen(c)) return c;
  }
  return std::nullopt;
}

float beyond(float v, float dead_zone) {
  if (std::abs(v) <= dead_zone) return 0;
  return std::copysign((std::abs(v) - dead_zone) / (1 - dead_zone), v);
}

}  // namespace

void Keycontrols::frame() {
  drive_lever(engine::clock().unscaled_frame_time());
  press_controls();
}

void Keycontrols::drive_lever(float real_dt) {
  auto* input = engine::Input::current();
  if (!input) return;
  auto any = [&](const std::array<const char*, 2>& keys, bool (engine::Input::*test)(const std::string&) const) {
    for (const char* k : keys)
      if ((input->*test)(k)) return true;
    return false;
  };
  const bool up_held = any(kLeverUpKeys, &engine::Input::key_held) || input->pad_button_held("dpup");
  const bool down_held = any(kLeverDownKeys, &engine::Input::key_held) || input->pad_button_held("dpdown");
  float steps = 0;
  if (any(kLeverUpKeys, &engine::Input::key_went_down) || input->pad_button_went_down("dpup")) steps += 1;
  if (any(kLeverDownKeys, &engine::Input::key_went_down) || input->pad_button_went_down("dpdown")) steps -= 1;
  held_for_ = (up_held || down_held) ? held_for_ + real_dt : 0;
  float rate = 0;
  if (held_for_ > kHoldDelay) rate += (up_held ? 1.0f : 0.0f) - (down_held ? 1.0f : 0.0f);
  const float analog = beyond(input->pad_axis("lefty"), kStickDeadZone) +
                       beyond(input->pad_axis("righttrigger"), kTriggerDeadZone) -
                       beyond(input->pad_axis("lefttrigger"), kTriggerDeadZone);
  rate += std::clamp(analog, -1.0f, 1.0f);
  const float motion = steps * kStep + rate * kRate * real_dt;
  const bool wanted = up_held || down_held || analog != 0 || steps != 0 || pending_ != 0;

  if (wanted && !lever_.down) {
    // The finger comes down on the knob where it stands; the lever moves from the next frame on,
    // as it does under a finger.
    const engine::SceneObject* knob = engine::find("Accel");
    const auto* t = knob ? knob->get<engine::ScreenTexture>() : nullptr;
    if (!t || !t->shown()) return;
    const engine::Vec2 at = input->to_pixels(engine::Vec2(knob->position().x, knob->position().y));
    if (!on_screen(at)) return;
    lever_ = {true, at};
    lever_y_ = knob->position().y;
    pending_ = motion;
    input->feed_touch(kFirstFinger, engine::TouchPhase::Began, at);
    return;
  }
  if (!lever_.down) return;
  if (!wanted) {
    input->feed_touch(kFirstFinger, engine::TouchPhase::Ended, lever_.at);
    lever_.down = false;
    return;
  }
  const float y = std::clamp(lever_y_ + pending_ + motion, Drag::kBottom, Drag::kTop);
  pending_ = 0;
  if (y == lever_y_) return;
  lever_y_ = y;
  const engine::Vec2 knob_x = input->to_viewport(lever_.at);
  lever_.at = input->to_pixels(engine::Vec2(knob_x.x, y));
  input->feed_touch(kFirstFinger, engine::TouchPhase::Moved, lever_.at);
}

void Keycontrols::press_controls() {
  auto* input = engine::Input::current();
  if (!input) return;
  constexpr std::size_t n = std::size(kTaps);
  taps_.resize(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Tap& tap = kTaps[i];
    bool held = tap.pad_button && input->pad_button_held(tap.pad_button);
    for (const char* k : tap.keys) held = held || (k && input->key_held(k));
    Finger& f = taps_[i];
    const int id = kFirstFinger + 1 + static_cast<int>(i);
    if (held && !f.down) {
      if (auto at = control_centre(tap.controls)) {
        f = {true, *at};
        input->feed_touch(id, engine::TouchPhase::Began, f.at);
      } else if (tap.otherwise) {
        bool went_down = tap.pad_button && input->pad_button_went_down(tap.pad_button);
        for (const char* k : tap.keys) went_down = went_down || (k && input->key_went_down(k));
        if (went_down) tap.otherwise();
      }
    } else if (!held && f.down) {
      input->feed_touch(id, engine::TouchPhase::Ended, f.at);
      f.down = false;
    }
  }
}
