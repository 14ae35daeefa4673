// What a 3D object looks like: a mesh and its materials, one per material index (colour, texture,
// texture offset and tiling), and whether it is shown; each one alive is in live<MeshRenderer>()
// (render_lists.hpp). Plain data that behaviours change (a
// scrolling texture offset, a fading colour) and the renderer reads each frame; the renderer
// owns everything on the GPU and this never touches it. Registers the materials' alpha with core's
// alpha parts (register_mesh_alpha), so that fades reach 3D objects without the screen layer
// knowing them.
#pragma once
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

struct Material {
  Colour colour{1, 1, 1, 1};
  ResourceRef texture;  // a PNG under content/resources; none: plain colour
  Vec2 texture_offset{0, 0};
  Vec2 texture_tiling{1, 1};
};

class MeshRenderer : public Component {
 public:
  // "box", "cylinder", "sphere", "plane", or a mesh that another component builds (track).
  std::string mesh = "box";
  bool visible = true;
  std::vector<Material> materials{Material{}};

  // More than any mesh has; an index from content beyond it is a fault, not a reason to grow.
  static constexpr std::size_t kMaxMaterials = 32;
  // Material `index`, made to exist (a scene may scroll a second material of a one-material mesh).
  // An index of kMaxMaterials or more warns once, naming the object, and gives a spare material
  // that nothing draws.
  Material& material(std::size_t index);

  // Scene files set the first material directly ("colour", "texture", "tiling", "offset") and
  // further ones as lists ("colours", "textures").
  static void describe(ClassBuilder<MeshRenderer>& c);

 private:
  Colour colour_field_{1, 1, 1, 1};
  std::vector<Colour> colours_field_;
  std::vector<ResourceRef> textures_field_;
  ResourceRef texture_field_;
  Vec2 tiling_field_{1, 1}, offset_field_{0, 0};
  Material spare_;
  void ready() override;
  void detached() override;
};

// Adds the mesh renderer's materials to the alpha parts: read from the first material, written to
// every one.
void register_mesh_alpha();

}  // namespace engine
