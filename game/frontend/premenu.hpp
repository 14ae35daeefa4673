// The splash scene "Premenu": fades its logo, the scene object "Plane", in and loads the menu
// scene "Menu" 3 s after its first frame. Touches no object but "Plane", and no flag or key.
#pragma once
#include "engine/core/engine.hpp"

class Premenu : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<Premenu>& c);
  void first_frame() override;
  void Gotomenu();
};
