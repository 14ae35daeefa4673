#include "game/driving/traininstantiation.hpp"

#include "game/frontend/menu.hpp"

void Traininstantiation::created() {
  const engine::Vec3 at = object()->position();
  const engine::Quat facing = object()->rotation();
  const std::string chosen = "Trainupgrade/Train" + std::to_string(Menu::Trainnumber);
  // Train numbers outside 1 to 5 are normal when a level is started without the menu: no warning.
  const bool exists = engine::resources().locate(chosen, {".json"}, false).has_value();
  if (exists && engine::instantiate(chosen, at, facing)) return;
  engine::instantiate("Trainupgrade/Train1", at, facing);
}
