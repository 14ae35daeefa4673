/*
 * Holds a Loopmove still from the first frame until the player's train body enters; both steps go
 * through mover(), which looks the component up afresh and returns null after a warning when there
 * is none.
 */
#include "game/driving/traintrigger.hpp"

#include "game/driving/loopmove.hpp"

void traintrigger::describe(engine::ClassBuilder<traintrigger>& c) { c.field("train", &traintrigger::train); }

Loopmove* traintrigger::mover() {
  engine::SceneObject* t = train.get();
  Loopmove* m = t ? t->get<Loopmove>() : nullptr;
  if (!m)
    engine::warn_once(engine::scene_name() + ": traintrigger on \"" + object()->name +
                      "\" has no train with a Loopmove; it starts nothing");
  return m;
}

void traintrigger::first_frame() {
  if (Loopmove* m = mover()) m->set_enabled(false);
}

void traintrigger::trigger_enter(engine::SceneObject& other) {
  if (other.tag != "Playerbody") return;
  // Later entries set the switch again, even on a mover that has switched itself off.
  if (Loopmove* m = mover()) m->set_enabled(true);
}
