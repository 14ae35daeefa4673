#include "engine/render/static_batch.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <tuple>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/world.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_lists.hpp"

namespace engine {
namespace {

// What keeps two opaque parts out of one draw once colours, tiling and offsets are in the
// vertices: what the renderer still sets per material and per part, and, in `holder`, what it
// reads from the mesh renderer itself, so that groups differing there go on renderers of their
// own. A further switch (a material drawn from both sides or glowing, a renderer that throws no
// shadow) is a member here and its line in key_of and in holder_material (or where the holder's
// renderer is made).
struct GroupKey {
  struct Holder {
    bool casts_shadows = true;
    auto operator<=>(const Holder&) const = default;
  } holder;
  std::string texture;
  std::array<float, 4> emissive{};  // glm's vectors have no order
  bool two_sided = false;
  float shown_from = 0;
  float shown_to = std::numeric_limits<float>::infinity();
  auto operator<=>(const GroupKey&) const = default;
};

GroupKey key_of(const MeshRenderer& r, const Material& m, const MeshData::Submesh& sub) {
  GroupKey k;
  k.holder.casts_shadows = r.casts_shadows;
  k.texture = m.texture.path;
  k.emissive = {m.emissive.r, m.emissive.g, m.emissive.b, m.emissive.a};
  k.two_sided = m.two_sided;
  k.shown_from = std::max(sub.shown_from, r.shown_from);
  k.shown_to = std::min(sub.shown_to, r.shown_to);
  return k;
}

// The material that draws a group: white and untiled, as the vertices hold the rest.
Material holder_material(const GroupKey& key) {
  Material m;
  m.texture.path = key.texture;
  m.emissive = Colour(key.emissive[0], key.emissive[1], key.emissive[2], key.emissive[3]);
  m.two_sided = key.two_sided;
  return m;
}

bool ranged(const GroupKey& k) { return k.shown_from > 0 || k.shown_to < std::numeric_limits<float>::infinity(); }

// Could move or change by itself (or, for a body, a track piece or rails, by the physics).
bool moves(const SceneObject& o) {
  for (const auto& c : o.components()) {
    const Component* p = c.get();
    if (p->as_behaviour() || dynamic_cast<const RigidBody*>(p) || dynamic_cast<const TrackPiece*>(p) ||
        dynamic_cast<const RailVehicle*>(p) || dynamic_cast<const RailSet*>(p))
      return true;
  }
  return false;
}

bool subtree_moves(const SceneObject& o) {
  if (moves(o)) return true;
  for (const SceneObject* c : o.children())
    if (subtree_moves(*c)) return true;
  return false;
}

bool finite(const Mat4& m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r)
      if (!std::isfinite(m[c][r])) return false;
  return true;
}

// The parts a renderer draws: its mesh's submeshes, or the whole mesh as one.
std::vector<MeshData::Submesh> parts_of(const MeshData& mesh) {
  if (!mesh.submeshes.empty()) return mesh.submeshes;
  return {MeshData::Submesh{0, static_cast<std::uint32_t>(mesh.indices.size())}};
}

const Material& material_for(const MeshRenderer& r, const MeshData::Submesh& sub) {
  return r.materials[std::min<std::size_t>(sub.material, r.materials.size() - 1)];
}

// A renderer the batch may take over: shown, with a mesh whose parts hold together, and nothing
// of it see-through.
bool mergeable(const MeshRenderer& r, const MeshData* mesh) {
  if (!r.visible || !mesh || r.materials.empty()) return false;
  for (const MeshData::Submesh& sub : parts_of(*mesh)) {
    if (sub.count == 0) continue;
    if (material_for(r, sub).colour.a < 1) return false;
    if (std::uint64_t{sub.first} + sub.count > mesh->indices.size()) return false;
  }
  for (std::uint32_t i : mesh->indices)
    if (i >= mesh->vertices.size()) return false;
  return true;
}

struct Found {
  MeshRenderer* renderer;
  std::shared_ptr<const MeshData> mesh;
};

// Below `o` (not `o` itself, which is the root or was looked at by the caller): the renderers to
// merge, and how many were left to draw themselves.
void collect(SceneObject& o, bool moved_above, std::vector<Found>& found, std::size_t& left) {
  for (SceneObject* child : o.children()) {
    if (child->destroy_pending()) continue;
    if (child->get<StaticBatch>()) continue;  // its own batch merges it
    const bool held = moved_above || subtree_moves(*child) || !child->active();
    for (const auto& c : child->components()) {
      auto* r = dynamic_cast<MeshRenderer*>(c.get());
      if (!r) continue;
      auto mesh = find_mesh(r->mesh);
      if (!held && mergeable(*r, mesh.get()))
        found.push_back({r, std::move(mesh)});
      else
        ++left;
    }
    collect(*child, moved_above || moves(*child), found, left);
  }
}

using CellKey = std::pair<long long, long long>;

struct Group {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  Vec3 min{std::numeric_limits<float>::infinity()}, max{-std::numeric_limits<float>::infinity()};
};

}  // namespace

