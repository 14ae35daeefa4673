#include "game/driving/traininstantiation.hpp"

#include "game/frontend/menu.hpp"

int Traininstantiation::chosen_train() {
  // Train numbers outside 1 to 5 are normal when a level is started without the menu: no warning.
  const std::string chosen = "Trainupgrade/Train" + std::to_string(Menu::Trainnumber);
  return engine::resources().locate(chosen, {".json"}, false).has_value() ? Menu::Trainnumber : 1;
}

void Traininstantiation::created() {
  const engine::Vec3 at = object()->position();
  const engine::Quat facing = object()->rotation();
  const int train = chosen_train();
  if (engine::instantiate("Trainupgrade/Train" + std::to_string(train), at, facing) || train == 1) return;
  engine::instantiate("Trainupgrade/Train1", at, facing);
}
