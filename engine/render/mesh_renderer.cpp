#include "engine/render/mesh_renderer.hpp"

namespace engine {

Material& MeshRenderer::material(std::size_t index) {
  if (materials.size() <= index) materials.resize(index + 1);
  return materials[index];
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.field("mesh", &MeshRenderer::mesh)
      .field("visible", &MeshRenderer::visible)
      .field("colour", &MeshRenderer::colour_field_)
      .field("texture", &MeshRenderer::texture_field_)
      .field("tiling", &MeshRenderer::tiling_field_)
      .field("offset", &MeshRenderer::offset_field_)
      .field("colours", &MeshRenderer::colours_field_)
      .field("textures", &MeshRenderer::textures_field_);
}

void MeshRenderer::ready() {
  // The authored values become the materials once; from then on behaviours change the materials.
  Material& first = material(0);
  first.colour = colour_field_;
  first.texture = texture_field_;
  first.texture_tiling = tiling_field_;
  first.texture_offset = offset_field_;
  for (std::size_t i = 0; i < colours_field_.size(); ++i) material(i + 1).colour = colours_field_[i];
  for (std::size_t i = 0; i < textures_field_.size(); ++i) material(i + 1).texture = textures_field_[i];
}

}  // namespace engine
