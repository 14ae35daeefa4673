/*
 * Waits for the first counted stop by polling Move::finishcount, then queues the whole crane swing
 * in a single frame, with islifted barring a second start.
 */
#include "game/driving/goods.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/tweens.hpp"
#include "game/driving/move.hpp"

void Goods::describe(engine::ClassBuilder<Goods>& c) {
  c.field("ymax", &Goods::ymax)
      .field("xmax", &Goods::xmax)
      .field("finalypos", &Goods::finalypos)
      .field("ymin", &Goods::ymin)
      .field("islifted", &Goods::islifted);
}

void Goods::show(bool on) {
  // Only renderers are switched, so the hidden object stays active and frame() keeps polling.
  if (auto* r = object()->get<engine::MeshRenderer>()) r->visible = on;
  if (engine::SceneObject* twin = object()->child(object()->name))
    if (auto* r = twin->get<engine::MeshRenderer>()) r->visible = on;
}

void Goods::first_frame() {
  ymin = object()->position().y;
  show(false);
}

void Goods::frame() {
  if (Move::finishcount != 1 || islifted) return;
  // Leaving the parent first keeps its later movement from carrying the goods along.
  object()->set_parent(nullptr, true);
  show(true);
  islifted = true;
  using engine::Axis, engine::Ease;
  engine::SceneObject* o = object();
  // Duration and delay add up, so the five moves end 1, 2, 3, 3.5 and 5.5 s after this frame.
  engine::move_to(o, Axis::Y, ymax, 0.5f, 0.5f, Ease::ExpoOut);
  engine::move_to(o, Axis::Y, ymin, 1, 1, Ease::ExpoOut);
  engine::move_to(o, Axis::X, xmax, 1.5f, 1.5f, Ease::ExpoOut);
  engine::move_to(o, Axis::Y, finalypos, 1.5f, 2, Ease::ExpoOut);
  engine::move_to(o, Axis::Y, ymin, 1.5f, 4, Ease::ExpoOut);
}
