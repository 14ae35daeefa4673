// The level complete screen, the one behaviour of the scene "Levelcomplete". It owns that screen:
// on its first frame, and only when the store says the run was completed and not failed, it slides
// the screen in, shows the base score, the total and the cash, pays the total into
// "coinscollected" and unlocks the next level in "LevelsUnlocked"; every frame it answers "Next"
// and "Restart". It reads the finished level through `Leveltarget.mee` and `currentlevel` and
// writes `Menu.islevelcomplete`; it changes no other flag and no object outside its scene.
#pragma once
#include "engine/core/engine.hpp"

class Levelcomplete : public engine::Behaviour {
 public:
  // Parent of the screen textures fitted to the screen width on the first frame.
  engine::ObjectRef Levelgroup;
  // The three screen texts, found by name.
  engine::ObjectRef Levelscore;
  engine::ObjectRef Totalscore;
  engine::ObjectRef Cash;
  // The promotion picture that slides in with the buttons.
  engine::ObjectRef tumbraGui;

  static void describe(engine::ClassBuilder<Levelcomplete>& c);
  void first_frame() override;
  void frame() override;
  // Asks the start-up object for an interstitial, 0.1 s after a paid-out run's screen opened.
  void Showad();

  // True once this load has paid out; "Next" then opens the menu on the next level.
  bool acted() const { return acted_; }

 private:
  bool acted_ = false;
};
