// The menu scene's camera: it moves between vantage points of the shown train by the page on the
// screen: the showroom's view ("camview5") while the showroom is shown, the view from above
// ("camviewtop") while the level select page is, and otherwise the opening view ("Intro", looking
// at "Body_Main01") and, from 6 s on, a new one of "camview2" to "camview4" every 7 s. It closes
// on each at a rate per second of game time. Moves only its own object.
#pragma once
#include "engine/core/engine.hpp"

class Menucam : public engine::Behaviour {
 public:
  // The shown train: the showroom switches trains, and any of them stands where the first does.
  engine::KeptRef Player1 = engine::KeptRef::tagged("Playerbody");
  // 0 none, 1 the opening view, 2 to 4 the wandering vantage points.
  int camview = 0;
  // The approach rate over the level select page.
  float speed = 0.5f;

  static void describe(engine::ClassBuilder<Menucam>& c);
  void first_frame() override;
  void frame() override;
  void changecam();

 private:
  void approach(engine::KeptRef& target, float rate, const engine::SceneObject* look);
  // The vantage points and the opening view's mark, kept once found.
  engine::KeptRef views_[3] = {engine::KeptRef::named("camview2"), engine::KeptRef::named("camview3"),
                               engine::KeptRef::named("camview4")};
  engine::KeptRef showroom_view_ = engine::KeptRef::named("camview5");
  engine::KeptRef top_view_ = engine::KeptRef::named("camviewtop");
  engine::KeptRef intro_view_ = engine::KeptRef::named("Intro");
  engine::KeptRef intro_look_ = engine::KeptRef::named("Body_Main01");
};

// Spins its own rigid body with a steady torque about the body's own x axis (a show wheel of the
// menu scene) once a frame has passed, keeps the screen awake and sets the collision rules the
// driving scenes use (layer 0 ignores layer 8, layer 8 meets itself).
class Menumove : public engine::Behaviour {
 public:
  bool isstart = false;

  void first_frame() override;
  void frame() override;

 private:
  engine::Routine start_next_frame();
};
