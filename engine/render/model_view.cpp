/*
 * Turns a .glb resource into registered meshes, images and motion clips, then into a tree of scene
 * objects. `find_model` resolves a path to a file, reads it at its first request, registers what
 * it holds and remembers the outcome under the file's name. When a component comes to life,
 * `ready` calls it and hands the model with that name to `build`, which makes one object per node.
 * The renderers made there refer to meshes and images by name alone, so both sides must form the
 * names with the same helpers and the same key.
 */
#include "engine/render/model_view.hpp"

#include <map>

#include "engine/core/clips.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {

namespace {

// The outcome of reading one file. A failure is kept too, with a null model and the reason, so a
// broken file is not read again for the next object that asks for it.
struct Cached {
  std::shared_ptr<const Model> model;
  std::string error;
};

std::map<std::string, Cached>& models() {
  static std::map<std::string, Cached> m;
  return m;
}

// For example, mesh 2 of a.glb is "model:a.glb#mesh2". `register_parts` and `build` must agree on
// these names, or a renderer finds no mesh.
std::string mesh_name(const std::string& file, std::size_t mesh) { return "model:" + file + "#mesh" + std::to_string(mesh); }
std::string image_name(const std::string& file, int image) { return "model:" + file + "#image" + std::to_string(image); }

// The model's meshes and images, registered under names of the file they came from.
void register_parts(const std::string& file, const Model& model) {
  for (std::size_t i = 0; i < model.images.size(); ++i)
    register_image(image_name(file, static_cast<int>(i)), std::make_shared<const Image>(model.images[i]));
  for (std::size_t m = 0; m < model.meshes.size(); ++m) {
    auto data = std::make_shared<MeshData>();
    // Counts the primitives of this mesh; it is not the file's material number. `build` fills the
    // renderer's material k from primitive k, which is what makes the two match.
    std::uint32_t material = 0;
    for (const ModelPrimitive& p : model.meshes[m].primitives) {
      // Each primitive's indices count from its own first vertex, but all primitives share one
      // vertex array. After a first primitive of 24 vertices, index 3 of the second becomes 27.
      const auto base = static_cast<std::uint32_t>(data->vertices.size());
      for (std::size_t v = 0; v < p.positions.size(); ++v) {
        MeshVertex vertex;
        vertex.position = p.positions[v];
        // Missing normals point up and missing texture coordinates are 0. Arrays that are present
        // must be as long as the positions, since they are read with the same index.
        vertex.normal = p.normals.empty() ? Vec3(0, 1, 0) : p.normals[v];
        vertex.uv = p.uvs.empty() ? Vec2(0) : p.uvs[v];
        if (!p.colours.empty()) vertex.colour = p.colours[v];
        data->vertices.push_back(vertex);
      }
      MeshData::Submesh part;
      // Taken before this primitive's indices are appended, so it marks where they begin.
      part.first = static_cast<std::uint32_t>(data->indices.size());
      part.count = static_cast<std::uint32_t>(p.indices.size());
      part.material = material++;
      for (std::uint32_t i : p.indices) data->indices.push_back(base + i);
      data->submeshes.push_back(part);
    }
    register_mesh(mesh_name(file, m), std::move(data));
  }
}

// A node's place below the model's object, as a clip track names it ("Engine/Wheel").
std::string node_path(const Model& model, int node) {
  std::string path = model.nodes[node].name;
  for (int p = model.nodes[node].parent; p >= 0; p = model.nodes[p].parent) path = model.nodes[p].name + "/" + path;
  return path;
}

// The model's clips as the clip player's: rotations become Euler degrees, and a stepped key is
// held until just before the next one, since the player blends every pair of keys.
void register_clips(const std::string& path, const Model& model) {
  constexpr float kHold = 1e-4f;
  for (const ModelClip& c : model.clips) {
    auto clip = std::make_shared<MotionClip>();
    clip->name = c.name;
    clip->length = c.length;
    for (const ModelChannel& ch : c.channels) {
      ClipTrack track;
      track.object = node_path(model, ch.node);
      track.property = ch.property == ModelChannel::Property::Translation ? ClipProperty::position
                       : ch.property == ModelChannel::Property::Rotation  ? ClipProperty::rotation
                                                                           : ClipProperty::scale;
      for (std::size_t k = 0; k < ch.times.size(); ++k) {
        const glm::vec4& v = ch.values[k];
        // The channel holds a quaternion as x, y, z, w, while Quat's constructor takes w first. It
        // is normalised because the conversion to angles expects a unit quaternion.
        const Vec3 value = ch.property == ModelChannel::Property::Rotation
                               ? glm::degrees(glm::eulerAngles(glm::normalize(Quat(v.w, v.x, v.y, v.z))))
                               : Vec3(v);
        // Stepped keys A at 0 s and B at 1 s become A at 0, A at 0.9999 and B at 1. Where two keys
        // are closer than the hold time no extra key is made, as it would land at or before the
        // previous one.
        if (ch.step && k > 0 && ch.times[k] - kHold > ch.times[k - 1])
          track.keys.push_back({ch.times[k] - kHold, track.keys.back().value});
        track.keys.push_back({ch.times[k], value});
      }
      clip->tracks.push_back(std::move(track));
    }
    register_motion_clip(path + "/" + c.name, std::move(clip));
  }
}

}  // namespace

