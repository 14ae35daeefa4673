// The level's driving HUD, a part of the referee (leveltarget.hpp) that runs it: the driving
// controls on and off the screen, the pause button and menu, the sizing of the level's pop-ups,
// their touches, and the tutorial hints of levels 1 to 3. A hint goes when it is touched, when
// the control it teaches is used by any way in (a finger, a key, the controller), or when its
// picture has left the screen; its slow-down goes with it (game_speed.hpp). Level 1's brake hint
// comes at the train's braking point for the first stop (stop_advice.hpp).
// Owns `Leveltarget.ispaused` (the flag keeps the referee's name) and the pause menu's and the
// hints' objects; asks the game's speed for the pause and the hints, and never decides the
// outcome of the run. Its routines and delayed calls run on the referee's behaviour.
#pragma once
#include <string>

#include "engine/core/engine.hpp"
#include "engine/screen/gui.hpp"
#include "game/driving/driver_controls.hpp"
#include "game/levelflow/stop_advice.hpp"

class Leveltarget;

class Levelhud {
 public:
  // The pause menu is open.
  static inline bool ispaused = false;

  explicit Levelhud(Leveltarget& referee) : referee_(referee) {}

  // On the referee's first frame: finds the controls and the pop-ups and sizes them.
  void first_frame();
  // After the referee's countdown: the touches of this frame, and the hints' watch.
  void frame();
  // After the timer, in the GUI pass.
  void gui();

  // The driving controls off the screen, or back on it; keys and the controller follow.
  void hide();
  void unhide();
  // The presses of the pause menu, the completion pop-up and the hints; `press` in screen pixels
  // from the bottom left.
  void clickcontrol(engine::Vec2 press);
  // What a press on the pause button does, for the keys and controllers that cannot reach the
  // button the GUI pass draws.
  void press_pause_button();
  // The pause key: the pause button, or the open menu's close button.
  void press_pause_key();
  // Level 1: the lever hint comes on and time slows to a tenth.
  void Pauseit();
  // Level 1's opening: the lever hint fades in and out, its finger taps.
  void opening_hint();

 private:
  void find_controls();
  // The points controls' part: the advice for the junction ahead (on the HUD and in the junction
  // hint's picture), which way the points are set (the lit button) and the message about a throw
  // asked for in vain. Levels without a junction keep the points controls off the screen.
  void show_points();
  void size_popups();
  void pause_button(engine::Gui& g, float W);
  void open_pause_menu();
  void close_pause_menu();
  void dismiss_hint(const char* name, bool move_away, const char* finger);
  void watch_hints();
  // Stops the game once the open pause menu has been in for kFreezeAfter of the frames' time.
  void watch_freeze();
  void watch_brake_point();
  engine::Routine stop_for_brake_hint();
  engine::Routine fistlevel_when_ready();

  Leveltarget& referee_;
  // Resource names, empty when the content lacks them.
  std::string pause_;
  engine::GuiStyle style_;
  engine::ObjectRef controls_, controllersetup_, controller_;
  // The points knob's picture while it is hidden.
  std::string controller_texture_;
  // The open pause menu's time on the frames' own clock until it stops the game; below 0 once it
  // has, or while no menu is open. On that clock, not the game's: a menu opened over a hint that
  // holds the game slowed or stopped comes in and freezes as one opened over a running game.
  float freeze_in_ = -1;
  // Each hint's control uses when it came up, to see a use since; and each control's uses as the
  // last frame's watch saw them. A hint comes up after that watch (a delayed call) or before this
  // frame's uses (a volume met in the physics steps), so a use in the frame it is first seen
  // counts as its answer.
  int uses_at_hint_[4] = {-1, -1, -1, -1};
  // The hints' pictures, found once.
  engine::ObjectRef hint_objects_[4];
  int last_uses_[static_cast<int>(Control::Count)] = {};
  // Level 1's brake tutorial: the level's "Braketrigger", which goes as the hint comes, and the
  // train and first stop as the braking point's check reads them.
  engine::ObjectRef brake_tutorial_;
  stop_advice::Watch brake_watch_;
  // The level has a junction (a volume tagged for one), so it shows the points controls.
  bool has_junctions_ = true;
  engine::ObjectRef left_button_, right_button_, advice_, message_;
};
