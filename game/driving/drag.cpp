/*
 * Turns touches into changes of the shared driver controls, then redraws the lever from those
 * controls. Touches are read first in each frame, so a finger's effect shows in the same frame.
 * The drawing half never looks at touches: it compares the controls with what it last showed,
 * which is how changes made elsewhere reach the picture and the brake sound too.
 */
#include "game/driving/drag.hpp"

#include <algorithm>

#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/driving/audiomanager.hpp"
#include "game/state/level.hpp"

using engine::TouchPhase;

// Lever values are used unscaled as viewport heights above the bottom stop, so the two lengths
// must match or the knob would miss its top stop.
static_assert(Drag::kTop - Drag::kBottom == DriverControls::kTravel, "the drawn lever spans the lever's travel");

void Drag::describe(engine::ClassBuilder<Drag>& c) {
  c.field("startvalue", &Drag::startvalue).field("yval", &Drag::yval).field("ishold", &Drag::ishold);
}

void Drag::first_frame() {
  // Every run starts braked, the lever at its bottom stop as the knob is drawn.
  controls().set_lever(0);
  startvalue = kBottom;
  Accelator = engine::ObjectRef(engine::find("Accel"));
  Basetexturebackground = engine::ObjectRef(engine::find("Basetexturebackground"));
  Brake = engine::ObjectRef(engine::find("Brakes"));
  // The picture starts as authored, which shows the braked lever every run starts with.
  shown_lever_ = controls().position();
  shown_brake_ = controls().brake;
  // Takes the present count as already sounded, so presses made before this frame stay silent.
  sounded_presses_ = controls().used(Control::Brake);
  // Lets one finger hold the lever while another presses the brake.
  if (auto* input = engine::Input::current()) input->set_multi_touch(true);
}

void Drag::frame() {
  read_touches();
  show_controls();
}

void Drag::read_touches() {
  const auto* input = engine::Input::current();
  const auto* lever = object()->get<engine::ScreenTexture>();
  if (!input || !lever) return;
  const auto* brake_button = Brake ? Brake->get<engine::ScreenTexture>() : nullptr;
  DriverControls& c = controls();
  for (const engine::Touch& touch : input->touches()) {
    if (brake_button && touch.phase == TouchPhase::Began && brake_button->hit_test(touch.position))
      c.press_brake_button();
    if (!lever->screen_rect().contains(touch.position)) continue;
    const float y = input->to_viewport(touch.position).y;
    if (touch.phase == TouchPhase::Began) {
      yval = y;
      ishold = true;
      c.take_lever();
    } else if (touch.phase == TouchPhase::Ended) {
      ishold = false;
    } else if (touch.phase == TouchPhase::Moved && ishold) {
      yval = std::clamp(y, startvalue, kTop);
      // The controls take a change, not a place, hence the subtraction of the present position. A
      // finger at 0.30 with the lever at 0.10 gives 0.30 - 0.14 - 0.10, a move of 0.06; one above
      // 0.34 is clamped and asks for the full 0.20.
      c.move_lever(yval - startvalue - c.position());
    }
  }
}

void Drag::show_controls() {
  const DriverControls& c = controls();
  if (c.position() != shown_lever_) {
    if (engine::SceneObject* knob = Accelator.get()) {
      const engine::Vec3 at = knob->local_position();
      knob->set_local_position(engine::Vec3(at.x, startvalue + c.position(), at.z));
    }
    shown_lever_ = c.position();
  }
  // A new press refreshes the background even when the brake state is unchanged. This must run
  // before the block below, which marks the press as handled.
  if (c.brake != shown_brake_ || c.used(Control::Brake) != sounded_presses_) {
    if (auto* o = Basetexturebackground.get())
      if (auto* t = o->get<engine::ScreenTexture>()) t->set_texture(c.brake ? "Brake" : "Accelarate");
    shown_brake_ = c.brake;
  }
  // Compares counts, so several presses within one frame give a single sound.
  if (c.used(Control::Brake) != sounded_presses_) {
    sounded_presses_ = c.used(Control::Brake);
    // A manager left over from an earlier scene has no object and no sounds to play.
    if (Audiomanager::mee && Audiomanager::mee->object()) Audiomanager::mee->Brakesound();
  }
}
