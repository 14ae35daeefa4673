// The train's camera sensor: a trigger collider that travels with the train and turns the volumes
// beside the line into camera changes, by their tags: "Camtrigger" shows a showcase view (4, the
// trackside spot, for 4 s or 5, the orbit, for 5 s, drawn at random) and then the view before it;
// "Subwayenter" and "Subwayexit" mark a tunnel; "Nearfinish" the run-in to the target stop.
// Writes the camera flags; moves nothing.
#pragma once
#include "engine/core/engine.hpp"

class Camcheck : public engine::Behaviour {
 public:
  // The train is in a tunnel section.
  static inline bool issubway = false;
  // The train passed a near-finish volume.
  static inline bool isnearfinish = false;

  // The view to return to after a showcase view.
  int camvalue = 0;

  void first_frame() override;
  void trigger_enter(engine::SceneObject& other) override;

 private:
  engine::Routine showcase(int view);
};
