// The start marker of a level: when it is created it creates the train chosen in the menu from
// its template ("Trainupgrade/Train" + number) at its own position and rotation, and train 1
// when that template is missing or broken.
#pragma once
#include "engine/core/engine.hpp"

class Traininstantiation : public engine::Behaviour {
 public:
  // The train a level started now gets: the menu's choice when its template exists, else 1.
  static int chosen_train();
  void created() override;
};
