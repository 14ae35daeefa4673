/*
 * A repeating call cuts the object from mark to mark while the frame step keeps it aimed at the
 * train.
 */
#include "game/cameras/intro.hpp"

#include <string>

#include "game/cameras/camfollow.hpp"

void Intro::describe(engine::ClassBuilder<Intro>& c) { c.method("Changecam", &Intro::Changecam); }

void Intro::view_from(const char* point) {
  const engine::SceneObject* at = engine::find(point);
  if (!at) {
    engine::warn_once("scene \"" + engine::scene_name() + "\": Intro finds no \"" + point + "\"");
    return;
  }
  object()->set_position(at->position());
  if (const engine::SceneObject* train = train_.get()) object()->look_at(train->position());
}

void Intro::first_frame() {
  view_from("Campoint1");
  call_repeating("Changecam", 1, 1);
}

void Intro::frame() {
  if (const engine::SceneObject* train = train_.get()) object()->look_at(train->shown_position());
}

void Intro::Changecam() {
  // Calls come at 1, 2, 3 and 4 s: the first makes i 1 and repeats Campoint1, the next two show
  // Campoint2 and Campoint3, and the fourth hands over.
  ++i;
  if (i <= 3) {
    view_from(("Campoint" + std::to_string(i)).c_str());
  } else if (i == 4) {
    if (auto* follow = object()->get<camfollow>()) follow->set_enabled(true);
    set_enabled(false);
    cancel_calls("Changecam");
  }
}
