// The referee of one level run: it reads the level number from the scene name, hides the driving
// controls for the opening three seconds, counts the time limit down and draws the timer, and
// decides the outcome (completion at the target stop, failure on every way of losing the run).
// The same object runs the level's driving HUD: the pause button and menu, the sizing of the
// pop-ups, their touches, and the tutorial hints of levels 1 to 3.
// It owns the level-flow flags and the outcome keys "isLevelCompleted" / "isLevelFailed" (the
// fail screen writes the second); it writes `crashcheck.iscrashed` on a time-out and
// `Drag.Isbrake` at completion, and moves the HUD's control groups, pause menu and hints. It
// never touches the train's bodies. The fail screen is reached only through levelfail_switch.cpp.
// Its plain data outlives its scene through `mee`: the result scene reads the score, the
// finishing time and the time limit after the level is gone.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine.hpp"
#include "engine/screen/gui.hpp"

class Leveltarget : public engine::Behaviour {
 public:
  // The level was completed (set just before the result scene loads).
  static inline bool islevelcomplete = false;
  // The pause menu is open.
  static inline bool ispaused = false;
  // Number of the level being played, from the scene name.
  static inline int currentlevel = 0;
  static inline std::shared_ptr<Leveltarget> mee;
  // A level scene's number: what follows the fifth letter of its name ("Level7", "LEVEL7"), none
  // when that is not a whole number.
  static std::optional<int> level_number(const std::string& scene);

  // Authored in the level scene.
  int count = 0;  // the stop (1 to 3) that completes the level
  engine::ObjectRef pausesetup, levelcompletepopup;
  int Timeseconds = 0;
  int Levelscore = 0;
  engine::Colour Timercolor{1, 1, 1, 1};

  // Resource names, empty when the content lacks them.
  std::string pause, Timerbg, myFont;
  bool isonetime = false;  // the failure routine has been started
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
  // Timer texts drawn so far, for checking what the player saw.
  int timerdraws = 0;


  static void describe(engine::ClassBuilder<Leveltarget>& c);
  void created() override;
  void first_frame() override;
  void frame() override;
  void gui() override;

  // Called by the front sensor: a counted stop, to test for the level's completion.
  void Checklevelcomplete();
  // Called on every way of losing the run: starts the level-fail sequence once.
  void Checkcrash();
  void hide();
  void unhide();
  // The presses of the pause menu, the completion pop-up and the hints; `press` in screen pixels
  // from the bottom left.
  void clickcontrol(engine::Vec2 press);
  // Level 1: the lever hint comes on and time slows to a tenth.
  void Pauseit();
  // What a press on the pause button does, for the keys and controllers that cannot reach the
  // button the GUI pass draws.
  void press_pause_button();

 private:
  // The highest stop counted so far (`Move.finishcount`), for the run's record.
  int stops_counted_ = 0;
  void read_level_number();
  void find_hud();
  void draw_timer(engine::Gui& g, float W);
  void pause_button(engine::Gui& g, float W);
  void open_pause_menu();
  void close_pause_menu();
  void size_popups();
  void opening_hint();
  void dismiss_hint(const char* name, bool move_away, const char* finger);
  void start_failure();
  engine::Routine waitforcontrol();
  engine::Routine waitforlevelcomplete();
  engine::Routine waitforlevelfail();
  engine::Routine waitforpause(int opening);
  engine::Routine fistlevel_when_ready();

  engine::ObjectRef controls_, controllersetup_, controller_;
  // The points knob's picture while it is hidden.
  std::string controller_texture_;
  // Bumped by every opening and closing of the pause menu: a freeze still pending from an
  // opening that was closed since must not stop the game.
  int pause_opening_ = 0;
  bool completing_ = false;
};
