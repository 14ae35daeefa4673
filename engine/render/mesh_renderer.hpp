// What a 3D object looks like: a mesh and its materials, one per material index (colour, texture,
// texture offset and tiling, the light it gives off, whether both sides of its faces show), whether
// it is shown and whether it casts a shadow in the sun; each one alive is in live<MeshRenderer>()
// (render_lists.hpp). Plain data that behaviours change (a
// scrolling texture offset, a fading colour) and the renderer reads each frame; the renderer
// owns everything on the GPU and this never touches it. Registers the materials' alpha with core's
// alpha parts (register_mesh_alpha), so that fades reach 3D objects without the screen layer
// knowing them.
#pragma once
#include <limits>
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
  // Light of its own, added to what the scene's light gives it (a lamp, a lit window); the fog
  // dims it less than it dims lit colours, so a lamp in the haze is seen farther than its post.
  Colour emissive{0, 0, 0, 1};
  // Faces seen from behind are drawn too, lit as if they faced the camera (a leaf, a sign board).
  bool two_sided = false;
};

class MeshRenderer : public Component {
 public:
  // "box", "cylinder", "sphere", "plane", or a mesh that another component builds (track).
  std::string mesh = "box";
  bool visible = true;
  // Off for what only takes shadows (the ground): it would fill the whole shadow map for nothing.
  bool casts_shadows = true;
  // Not drawn once the camera is this far from a part (metres): small props that the fog would
  // only half hide are left out there, the cheapest triangles being those never drawn.
  float shown_to = std::numeric_limits<float>::infinity();
  // And drawn only from this distance on (a model's far stand-in).
  float shown_from = 0;
  std::vector<Material> materials{Material{}};

  // More than any mesh has; an index from content beyond it is a fault, not a reason to grow.
  static constexpr std::size_t kMaxMaterials = 32;
  // Material `index`, made to exist (a scene may scroll a second material of a one-material mesh).
  // An index of kMaxMaterials or more warns once, naming the object, and gives a spare material
  // that nothing draws.
  Material& material(std::size_t index);

  // Scene files set the first material directly ("colour", "texture", "tiling", "offset",
  // "emissive", "two_sided") and further ones as lists ("colours", "textures", "emissives"); the
  // field registry has no lists of flags, so only the first material is made two-sided there
  // (a model's materials say it for themselves).
  static void describe(ClassBuilder<MeshRenderer>& c);

 private:
  Colour colour_field_{1, 1, 1, 1};
  Colour emissive_field_{0, 0, 0, 1};
  bool two_sided_field_ = false;
  std::vector<Colour> colours_field_, emissives_field_;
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
