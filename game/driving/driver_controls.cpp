/*
 * Keeps the brake flags and the lever in step, and hands each request over once: asking stores it,
 * taking it clears it.
 */
#include "game/driving/driver_controls.hpp"

#include <algorithm>

void DriverControls::take_lever() {
  button_brake = false;
  count_use(Control::Lever);
}

void DriverControls::set_lever(float travel) {
  lever = std::clamp(travel, 0.0f, kTravel);
  brake = lever <= 0;
}

void DriverControls::move_lever(float by) {
  // `position()` is 0 while the train brakes, so a kept lever of 0.15 moved by 0.02 ends at 0.02,
  // not 0.17. A push against a stop changes nothing and is not counted.
  const float was = position();
  set_lever(was + by);
  if (position() != was) count_use(Control::Lever);
}

void DriverControls::press_brake_button() {
  brake = true;
  button_brake = true;
  count_use(Control::Brake);
}

void DriverControls::ask_points(Points side) {
  points = side;
  count_use(Control::Points);
}

bool DriverControls::take_points(Points side) {
  // A request for the other side stays pending.
  if (points != side || side == Points::None) return false;
  points = Points::None;
  return true;
}

bool DriverControls::take_camera() {
  const bool asked = camera;
  camera = false;
  return asked;
}