void StaticBatch::describe(ClassBuilder<StaticBatch>& c) { c.field("cell", &StaticBatch::cell); }

void StaticBatch::ready() { join_live(this); }

void StaticBatch::detached() {
  leave_live(this);
  for (const std::string& name : meshes_) unregister_mesh(name);
  meshes_.clear();
}

void StaticBatch::merge() {
  merged_ = true;
  SceneObject& root = *object();
  World* world = World::current();
  if (!world) return;
  float side = cell;
  if (!(side > 0) || !std::isfinite(side)) {
    warn_once("StaticBatch on \"" + root.name + "\": cell must be more than 0 metres; the default of " +
              std::to_string(static_cast<int>(kDefaultCell)) + " is used");
    side = kDefaultCell;
  }
  const Mat4 root_world = root.world_matrix();
  const Mat4 to_root = glm::inverse(root_world);
  if (!finite(to_root) || std::abs(glm::determinant(glm::mat3(root_world))) < 1e-12f) {
    warn_once("StaticBatch on \"" + root.name + "\": its scale is zero, so nothing below it is merged");
    return;
  }

  std::vector<Found> found;
  collect(root, false, found, left_count_);

  std::map<std::tuple<CellKey, GroupKey>, Group> groups;
  std::vector<std::uint32_t> remap;
  for (const Found& f : found) {
    const MeshData& mesh = *f.mesh;
    const Mat4 m = to_root * f.renderer->object()->world_matrix();
    if (!finite(m) || std::abs(glm::determinant(glm::mat3(m))) < 1e-12f) {
      ++left_count_;  // flattened to nothing: drawn (or not) as before
      continue;
    }
    const glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(m)));
    // The whole object goes to the cell of its middle, so that none is split between two.
    Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
    for (const MeshVertex& v : mesh.vertices) {
      const Vec3 p(m * glm::vec4(v.position, 1));
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    if (mesh.vertices.empty()) lo = hi = Vec3(0);
    // Cells are centred on the root, which content places in the middle of what it holds, so a
    // small group of scenery is not cut in two at the root's own axes.
    const Vec3 middle = (lo + hi) * 0.5f;
    const float cx = std::floor(middle.x / side + 0.5f), cz = std::floor(middle.z / side + 0.5f);
    if (!(std::abs(cx) < 1e9f && std::abs(cz) < 1e9f)) {
      ++left_count_;  // a mesh with points at no real place: left as it was
      continue;
    }
    const CellKey where{static_cast<long long>(cx), static_cast<long long>(cz)};
    for (const MeshData::Submesh& sub : parts_of(mesh)) {
      if (sub.count == 0) continue;
      const Material& mat = material_for(*f.renderer, sub);
      Group& g = groups[{where, key_of(*f.renderer, mat, sub)}];
      remap.assign(mesh.vertices.size(), std::numeric_limits<std::uint32_t>::max());
      for (std::uint32_t i = sub.first; i < sub.first + sub.count; ++i) {
        const std::uint32_t src = mesh.indices[i];
        if (remap[src] == std::numeric_limits<std::uint32_t>::max()) {
          MeshVertex v = mesh.vertices[src];
          v.position = Vec3(m * glm::vec4(v.position, 1));
          v.normal = normal * v.normal;
          v.colour = v.colour * mat.colour;
          v.uv = v.uv * mat.texture_tiling + mat.texture_offset;
          remap[src] = static_cast<std::uint32_t>(g.vertices.size());
          g.vertices.push_back(v);
          g.min = glm::min(g.min, v.position);
          g.max = glm::max(g.max, v.position);
        }
        g.indices.push_back(remap[src]);
      }
    }
    f.renderer->visible = false;
    ++merged_count_;
  }
  if (groups.empty()) return;

  // A part and its stand-in for another distance must switch where the other does: the ranged
  // groups of a cell share the cell's bounds.
  std::map<CellKey, std::pair<Vec3, Vec3>> ranged_bounds;
  for (const auto& [at, g] : groups) {
    if (!ranged(std::get<1>(at))) continue;
    auto [it, fresh] = ranged_bounds.try_emplace(std::get<0>(at), g.min, g.max);
    if (!fresh) it->second = {glm::min(it->second.first, g.min), glm::max(it->second.second, g.max)};
  }

  // A renderer holds at most kMaxMaterials materials, and one set of its own switches: one mesh,
  // on a child of its own, for each run of keys that fits one.
  std::vector<GroupKey> keys;
  for (const auto& [at, g] : groups) keys.push_back(std::get<1>(at));
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (std::size_t first = 0, count = 0; first < keys.size(); first += count) {
    count = 1;
    while (first + count < keys.size() && count < MeshRenderer::kMaxMaterials &&
           keys[first + count].holder == keys[first].holder)
      ++count;
    const auto run_begin = keys.begin() + static_cast<std::ptrdiff_t>(first);
    const auto run_end = run_begin + static_cast<std::ptrdiff_t>(count);
    auto data = std::make_shared<MeshData>();
    for (const auto& [at, g] : groups) {
      const auto k = std::lower_bound(run_begin, run_end, std::get<1>(at));
      if (k == run_end || *k != std::get<1>(at)) continue;
      MeshData::Submesh sub;
      sub.first = static_cast<std::uint32_t>(data->indices.size());
      sub.count = static_cast<std::uint32_t>(g.indices.size());
      sub.material = static_cast<std::uint32_t>(k - run_begin);
      sub.shown_from = k->shown_from;
      sub.shown_to = k->shown_to;
      if (ranged(*k))
        std::tie(sub.min, sub.max) = ranged_bounds.at(std::get<0>(at));
      else
        sub.min = g.min, sub.max = g.max;
      const auto base = static_cast<std::uint32_t>(data->vertices.size());
      data->vertices.insert(data->vertices.end(), g.vertices.begin(), g.vertices.end());
      for (std::uint32_t i : g.indices) data->indices.push_back(base + i);
      data->submeshes.push_back(sub);
    }
    const std::string name = "batch:" + std::to_string(root.id()) + "/" + std::to_string(meshes_.size());
    register_mesh(name, std::move(data));
    meshes_.push_back(name);
    SceneObject* holder = world->create("Merged " + std::to_string(meshes_.size() - 1), &root);
    holder->layer = root.layer;
    auto* r = holder->add<MeshRenderer>();
    r->mesh = name;
    r->casts_shadows = keys[first].holder.casts_shadows;
    for (std::size_t i = 0; i < count; ++i) r->material(i) = holder_material(keys[first + i]);
  }
}

void merge_static_batches() {
  // By index: merging makes mesh renderers, never batches.
  auto& list = live<StaticBatch>();
  for (std::size_t i = 0; i < list.size(); ++i) {
    StaticBatch* b = list[i];
    const SceneObject* o = b->object();
    if (b->merged_ || !o || !o->active() || o->destroy_pending()) continue;
    b->merge();
  }
}

}  // namespace engine
