// What the driver asks of the train: the speed lever's position, the brake, a throw of the points
// and a change of the camera view. One piece of state per level run (game/state/level.hpp holds
// it and begins it afresh at each scene start), written directly by every way in: a finger on the
// lever and the brake button (`Drag`), the points lever (`Drag2`) and buttons, keys and the game
// controller (`Keycontrols`), scripts and replays through the flags `Drag.diffvalue`,
// `Drag.Isbrake` and `Drag.Issteambrake`, which point at its fields. It is read where it acts: the
// train's drive (`Move`), the junction (`Triggercheck`), the chase camera. The on-screen knob
// shows the lever; it does not carry it.
// Plain data and the few rules that keep its fields consistent; it knows no object and no screen.
#pragma once

enum class Points { None, Left, Right };

// The controls a hint can teach; each way in counts the uses it makes of them.
enum class Control { Lever, Brake, Points, Count };

struct DriverControls {
  // The lever's travel above its bottom stop, 0 to kTravel, in the viewport units the lever is
  // drawn in (the lever's own drawing holds the stops, Drag::kBottom and Drag::kTop).
  static constexpr float kTravel = 0.2f;

  // Lever position above its bottom stop (`Drag.diffvalue`).
  float lever = 0;
  // The train is braking (`Drag.Isbrake`): the lever at its bottom stop, or the brake button.
  // Off in a scene without a lever, as in a fresh process; a lever starts its run braked.
  bool brake = false;
  // The braking comes from the brake button, the strong brake (`Drag.Issteambrake`).
  bool button_brake = false;
  // False while the level keeps the controls off the screen (the opening shots, the pause menu,
  // the end of the run); keys and the controller then do nothing, as a finger finds nothing.
  bool available = true;
  // A throw asked for and not yet seen by the junction; a camera change likewise.
  Points points = Points::None;
  bool camera = false;
  // How often each control was used in this run, by any way in.
  int uses[static_cast<int>(Control::Count)] = {};

  // A hand takes the lever: the strong brake gives way to the lever's own braking.
  void take_lever();
  // The lever put at `travel` above its bottom stop (clamped); at the bottom the train brakes.
  void set_lever(float travel);
  // A hand moves the lever from where it stands (at the bottom while the train brakes).
  void move_lever(float by);
  // Where the lever stands above its bottom stop, as it is drawn.
  float position() const { return brake ? 0 : lever; }
  // The brake button: the strong brake, and the lever drops to its bottom stop. `lever` keeps the
  // value it had, as the flag always did, but nothing acts on it while the train brakes.
  void press_brake_button();
  void ask_points(Points side);
  // The request of that side, once; none when another side or nothing was asked.
  bool take_points(Points side);
  bool take_camera();
  int used(Control c) const { return uses[static_cast<int>(c)]; }
  void count_use(Control c) { ++uses[static_cast<int>(c)]; }
};
