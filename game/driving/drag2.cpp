/*
 * Turns touches on the lever's area into knob movement and requests for a throw. Each frame refits
 * the widths before any touch is tested against the area, then lets a released knob spring towards
 * `Startpos`, then goes through the frame's touches. `ishold` ties the two halves together: while
 * it is set the spring stands off and moves are followed. The spring also waits for `Reposition`,
 * which the delayed `Getposition` sets.
 */
#include "game/driving/drag2.hpp"

#include <algorithm>

#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/driving/triggercheck.hpp"
#include "game/state/level.hpp"

using engine::TouchPhase;

void Drag2::describe(engine::ClassBuilder<Drag2>& c) {
  c.field("Startpos", &Drag2::Startpos)
      .field("Reposition", &Drag2::Reposition)
      .field("ishold", &Drag2::ishold)
      .field("Mousepoint", &Drag2::Mousepoint)
      .method("Getposition", &Drag2::Getposition);
}

void Drag2::first_frame() {
  Accelator = engine::ObjectRef(engine::find("Controller"));
  if (Accelator) first_place_ = Accelator->local_position();
  if (auto* t = object()->get<engine::ScreenTexture>()) area_inset_ = t->inset;
  slot_ = engine::ObjectRef(engine::find("Pointspanel"));
  if (auto* t = slot_ ? slot_->get<engine::ScreenTexture>() : nullptr) slot_inset_ = t->inset;
  // Must come after both insets are saved above: it overwrites x and w in the live textures, so an
  // inset read later would already be scaled.
  fit_widths();
  call_later("Getposition", kRestCaptureDelay);
  if (auto* input = engine::Input::current()) input->set_multi_touch(true);
}

// The rest place is where the knob stands 4 s in; a knob that a drag has already moved by then
// stands wherever it was let go, so it rests where it stood on the first frame instead.
void Drag2::Getposition() {
  if (engine::SceneObject* knob = Accelator.get()) Startpos = moved_ ? first_place_ : knob->local_position();
  Reposition = true;
}

void Drag2::show_knob_normal() {
  if (engine::SceneObject* knob = Accelator.get())
    if (auto* t = knob->get<engine::ScreenTexture>()) t->set_texture("Previoustexture");
}

void Drag2::fit_widths() {
  // On a screen 1920 wide k is 1.5, so an authored width of 200 becomes 300. The result is worked
  // out from the saved insets each time, so running this every frame does not add up.
  const float k = static_cast<float>(engine::screen_width()) / 1280;
  auto fit = [k](engine::ScreenTexture* t, const engine::Rect& authored) {
    if (!t) return;
    t->inset.x = authored.x * k;
    t->inset.w = authored.w * k;
  };
  fit(object()->get<engine::ScreenTexture>(), area_inset_);
  if (engine::SceneObject* slot = slot_.get()) fit(slot->get<engine::ScreenTexture>(), slot_inset_);
}

void Drag2::frame() {
  fit_widths();
  engine::SceneObject* knob = Accelator.get();
  if (!knob) return;
  if (!ishold && Reposition) {
    // Closes a share of the remaining gap: at 0.02 s a frame, a tenth of it. From 0.2 s upwards
    // the share is held at 1, so a slow frame lands on the rest place instead of swinging past it.
    const float f = std::clamp(kSpringRate * engine::frame_time(), 0.0f, 1.0f);
    knob->set_local_position(knob->local_position() + (Startpos - knob->local_position()) * f);
  }
  const auto* input = engine::Input::current();
  const auto* lever = object()->get<engine::ScreenTexture>();
  if (!input || !lever) return;
  const std::vector<engine::Touch> touches = input->touches();
  for (const engine::Touch& touch : touches) {
    if (!lever->hit_test(touch.position)) continue;
    if (touch.phase == TouchPhase::Began) {
      ishold = true;
    } else if (touch.phase == TouchPhase::Ended) {
      ishold = false;
      show_knob_normal();
    } else if (touch.phase == TouchPhase::Moved && ishold) {
      const engine::Vec2 p = input->to_viewport(touch.position);
      Mousepoint = engine::Vec3(p.x, p.y, 0);
      const float x = std::clamp(p.x, kLeftStop, kRightStop);
      knob->set_position(engine::Vec3(x, knob->position().y, 0));
      moved_ = true;
      // Tests the finger, not the stopped knob: a finger at 0.35 still holds a knob standing at
      // 0.29, one at 0.41 loses it. The throw test below still runs for this move; afterwards a
      // new touch has to begin before the knob follows again.
      if (p.x > kLostBeyondX || p.y > kBandTop || p.y < kBandBottom) ishold = false;
      const auto& points = Triggercheck::Mee;
      const bool live = points && points->object();
      if (x < kThrowLeftBelow && live && points->offers(Points::Left))
        controls().ask_points(Points::Left);
      else if (x > kThrowRightAbove && live && points->offers(Points::Right))
        controls().ask_points(Points::Right);
      else
        show_knob_normal();
    }
  }
}
