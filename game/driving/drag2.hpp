// The points lever: a knob ("Controller") dragged sideways in a band near the bottom of the
// screen, on the touch area that carries this behaviour. Pushed past its left or right throw
// mark while that side is on offer or the junction ahead leads that way (`Triggercheck.Mee` says), it asks the driver's
// controls for that throw, which the junction then makes; let go, it springs back to its rest place, which it learns 4
// s into the level. Its stops and band are fractions of the screen, while the HUD is drawn for a screen 1280 pixels
// wide; so the lever keeps the widths of its touch area and of its slot ("Pointspanel") in step
// with the screen's width, which keeps the slot under the knob's travel on any screen.
// Owns the knob's place and look and the lever's widths; asks for throws only through the
// driver's controls.
#pragma once
#include "engine/core/engine.hpp"
#include "engine/screen/rect.hpp"

class Drag2 : public engine::Behaviour {
 public:
  static constexpr float kLeftStop = 0.07f, kRightStop = 0.29f;
  static constexpr float kThrowLeftBelow = 0.1f, kThrowRightAbove = 0.26f;
  static constexpr float kLostBeyondX = 0.4f, kBandBottom = 0.05f, kBandTop = 0.15f;
  static constexpr float kSpringRate = 5;
  static constexpr float kRestCaptureDelay = 4;

  engine::ObjectRef Accelator;
  // The knob's rest place and whether it is known, in the knob's own parent's frame, so that the
  // knob goes with the HUD when the level moves that off the screen.
  engine::Vec3 Startpos{0.0f};
  bool Reposition = false;
  bool ishold = false;
  engine::Vec3 Mousepoint{0.0f};

  static void describe(engine::ClassBuilder<Drag2>& c);
  void first_frame() override;
  void frame() override;
  void Getposition();

 private:
  void show_knob_normal();
  void fit_widths();
  // The touch area's and the slot's insets as authored for the 1280-pixel page.
  engine::Rect area_inset_{}, slot_inset_{};
  engine::ObjectRef slot_;
  // Where the knob stood on the first frame, and whether a drag has moved it since.
  engine::Vec3 first_place_{0.0f};
  bool moved_ = false;
};
