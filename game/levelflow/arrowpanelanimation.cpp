/*
 * Scrolls one material's texture along a single axis. The offset is worked out anew from the game
 * clock at each step instead of being added up, so an authored offset is overwritten and
 * AnimationSpeed is in texture units per second: 2 s at 1.5 gives 3.
 */
#include "game/levelflow/arrowpanelanimation.hpp"

#include "engine/render/mesh_renderer.hpp"

void ArrowPanelAnimation::describe(engine::ClassBuilder<ArrowPanelAnimation>& c) {
  c.field("AnimationSpeed", &ArrowPanelAnimation::AnimationSpeed)
      .field("ToLeft", &ArrowPanelAnimation::ToLeft)
      .field("backward", &ArrowPanelAnimation::backward)
      .field("front", &ArrowPanelAnimation::front)
      .field("offset", &ArrowPanelAnimation::offset)
      .field("indexValue", &ArrowPanelAnimation::indexValue);
}

void ArrowPanelAnimation::physics_step() {
  auto* renderer = object()->get<engine::MeshRenderer>();
  if (!renderer) return engine::warn_once("ArrowPanelAnimation on \"" + object()->name + "\": no mesh renderer");
  if (indexValue < 0)
    return engine::warn_once("ArrowPanelAnimation on \"" + object()->name + "\": negative indexValue");
  offset = static_cast<float>(engine::clock().game_time()) * AnimationSpeed;
  // The axis that does not scroll is taken from material 0, even when indexValue picks another
  // material.
  const engine::Vec2 first = renderer->material(0).texture_offset;
  engine::Material& m = renderer->material(static_cast<std::size_t>(indexValue));
  // front chooses the vertical axis, where only backward reverses the motion; otherwise it is
  // horizontal and only ToLeft does.
  if (front) {
    if (backward) offset = -offset;
    m.texture_offset = engine::Vec2(first.x, offset);
  } else {
    if (ToLeft) offset = -offset;
    m.texture_offset = engine::Vec2(offset, first.y);
  }
}
