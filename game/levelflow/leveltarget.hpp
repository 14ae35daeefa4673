// The referee of a level run. For now only its game flags and published instance;
// the instance's data stays readable after its scene is gone, for the result screen.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Leveltarget : public engine::Behaviour {
 public:
  // The level was completed (set just before the result scene loads).
  static inline bool islevelcomplete = false;
  // The pause menu is open.
  static inline bool ispaused = false;
  // Number of the level being played, from the scene name.
  static inline int currentlevel = 0;
  static inline std::shared_ptr<Leveltarget> mee;

  // The level's figures, set in its scene: the stop (1 to 3) that completes it, its time limit in
  // whole seconds, its base score and the colour of the timer's text; and the time left when the
  // level was completed. The result screen reads them after the scene is gone.
  int count = 1;
  int Timeseconds = 0;
  int Levelscore = 0;
  engine::Colour Timercolor{1, 1, 1, 1};
  float Finishedtime = 0;

  // How often the run was reported lost (`Checkcrash`), however often the fail sequence starts.
  int checkcrashcalls = 0;

  static void describe(engine::ClassBuilder<Leveltarget>& c);
  // Published on its first frame.
  void first_frame() override { mee = self<Leveltarget>(); }

  // Called by the front sensor: a counted stop, to test for the level's completion.
  void Checklevelcomplete();
  // Called on every way of losing the run: starts the level-fail sequence once.
  void Checkcrash();
};
