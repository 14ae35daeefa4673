/*
 * Carries a mesh's look from the scene file to the materials that are drawn. Authored values land
 * in private fields, `ready` copies them once into `materials`, and the object then joins the live
 * list. `material` is the growing, bounded way into that vector, and the alpha part at the end
 * lets fades reach it without naming this class.
 */
#include "engine/render/mesh_renderer.hpp"

#include "engine/core/log.hpp"
#include "engine/core/object_alpha.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/render_lists.hpp"

namespace engine {

Material& MeshRenderer::material(std::size_t index) {
  if (index >= kMaxMaterials) {
    const std::string name = object() ? "\"" + object()->name + "\"" : "an object no longer in the scene";
    warn_once("mesh renderer of " + name + ": material " + std::to_string(index) + " is beyond the last (" +
              std::to_string(kMaxMaterials - 1) + ")");
    // Reset on each refusal, so that values written through an earlier bad index do not show up in
    // the next one.
    spare_ = Material{};
    return spare_;
  }
  // Growing may move the vector, so a reference from an earlier call must not be kept across a
  // call with a higher index.
  if (materials.size() <= index) materials.resize(index + 1);
  return materials[index];
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  // `mesh` to `shown_from` bind to the members in use; the rest bind to the `_field_` copies,
  // which have no effect once `ready` has run.
  c.field("mesh", &MeshRenderer::mesh)
      .field("visible", &MeshRenderer::visible)
      .field("casts_shadows", &MeshRenderer::casts_shadows)
      .field("shown_to", &MeshRenderer::shown_to)
      .field("shown_from", &MeshRenderer::shown_from)
      .field("colour", &MeshRenderer::colour_field_)
      .field("texture", &MeshRenderer::texture_field_)
      .field("tiling", &MeshRenderer::tiling_field_)
      .field("offset", &MeshRenderer::offset_field_)
      .field("colours", &MeshRenderer::colours_field_)
      .field("textures", &MeshRenderer::textures_field_)
      .field("emissive", &MeshRenderer::emissive_field_)
      .field("two_sided", &MeshRenderer::two_sided_field_)
      .field("emissives", &MeshRenderer::emissives_field_);
}

void MeshRenderer::ready() {
  // The authored values become the materials once; from then on behaviours change the materials.
  Material& first = material(0);
  // `first` is used up before the loops below, whose calls to `material` may reallocate and leave
  // it dangling.
  first.colour = colour_field_;
  first.texture = texture_field_;
  first.texture_tiling = tiling_field_;
  first.texture_offset = offset_field_;
  first.emissive = emissive_field_;
  first.two_sided = two_sided_field_;
  // List entry 0 is material 1, since material 0 has its own fields. Lists may differ in length:
  // two colours and one texture make materials 1 and 2, the second untextured.
  for (std::size_t i = 0; i < colours_field_.size(); ++i) material(i + 1).colour = colours_field_[i];
  for (std::size_t i = 0; i < textures_field_.size(); ++i) material(i + 1).texture = textures_field_[i];
  for (std::size_t i = 0; i < emissives_field_.size(); ++i) material(i + 1).emissive = emissives_field_[i];
  join_live(this);
}

void MeshRenderer::detached() { leave_live(this); }

void register_mesh_alpha() {
  add_alpha_part("MeshRenderer", {[](const SceneObject& o) -> std::optional<float> {
                                    auto* m = o.get<MeshRenderer>();
                                    if (!m || m->materials.empty()) return std::nullopt;
                                    return m->materials[0].colour.a;
                                  },
                                  [](SceneObject& o, float a) {
                                    auto* m = o.get<MeshRenderer>();
                                    if (!m) return false;
                                    // One value overwrites them all, so differences are lost:
                                    // alphas of 1 and 0.5 both become 0.25 when 0.25 is written.
                                    for (auto& mat : m->materials) mat.colour.a = a;
                                    return true;
                                  }});
}

}  // namespace engine
