/*
 * Keeps a sound setting in the progress store and mirrors it in the master volume and a button
 * texture. The first frame writes the default before the stored value is read back and applied.
 * Later presses read the store again, so no copy of the setting is held here.
 */
#include "game/showroom/soundonoff.hpp"

#include "engine/audio/volume.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kSound = "Sound";
constexpr const char* kChecked = "OneTimeSoundCheck";
}  // namespace

void SoundOnOff::describe(engine::ClassBuilder<SoundOnOff>& c) {
  c.field("onTexture", &SoundOnOff::onTexture).field("OffTexture", &SoundOnOff::OffTexture);
}

void SoundOnOff::first_frame() {
  FirstTimeSoundOn();
  CheckSound();
}

void SoundOnOff::frame() {
  if (pressed_now(object())) SwitchSound();
}

void SoundOnOff::FirstTimeSoundOn() {
  engine::ProgressStore& store = engine::store();
  if (store.read_int(kChecked) != 0) return;
  // The marker is written together with the default, so the next start finds 1 and leaves the
  // player's choice alone.
  store.write_many({{kSound, true, 0, "On"}, {kChecked, false, 1, {}}});
  engine::set_master_volume(1);
}

void SoundOnOff::CheckSound() {
  const bool on = engine::store().read_text(kSound) == "On";
  engine::set_master_volume(on ? 1.0f : 0.0f);
  show(on ? onTexture : OffTexture);
}

void SoundOnOff::SwitchSound() {
  engine::ProgressStore& store = engine::store();
  // Any text but "On" counts as off, so a press then stores "On".
  const bool on = store.read_text(kSound) == "On";
  show(on ? OffTexture : onTexture);
  store.write_text(kSound, on ? "Off" : "On");
  engine::set_master_volume(on ? 0.0f : 1.0f);
}

void SoundOnOff::show(const engine::ResourceRef& texture) {
  if (auto* t = object()->get<engine::ScreenTexture>()) t->set_texture(texture.path);
}
