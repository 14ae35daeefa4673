// The level complete screen, the one behaviour of the scene "Levelcomplete". It owns that screen:
// on its first frame, and only when the store says the run was completed and not failed, it slides
// the screen in, shows the base score, the total and the cash, pays the total into
// "coinscollected" and unlocks the next level in "LevelsUnlocked"; every frame it answers "Next"
// and "Restart". It reads the finished level through `Leveltarget.mee` and `currentlevel` (and the
// levels the menu offers, so that the last one's "Next" opens the main page) and writes
// `Menu.islevelcomplete`; it changes no other flag and no object outside its scene. The
// run's time and the best time come from the kept runs (runs.hpp).
#pragma once
#include <string>

#include "engine/core/engine.hpp"
#include "game/levelflow/runs.hpp"

class Levelcomplete : public engine::Behaviour {
 public:
  // Parent of the screen textures fitted to the screen width on the first frame.
  engine::ObjectRef Levelgroup;
  // The screen texts, found by name.
  engine::ObjectRef Levelscore;
  engine::ObjectRef Totalscore;
  engine::ObjectRef Cash;
  engine::ObjectRef Besttime;  // this run's time beside the best one kept before it

  // "TIME 1:12.4   BEST 1:10.2", with "NEW BEST" after it when the run beat that or none was kept.
  static std::string time_line(const RunResult& run);
  // Minutes, seconds and tenths: "1:05.3".
  static std::string clock_text(float seconds);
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
  engine::ObjectRef next_, restart_;
};
