#include "game/driving/keycontrols.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/screen/input.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/state/level.hpp"

namespace {

void press_brake() { controls().press_brake_button(); }
void ask_left() { controls().ask_points(Points::Left); }
void ask_right() { controls().ask_points(Points::Right); }
void ask_camera() { controls().camera = true; }
void press_pause() {
  if (Leveltarget::mee && Leveltarget::mee->object()) Leveltarget::mee->hud().press_pause_key();
}

// A press binding: the keys and the controller button that make it, what it does, and whether it
// needs the driving controls on the screen. One line per binding.
struct Press {
  std::array<const char*, 2> keys;
  const char* pad_button;
  void (*act)();
  bool needs_controls;
};
constexpr Press kPresses[] = {
    {{"space", nullptr}, "a", press_brake, true},
    {{"left", "a"}, "leftshoulder", ask_left, true},
    {{"right", "d"}, "rightshoulder", ask_right, true},
    // The pause menu hides the controls and is closed by the same key.
    {{"escape", nullptr}, "start", press_pause, false},
    // The camera decides for itself whether its button is on offer.
    {{"c", nullptr}, "y", ask_camera, false},
};
constexpr std::array<const char*, 2> kLeverUpKeys{"up", "w"}, kLeverDownKeys{"down", "s"};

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
  const bool wanted = up_held || down_held || analog != 0 || steps != 0;

  DriverControls& c = controls();
  if (!wanted || !c.available) {
    holding_lever_ = false;
    return;
  }
  // Taking the lever in hand is what a finger coming down on it does: the strong brake gives way.
  if (!holding_lever_) c.take_lever();
  holding_lever_ = true;
  c.move_lever(steps * kStep + rate * kRate * real_dt);
}

void Keycontrols::press_controls() {
  auto* input = engine::Input::current();
  if (!input) return;
  for (const Press& p : kPresses) {
    bool went_down = p.pad_button && input->pad_button_went_down(p.pad_button);
    for (const char* k : p.keys) went_down = went_down || (k && input->key_went_down(k));
    if (went_down && (!p.needs_controls || controls().available)) p.act();
  }
}
