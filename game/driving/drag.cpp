/*
 * Turns touches into the static values diffvalue, Isbrake and Issteambrake. For each touch,
 * frame() tries the brake button first and then the lever's rectangle, where a touch takes hold,
 * drags the knob or lets go. The helpers move_knob and show_background change only the HUD and do
 * nothing when its objects are missing.
 */
#include "game/driving/drag.hpp"

#include <algorithm>

#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/driving/audiomanager.hpp"

using engine::TouchPhase;

void Drag::describe(engine::ClassBuilder<Drag>& c) {
  c.field("startvalue", &Drag::startvalue).field("yval", &Drag::yval).field("ishold", &Drag::ishold);
}

void Drag::first_frame() {
  // Every level starts braked.
  Isbrake = true;
  Issteambrake = false;
  diffvalue = 0;
  // Replaces any authored value, so the lever's travel is kTop - kBottom, 0.34 - 0.14 = 0.2.
  startvalue = kBottom;
  Accelator = engine::ObjectRef(engine::find("Accel"));
  Basetexturebackground = engine::ObjectRef(engine::find("Basetexturebackground"));
  Brake = engine::ObjectRef(engine::find("Brakes"));
  if (auto* input = engine::Input::current()) input->set_multi_touch(true);
}

void Drag::show_background(const char* texture) {
  if (auto* o = Basetexturebackground.get())
    if (auto* t = o->get<engine::ScreenTexture>()) t->set_texture(texture);
}

void Drag::move_knob(float y) {
  if (auto* o = Accelator.get()) o->set_position(engine::Vec3(o->position().x, y, 0));
}

void Drag::frame() {
  const auto* input = engine::Input::current();
  const auto* lever = object()->get<engine::ScreenTexture>();
  if (!input || !lever) return;
  const auto* brake_button = Brake ? Brake->get<engine::ScreenTexture>() : nullptr;
  // A copy: a touch list is this frame's and nothing here changes it, but the knob and the
  // textures may be moved while it is walked.
  const std::vector<engine::Touch> touches = input->touches();
  for (const engine::Touch& touch : touches) {
    // Only the start of a touch counts, so a finger resting on the button does not brake again
    // each frame.
    if (brake_button && touch.phase == TouchPhase::Began && brake_button->hit_test(touch.position)) {
      Isbrake = true;
      Issteambrake = true;
      move_knob(startvalue);
      show_background("Brake");
      // A manager left over from an earlier scene has no object and no sounds to play.
      if (Audiomanager::mee && Audiomanager::mee->object()) Audiomanager::mee->Brakesound();
    }
    if (!lever->screen_rect().contains(touch.position)) continue;
    const float y = input->to_viewport(touch.position).y;
    if (touch.phase == TouchPhase::Began) {
      yval = y;
      ishold = true;
      // Taking hold of the lever ends the strong brake, but Isbrake stays as it is until the knob
      // moves.
      Issteambrake = false;
    } else if (touch.phase == TouchPhase::Ended) {
      ishold = false;
    } else if (touch.phase == TouchPhase::Moved && ishold) {
      // A finger at 0.50 is held to 0.34 and gives diffvalue 0.2; one at 0.10 is held to 0.14 and
      // gives 0, which brakes.
      yval = std::clamp(y, startvalue, kTop);
      move_knob(yval);
      diffvalue = yval - startvalue;
      if (yval <= startvalue) {
        show_background("Brake");
        Isbrake = true;
      } else {
        show_background("Accelarate");
        Isbrake = false;
      }
    }
  }
}
