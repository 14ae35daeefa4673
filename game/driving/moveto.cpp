/*
 * Walks a passenger straight ahead while the last counted stop is its own, then hides it. The tag
 * fixes the stop on the first frame; from then on `frame` compares it with `Move::finishcount`,
 * and the first match also starts the single `wait` that ends the walk.
 */
#include "game/driving/moveto.hpp"

#include "engine/core/clips.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"

namespace {
constexpr float kWalkSpeed = 1.5f;
constexpr float kClipSpeed = 0.75f;

bool is_passenger_tag(const std::string& tag) {
  return tag == "character1" || tag == "character2" || tag == "character3";
}
}  // namespace

void moveto::describe(engine::ClassBuilder<moveto>& c) { c.field("destroytime", &moveto::destroytime); }

void moveto::first_frame() {
  engine::SceneObject* self = object();
  // The tag's digit is the stop: "character2" gives 2, so this passenger sets off when the second
  // stop is confirmed.
  for (int n = 1; n <= 3; ++n)
    if (self->tag == "character" + std::to_string(n)) stop_ = n;
  incha_ = self->name == "Incha";
  if (incha_) face_ = engine::ObjectRef(self->child("default"));
  if (Menu::Trainnumber != 1 && Menu::Trainnumber != 4) self->set_active(false);
}

void moveto::frame() {
  engine::SceneObject* self = object();
  // The count is 0 until a stop is confirmed; the first test keeps even an object whose `stop_` is
  // 0 standing until then.
  if (Move::finishcount < 1 || Move::finishcount != stop_) return;
  if (auto* clips = self->get<engine::ClipPlayer>()) {
    clips->speed = kClipSpeed;
    clips->play("Z_SUIT2", true);
  }
  // Scaled by frame time, so the pace is 1.5 units a second at any frame rate: 0.03 in a 0.02 s
  // frame.
  self->set_position(self->position() + self->forward() * (kWalkSpeed * engine::frame_time()));
  // The first wait started is the first to end, and it hides the passenger; one is enough.
  if (!waiting_) {
    waiting_ = true;
    start_routine(wait());
  }
  if (Move::finishcount == 2 && incha_)
    if (engine::SceneObject* face = face_.get())
      if (auto* r = face->get<engine::MeshRenderer>()) r->visible = true;
}

engine::Routine moveto::wait() {
  co_await engine::wait_seconds(destroytime);
  if (is_passenger_tag(object()->tag)) object()->set_active(false);
}
