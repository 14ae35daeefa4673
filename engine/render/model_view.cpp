#include "engine/render/model_view.hpp"

#include <cstdint>
#include <filesystem>
#include <map>

#include "engine/core/clips.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/scene_start.hpp"
#include "engine/core/world.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {

namespace fs = std::filesystem;

struct ModelCache {
  // A file as it was last read: a stamp (size and time written) that tells when it changed since.
  struct File {
    std::uintmax_t size = 0;
    fs::file_time_type written{};
    int reads = 0;
    std::shared_ptr<const Model> model;
    std::string error;  // "FILE: why" when the file gives no model
    std::string parts;  // the name its meshes and images are registered under
  };
  std::map<std::string, File> files;  // by the file's path
  // The files that asked paths came to within one frame or one scene's build: a scene's hundreds
  // of placements of a few dozen models look at the disk once a model, not once a placement. A
  // file edited during the run is still seen from the next frame or scene on.
  std::uint64_t looked_in_frame = ~std::uint64_t{0};
  std::map<std::string, std::string, std::less<>> looked;  // asked path -> the file's path
  // The objects that living placements have built, for kModelObjectBudget.
  std::size_t objects = 0;
  // By what a fault is about (a file, a refused path, the budget): the placement that said it. While
  // that one lives, the fault stays said.
  std::map<std::string, std::weak_ptr<const Component>> said;
};

namespace {

std::string mesh_name(const std::string& file, std::size_t mesh) {
  return "model:" + file + "#mesh" + std::to_string(mesh);
}
std::string image_name(const std::string& file, int image) {
  return "model:" + file + "#image" + std::to_string(image);
}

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
        const Vec3 value = ch.property == ModelChannel::Property::Rotation
                               ? glm::degrees(glm::eulerAngles(glm::normalize(Quat(v.w, v.x, v.y, v.z))))
                               : Vec3(v);
        if (ch.step && k > 0 && ch.times[k] - kHold > ch.times[k - 1])
          track.keys.push_back({ch.times[k] - kHold, track.keys.back().value});
        track.keys.push_back({ch.times[k], value});
      }
      clip->tracks.push_back(std::move(track));
    }
    register_motion_clip(path + "/" + c.name, std::move(clip));
  }
}

// The model cache of the current runtime, made on first use.
std::shared_ptr<ModelCache> runtime_cache() {
  std::shared_ptr<void>& slot = resources().kept["models"];
  if (!slot) {
    slot = std::make_shared<ModelCache>();
    // Each scene's build looks afresh, even when no frame ran between two loads.
    static const bool forgets_at_scene_start = [] {
      on_scene_start([] {
        if (auto it = resources().kept.find("models"); it != resources().kept.end() && it->second)
          std::static_pointer_cast<ModelCache>(it->second)->looked_in_frame = ~std::uint64_t{0};
      });
      return true;
    }();
    (void)forgets_at_scene_start;
  }
  return std::static_pointer_cast<ModelCache>(slot);
}

struct Found {
  std::shared_ptr<const Model> model;
  std::string parts;
  std::string error;    // why there is no model
  std::string subject;  // what the fault is about; empty when it was said already (a missing file)
};

Found found_in(const ModelCache::File& f, const std::string& key) {
  Found out;
  out.model = f.model;
  out.parts = f.parts;
  out.error = f.error;
  out.subject = "file " + key;
  return out;
}

