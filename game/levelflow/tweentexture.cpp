/*
 * Moves its object up and down in an endless loop, in which tweenY and tweenY2 each name the other
 * as the call to make on completion. Fistlevel starts the loop after a delay. Each step is
 * relative to the current height, so the two offsets must stay equal or the object drifts.
 */
#include "game/levelflow/tweentexture.hpp"

#include "engine/screen/tweens.hpp"

void tweenTexture::describe(engine::ClassBuilder<tweenTexture>& c) {
  c.method("Fistlevel", &tweenTexture::Fistlevel)
      .method("tweenY", &tweenTexture::tweenY)
      .method("tweenY2", &tweenTexture::tweenY2)
      .method("Relocate", &tweenTexture::Relocate);
}

void tweenTexture::Fistlevel() {
  call_later("tweenY", 5);
  if (object()->name == "Finger") engine::fade_to(object(), 0.4f, 0.001f, 5, engine::Ease::ExpoOut);
}

void tweenTexture::tweenY() {
  engine::move_to(object(), engine::Axis::Y, object()->position().y + 0.2f, 0.03f, 0, engine::Ease::ExpoOut, "tweenY2");
}

void tweenTexture::tweenY2() {
  engine::move_to(object(), engine::Axis::Y, object()->position().y - 0.2f, 0.03f, 0, engine::Ease::ExpoOut, "tweenY");
}

void tweenTexture::Relocate() { object()->set_position(engine::Vec3(100, 0, 0)); }