// A path that cannot be located is not remembered, so a later call looks again; a file that was
// located but failed to read is. `found` is set as soon as the file is located, even if reading it
// then fails.
std::shared_ptr<const Model> find_model(const std::string& path, std::string& error, std::string* found) {
  std::string refusal;
  auto file = resources().locate(path, {".glb"}, true, &refusal);
  if (!file) {
    error = refusal.empty() ? "no model \"" + path + "\"" : refusal;
    return nullptr;
  }
  const std::string key = file->string();
  if (found) *found = key;
  if (auto it = models().find(key); it != models().end()) {
    error = it->second.error;
    return it->second.model;
  }
  Cached c;
  if (auto m = read_model(*file, c.error)) {
    c.model = std::make_shared<const Model>(std::move(*m));
    register_parts(key, *c.model);
    register_clips(path, *c.model);
  } else {
    c.error = key + ": " + c.error;
  }
  error = c.error;
  models()[key] = c;
  return c.model;
}

void ModelView::describe(ClassBuilder<ModelView>& c) {
  c.field("model", &ModelView::model)
      .field("shown_to", &ModelView::shown_to)
      .field("far_model", &ModelView::far_model)
      .field("far_from", &ModelView::far_from);
}

void ModelView::ready() {
  if (model.path.empty() || !object()) return;
  std::string error;
  std::string key;
  loaded_ = find_model(model.path, error, &key);
  if (!loaded_) {
    warn_once("model for \"" + object()->name + "\": " + error);
    return;
  }
  const bool stand_in = !far_model.path.empty() && far_from < shown_to;
  build(*loaded_, key, object(), 0, stand_in ? far_from : shown_to);
  if (!stand_in) return;
  std::string far_key;
  auto far = find_model(far_model.path, error, &far_key);
  if (!far) {
    warn_once("far model for \"" + object()->name + "\": " + error);
    return;
  }
  if (World* world = World::current()) build(*far, far_key, world->create("Far", object()), far_from, shown_to);
}

void ModelView::build(const Model& m, const std::string& key, SceneObject* root, float from, float to) {
  World* world = World::current();
  if (!world) return;
  // Nodes come parents first from the roots down, so each child finds its parent made.
  std::vector<SceneObject*> made(m.nodes.size(), nullptr);
  std::vector<int> order(m.roots.begin(), m.roots.end());
  // The list grows while it is walked, which gives the nodes level by level. It is walked by index
  // because push_back may move its storage.
  for (std::size_t k = 0; k < order.size(); ++k)
    for (int c : m.nodes[order[k]].children) order.push_back(c);
  for (int i : order) {
    const ModelNode& n = m.nodes[i];
    SceneObject* parent = n.parent >= 0 ? made[n.parent] : root;
    SceneObject* o = world->create(n.name.empty() ? "Node" + std::to_string(i) : n.name, parent);
    o->set_local_position(n.translation);
    o->set_local_rotation(n.rotation);
    o->set_local_scale(n.scale);
    made[i] = o;
    if (n.mesh < 0) continue;
    auto* r = o->add<MeshRenderer>();
    r->mesh = mesh_name(key, static_cast<std::size_t>(n.mesh));
    r->shown_from = from;
    r->shown_to = to;
    const auto& prims = m.meshes[n.mesh].primitives;
    // Slot k answers to the submesh numbered k in `register_parts`. Primitives past the limit get
    // no slot of their own, and the renderer draws them with the last material.
    for (std::size_t k = 0; k < prims.size() && k < MeshRenderer::kMaxMaterials; ++k) {
      Material& mat = r->material(k);
      if (prims[k].material < 0) continue;
      const ModelMaterial& src = m.materials[prims[k].material];
      mat.colour = src.base_colour;
      // This is a registered image's name rather than a file's path; the renderer looks among
      // registered images before it looks for a file.
      if (src.base_texture >= 0) mat.texture.path = image_name(key, src.base_texture);
      mat.emissive = Colour(src.emissive, 1);
      mat.two_sided = src.double_sided;
    }
  }
}

}  // namespace engine