Found find(ModelCache& cache, const std::string& path) {
  const std::uint64_t frame = Runtime::current().clock.frame_count();
  if (cache.looked_in_frame != frame) {
    cache.looked.clear();
    cache.looked_in_frame = frame;
  }
  if (auto seen = cache.looked.find(path); seen != cache.looked.end()) {
    if (auto f = cache.files.find(seen->second); f != cache.files.end()) return found_in(f->second, seen->second);
  }
  Found out;
  std::string refusal;
  auto file = resources().locate(path, {".glb"}, true, &refusal);
  if (!file) {
    // A missing file the resources have said, naming who asked; a refused path they leave to us.
    out.error = refusal.empty() ? "no model \"" + path + "\"" : refusal;
    if (!refusal.empty()) out.subject = "path " + path;
    return out;
  }
  const std::string key = file->string();
  std::error_code size_ec, time_ec;
  const std::uintmax_t size = fs::file_size(*file, size_ec);
  const fs::file_time_type written = fs::last_write_time(*file, time_ec);
  ModelCache::File& f = cache.files[key];
  if (f.reads == 0 || f.size != size || f.written != written) {
    f.size = size;
    f.written = written;
    // The renderer keeps its copies of meshes and textures by name: a file read again (it changed)
    // registers under a new one, so its old texture is never drawn for it.
    f.parts = ++f.reads == 1 ? key : key + "~" + std::to_string(f.reads);
    f.model.reset();
    f.error.clear();
    if (auto m = read_model(*file, f.error)) {
      f.model = std::make_shared<const Model>(std::move(*m));
      register_parts(f.parts, *f.model);
      register_clips(path, *f.model);
    } else {
      f.error = key + ": " + f.error;
    }
  }
  cache.looked[path] = key;
  return found_in(f, key);
}

// True when `self` is the one to say the fault about `subject`: no placement that said it lives.
bool first_to_say(ModelCache& cache, const std::string& subject, const Component& self) {
  std::weak_ptr<const Component>& said = cache.said[subject];
  if (!said.expired()) return false;
  for (const auto& c : self.object()->components())
    if (c.get() == &self) said = c;
  return true;
}

}  // namespace

std::shared_ptr<const Model> find_model(const std::string& path, std::string& error, std::string* found) {
  Found f = find(*runtime_cache(), path);
  error = f.error;
  if (found && f.model) *found = f.parts;
  return f.model;
}

void ModelView::describe(ClassBuilder<ModelView>& c) {
  c.field("model", &ModelView::model)
      .field("shown_to", &ModelView::shown_to)
      .field("far_model", &ModelView::far_model)
      .field("far_from", &ModelView::far_from);
}

void ModelView::ready() {
  if (model.path.empty() || !object()) return;
  cache_ = runtime_cache();
  const Found near = find(*cache_, model.path);
  if (!near.model) {
    if (!near.subject.empty() && first_to_say(*cache_, near.subject, *this))
      warn(near.error + "; the model is not built for \"" + printable(object()->name) + "\" nor its other placements");
    return;
  }
  const bool stand_in = !far_model.path.empty() && far_from < shown_to;
  Found far;
  if (stand_in) {
    far = find(*cache_, far_model.path);
    if (!far.model && !far.subject.empty() && first_to_say(*cache_, far.subject, *this))
      warn(far.error + "; no far stand-in is built for \"" + printable(object()->name) + "\" nor its other placements");
  }
  const std::size_t objects = near.model->nodes.size() + (far.model ? 1 + far.model->nodes.size() : 0);
  // The objects built never pass the budget, so the subtraction cannot wrap.
  if (objects > kModelObjectBudget - cache_->objects) {
    if (first_to_say(*cache_, "budget", *this)) {
      const std::string scene = Runtime::current().scene_name();
      const auto scene_file = resources().scene_file(scene);
      warn("scene \"" + printable(scene) + "\"" + (scene_file ? " (" + scene_file->string() + ")" : std::string()) +
           ": object \"" + printable(object()->name) + "\" places the model \"" + printable(model.path) + "\" (" +
           std::to_string(objects) + " objects), which would take the objects built by the scene's models past " +
           "the limit of " + std::to_string(kModelObjectBudget) +
           "; it is not built, nor any later placement that does not fit");
    }
    return;
  }
  loaded_ = near.model;
  built_ = objects;
  cache_->objects += objects;
  build(*near.model, near.parts, object(), 0, stand_in ? far_from : shown_to);
  if (!far.model) return;
  if (World* world = World::current()) build(*far.model, far.parts, world->create("Far", object()), far_from, shown_to);
}

void ModelView::detached() {
  if (cache_) cache_->objects -= built_;
  built_ = 0;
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
