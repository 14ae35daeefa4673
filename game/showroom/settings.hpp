// The settings page's controller: it only slides and fades the page's elements in (`Settingsup`)
// and out (`Settingsdown`), by the menu data's tables "Settings.up" and "Settings.down"; the sound switch on the page
// keeps its own setting and handles its own press. Published as `mee` on its first frame. Changes no object but the
// page's own and the shared bars.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Settings : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Settings> mee;

  // The page's elements, found on the first frame (the bottom bar under its old field name).
  engine::ObjectRef Kavro, Footerup, Footerdwon, Sound, Setmoregames, Sethome, Facebook, Title, promo;

  void first_frame() override;
  void Settingsup();
  void Settingsdown();
};
