// The referee of one level run: it reads the level number from the scene name, keeps the
// driving controls off the screen for the opening three seconds, counts the time limit down and
// draws the timer, and decides the outcome (completion at the target stop, failure on every way
// of losing the run). Its HUD (levelhud.hpp: the controls on and off the screen, the pause menu,
// the pop-ups, the hints) is a part of it that it runs; the run's outcome is decided only here.
// A loss is reported with its reason (fail_reason.hpp), measured by whoever found it; the first
// reason of a run is the one kept, and the fail screen shows it.
// It owns the level-flow flags and the outcome keys "isLevelCompleted" / "isLevelFailed" (the
// fail screen writes the second); it writes `crashcheck.iscrashed` on a time-out and the driver's
// brake at completion, and ends the run's slow-downs (game_speed.hpp) half a second after a
// loss. It never touches the train's bodies. The fail screen is reached only through
// failscreen_switch.cpp.
// Its plain data outlives its scene through `mee`: the result scene reads the score, the
// finishing time and the time limit after the level is gone.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/screen/gui.hpp"
#include "game/levelflow/fail_reason.hpp"
#include "game/levelflow/levelhud.hpp"

class Leveltarget : public engine::Behaviour {
 public:
  // The level was completed (set just before the result scene loads).
  static inline bool islevelcomplete = false;
  // Number of the level being played, from the scene name.
  static inline int currentlevel = 0;
  static inline std::shared_ptr<Leveltarget> mee;
  // A level scene's number: what follows the fifth letter of its name ("Level7", "LEVEL7"), none
  // when that is not a whole number.
  static std::optional<int> level_number(const std::string& scene);

  // Authored in the level scene.
  int count = 0;  // the stop (1 to 3) that completes the level
  // The HUD's pop-ups, authored here.
  engine::ObjectRef pausesetup, levelcompletepopup;
  int Timeseconds = 0;
  int Levelscore = 0;
  engine::Colour Timercolor{1, 1, 1, 1};

  // Resource names, empty when the content lacks them.
  std::string Timerbg, myFont;
  bool isonetime = false;   // the failure routine has been started
  bool starttimer = false;  // the opening delay is over
  float Finishedtime = 0;
  float targetseconds = 0;
  float restSeconds = 0;
  int roundedRestSeconds = 0;
  int displaySeconds = 0, displayMinutes = 0;
  std::string text;
  engine::GuiStyle myStyle;
  // How often the run was reported lost (`Checkcrash`), however often the fail sequence starts.
  int checkcrashcalls = 0;
  // Why the run was lost, the first reason reported; its cause stays None while the run goes on.
  FailReason failreason;
  // Its sentence, for scripts ("" while the run goes on).
  std::string failtext;
  // Timer texts drawn so far, for checking what the player saw.
  int timerdraws = 0;

  static void describe(engine::ClassBuilder<Leveltarget>& c);
  void created() override;
  void first_frame() override;
  void frame() override;
  void gui() override;

  // Called by the front sensor: a counted stop, to test for the level's completion.
  void Checklevelcomplete();
  // Called on every way of losing the run, with why: starts the level-fail sequence once and
  // keeps the first reason.
  void Checkcrash(const FailReason& why);
  // The opening is over and the run neither lost nor being completed.
  bool run_goes_on() const { return starttimer && !isonetime && !completing_; }
  Levelhud& hud() { return hud_; }
  // The delayed call of level 1's lever hint, by the name it is called.
  void Pauseit() { hud_.Pauseit(); }

 private:
  // The highest stop counted so far (`Move.finishcount`), for the run's record.
  int stops_counted_ = 0;
  void read_level_number();
  void draw_timer(engine::Gui& g, float W);
  void start_failure();
  void keep_reason(const FailReason& why);
  engine::Routine waitforcontrol();
  engine::Routine waitforlevelcomplete();
  engine::Routine waitforlevelfail();

  Levelhud hud_{*this};
  bool completing_ = false;
};
