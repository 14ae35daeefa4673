/*
 * Starts a fade and a timed scene change together; call_later finds the change by the name
 * describe gives it.
 */
#include "game/frontend/premenu.hpp"

#include "engine/screen/tweens.hpp"

void Premenu::describe(engine::ClassBuilder<Premenu>& c) { c.method("Gotomenu", &Premenu::Gotomenu); }

void Premenu::first_frame() {
  call_later("Gotomenu", 3);
  engine::fade_to(engine::find("Plane"), 1, 1, 0.5f, engine::Ease::QuadOut);
}

void Premenu::Gotomenu() { engine::load_scene("Menu"); }
