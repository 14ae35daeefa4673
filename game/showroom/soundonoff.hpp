// The stored sound switch: on its first frame it writes the setting's first-run default and
// applies the stored setting ("Sound" "On" is on, anything else off) to the master volume and to
// its own texture; a press on it switches the setting, the volume and the texture at once. Owns
// the keys "Sound" and "OneTimeSoundCheck" and its own object's texture.
#pragma once
#include "engine/core/engine.hpp"

class SoundOnOff : public engine::Behaviour {
 public:
  // Shown while sound is on, and while it is off; set in the scene.
  engine::ResourceRef onTexture, OffTexture;

  static void describe(engine::ClassBuilder<SoundOnOff>& c);
  void first_frame() override;
  void frame() override;

 private:
  void FirstTimeSoundOn();
  void CheckSound();
  void SwitchSound();
  void show(const engine::ResourceRef& texture);
};
