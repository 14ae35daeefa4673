// The showroom's train display, on the object whose direct children are the five train models:
// `changeengine` shows only the model of `Menu.Trainnumber` and, in the menu scene, the lock
// display that the menu's buttons go by: "Select" shows "Unlock" only while the train is owned,
// "Upgradebuy" has a texture only while it is for sale, "Status" shows "Available" for an owned
// one, and the details and name pictures follow the train. Reads ownership from the store and
// writes nothing to it.
#pragma once
#include "engine/core/engine.hpp"

class Trainenginechange : public engine::Behaviour {
 public:
  // The details and name pictures, found when it is created.
  engine::ObjectRef Traindetails, Trainname;

  void created() override;
  void first_frame() override;
  void changeengine();

 private:
  void checktrainlocks();
};
