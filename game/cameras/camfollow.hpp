// The driving camera, on a level's main camera: it follows the train in one of six views and a
// crash view, draws the camera button (and, in the turnable view, the two arrow buttons) in the
// GUI pass, and reacts to what the train meets through the flags of `Camcheck` (tunnels, the run
// to the finish) and of the train (a stop, a crash). Views: 1 high chase, 2 cab, 3 low chase the
// player can turn, 4 trackside showcase, 5 orbit, 6 the platform view while the train stands at a
// stop. After a crash it circles the wreck and time runs at 0.3 for a second. Everything moves in
// game time, so a paused game holds the camera still; per-frame turns of the original design are
// turns per second here (30° a second, half a degree a frame at 60 frames a second). Moves only
// its own object; writes the camera flags and asks the game's speed for the crash slow motion.
#pragma once
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/screen/gui.hpp"

class camfollow : public engine::Behaviour {
 public:
  // Current view: 1 to 5 the player's, 6 the station view.
  static inline int camview = 0;
  // The player's last view, to return to.
  static inline int previouscam = 0;
  // Height of the camera above the train.
  static inline float height = 6;
  // Orbit angle around the train, in degrees.
  static inline float angle = 0;

  // Degrees a second by which the crash view, the orbit view and the arrow buttons turn.
  static constexpr float kTurnRate = 30;

  // The train's parts it follows, kept once there: the train is made by the level's start a moment
  // after the camera, and the chosen train may lack a part.
  engine::KeptRef Player1 = engine::KeptRef::tagged("Playerbody"), Driver = engine::KeptRef::named("Driverposition"),
                  Camview4 = engine::KeptRef::named("Camview4"), Body = engine::KeptRef::named("Body_Main02");
  engine::ObjectRef Camchange;
  float distance = 10;
  float heightDamping = 2, rotationDamping = 3;
  bool isshown = false;
  engine::GuiStyle myStyle;
  std::string cam = "Camera", Rightrot = "Rightrot", Leftrot = "Leftrot";

  static void describe(engine::ClassBuilder<camfollow>& c);
  void first_frame() override;
  void frame() override;
  void gui() override;

  // The camera button's press: the next of views 1, 2, 3 (3 turned 30° to the side). The keys
  // and the pad press it too, when the button is on the screen.
  void press_camera_button();
  bool camera_button_shown() const;

 private:
  void Cam();
  engine::SceneObject* nearest_stop_view() const;
  void glide_to(const engine::SceneObject* spot, float rate);
  engine::Routine crash_slow_motion();
  // Every platform view of the level, found once on the first frame.
  std::vector<engine::ObjectRef> stop_views_;
};
