/*
 * Sets the ground's texture and tiling afresh every frame from Menu::inlevel, so a page change
 * needs no call to this class.
 */
#include "game/driving/changeground.hpp"

#include "engine/render/mesh_renderer.hpp"
#include "game/frontend/menu.hpp"

void changeground::frame() {
  auto* r = object()->get<engine::MeshRenderer>();
  if (!r) return;
  engine::Material& m = r->material(0);
  if (Menu::inlevel) {
    m.texture.path = "Levelspage";
    m.texture_tiling = engine::Vec2(5, 5);
  } else {
    m.texture.path = "Grass";
    m.texture_tiling = engine::Vec2(50, 50);
  }
}
