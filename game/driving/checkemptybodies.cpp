/*
 * Swaps wagon looks as stops are counted. Createempty takes its wagon from Move::finishcount, so
 * the count must already include the stop when it is called through Mee.
 */
#include "game/driving/checkemptybodies.hpp"

#include "game/driving/move.hpp"

void Checkemptybodies::describe(engine::ClassBuilder<Checkemptybodies>& c) {
  c.field("Bogies", &Checkemptybodies::Bogies)
      .field("Emptybogies", &Checkemptybodies::Emptybogies)
      .method("Createempty", &Checkemptybodies::Createempty);
}

void Checkemptybodies::first_frame() {
  Mee = self<Checkemptybodies>();
  for (const engine::ObjectRef& empty : Emptybogies)
    if (engine::SceneObject* o = empty.get()) o->set_active(false);
}

void Checkemptybodies::Createempty() {
  const int n = Move::finishcount;
  if (n < 1 || n > 3) return;
  // Stop 2 uses index 1 in both lists, and each list is checked against its own length.
  const auto i = static_cast<std::size_t>(n - 1);
  engine::SceneObject* loaded = i < Bogies.size() ? Bogies[i].get() : nullptr;
  engine::SceneObject* empty = i < Emptybogies.size() ? Emptybogies[i].get() : nullptr;
  // Both looks must exist before either is switched, or the wagon would vanish or show twice.
  if (!loaded || !empty) {
    // A short train at a level with more stops: the stop still counts, there is just no wagon to empty.
    engine::warn_once(engine::scene_name() + ": Checkemptybodies on \"" + object()->name + "\" has no wagon for stop " +
                      std::to_string(n) + " (" + std::to_string(Bogies.size()) + " loaded, " +
                      std::to_string(Emptybogies.size()) + " empty); nothing is swapped");
    return;
  }
  loaded->set_active(false);
  empty->set_active(true);
}
