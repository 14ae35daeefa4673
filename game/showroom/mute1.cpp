/*
 * Toggles the master volume between 0 and 1 on a press, reading the current state from the volume
 * itself.
 */
#include "game/showroom/mute1.hpp"

#include "engine/audio/volume.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/layout/screen_parts.hpp"

void mute1::describe(engine::ClassBuilder<mute1>& c) { c.field("Mute", &mute1::Mute).field("Unmute", &mute1::Unmute); }

void mute1::frame() {
  if (!pressed_now(object())) return;
  auto* t = object()->get<engine::ScreenTexture>();
  // A partial volume such as 0.5 counts as on: one press mutes it and the next restores 1, not
  // 0.5.
  if (engine::master_volume() == 0) {
    engine::set_master_volume(1);
    if (t) t->set_texture(Unmute.path);
  } else {
    engine::set_master_volume(0);
    if (t) t->set_texture(Mute.path);
  }
}
