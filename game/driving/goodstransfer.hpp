// The cargo handling of a level: after each counted stop of a goods train it has the train swap
// that stop's wagon for its empty version (through `Checkemptybodies.Mee`) and places a loaded
// wagon, made from "Bogies/Bogie" + train number, at the station's transfer point
// "Goodstransfer" + stop number. Passenger trains (1 and 4) switch the object off on its first
// frame, and it then does nothing. Owns only the wagons it places; it never moves the train.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Goodstransfer : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Goodstransfer> mee;

  void first_frame() override;
  // Handles the counted stop in `Move.finishcount`; called by the level flow after each check.
  void Moveposition();
  // Places a loaded wagon at transfer point `Number` (1 to 3).
  void Createbogie(int Number);

 private:
  bool reported_no_points_ = false;
};
