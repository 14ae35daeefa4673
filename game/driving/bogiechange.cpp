/*
 * Compares each listed wagon's name with one built from Menu::Trainnumber, on the first frame and
 * on each later call of Changebogies.
 */
#include "game/driving/bogiechange.hpp"

#include "game/frontend/menu.hpp"

void Bogiechange::describe(engine::ClassBuilder<Bogiechange>& c) {
  c.field("Bogies", &Bogiechange::Bogies).method("Changebogies", &Bogiechange::Changebogies);
}

void Bogiechange::first_frame() {
  mee = self<Bogiechange>();
  Changebogies();
}

void Bogiechange::Changebogies() {
  // For train 2, "Bogie2" is shown and "Bogie1" hidden.
  const std::string mine = "Bogie" + std::to_string(Menu::Trainnumber);
  for (const engine::ObjectRef& wagon : Bogies)
    if (engine::SceneObject* o = wagon.get()) o->set_active(o->name == mine);
}
