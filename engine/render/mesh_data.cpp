/*
 * Builds the basic shapes as vertex and index lists, and keeps meshes and in-memory images in two
 * maps by name. The builders wind their triangles so that the cross product of the edges points
 * along the outward normal; a new shape has to do the same or its faces will be culled from the
 * wrong side. Lookups hand out shared pointers, so a mesh or image that is replaced or removed
 * lives on for whoever still holds it. The first mesh lookup or registration fills in the built-in
 * shapes.
 */
#include "engine/render/mesh_data.hpp"

#include <cmath>
#include <map>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;

// The corners go round as -u-v, +u-v, +u+v, -u+v, so u cross v must point along n. The vertices
// are the face's own: a box has 24, not 8, because each corner needs three different normals.
void quad(MeshData& m, Vec3 centre, Vec3 u, Vec3 v, Vec3 n) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({centre - u - v, n, {0, 0}});
  m.vertices.push_back({centre + u - v, n, {1, 0}});
  m.vertices.push_back({centre + u + v, n, {1, 1}});
  m.vertices.push_back({centre - u + v, n, {0, 1}});
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

std::map<std::string, std::shared_ptr<const MeshData>>& registry() {
  static std::map<std::string, std::shared_ptr<const MeshData>> r;
  return r;
}
}  // namespace

// The caller notes the size of the index list before adding a part and passes it as `first`. With
// 36 indices before and 48 after, the submesh is first 36, count 12. `first` must not be above the
// present size, or the unsigned subtraction wraps.
void end_submesh(MeshData& m, std::size_t first, std::uint32_t material, float from, float to) {
  MeshData::Submesh sub;
  sub.first = static_cast<std::uint32_t>(first);
  sub.count = static_cast<std::uint32_t>(m.indices.size() - first);
  sub.material = material;
  sub.shown_from = from;
  sub.shown_to = to;
  if (sub.count > 0) m.submeshes.push_back(sub);
}

std::shared_ptr<const MeshData> make_box() {
  auto m = std::make_shared<MeshData>();
  const float h = 0.5f;
  // Each face: centre, two half-edges whose cross product is the outward normal.
  quad(*m, {0, 0, h}, {h, 0, 0}, {0, h, 0}, {0, 0, 1});
  quad(*m, {0, 0, -h}, {-h, 0, 0}, {0, h, 0}, {0, 0, -1});
  quad(*m, {h, 0, 0}, {0, 0, -h}, {0, h, 0}, {1, 0, 0});
  quad(*m, {-h, 0, 0}, {0, 0, h}, {0, h, 0}, {-1, 0, 0});
  quad(*m, {0, h, 0}, {h, 0, 0}, {0, 0, -h}, {0, 1, 0});
  quad(*m, {0, -h, 0}, {h, 0, 0}, {0, 0, h}, {0, -1, 0});
  return m;
}

std::shared_ptr<const MeshData> make_plane() {
  auto m = std::make_shared<MeshData>();
  // The half-edges are 5 long, which makes the plane 10 x 10; v runs towards -z so that u cross v
  // points up.
  quad(*m, {0, 0, 0}, {5, 0, 0}, {0, 0, -5}, {0, 1, 0});
  return m;
}

std::shared_ptr<const MeshData> make_sphere(int rings, int segments) {
  auto m = std::make_shared<MeshData>();
  for (int r = 0; r <= rings; ++r) {
    const float phi = kPi * r / rings;
    // One column more than there are segments: the last lies on the first but has u = 1, so the
    // texture does not run backwards across the seam. With 16 rings and 24 segments that is 17 x
    // 25 = 425 vertices.
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * s / segments;
      Vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
      m->vertices.push_back({n * 0.5f, n, {static_cast<float>(s) / segments, 1 - static_cast<float>(r) / rings}});
    }
  }
  const auto row = static_cast<std::uint32_t>(segments + 1);
  for (std::uint32_t r = 0; r < static_cast<std::uint32_t>(rings); ++r)
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // b lies right below a, one row on. In the first and last rows one triangle of each pair has
      // two corners at the pole and so no area.
      std::uint32_t a = r * row + s, b = a + row;
      for (std::uint32_t i : {a, a + 1, b, a + 1, b + 1, b}) m->indices.push_back(i);
    }
  return m;
}

std::shared_ptr<const MeshData> make_cylinder(int segments) {
  auto m = std::make_shared<MeshData>();
  // Side.
  for (int s = 0; s <= segments; ++s) {
    const float theta = 2 * kPi * s / segments;
    Vec3 n(std::cos(theta), 0, -std::sin(theta));
    const float u = static_cast<float>(s) / segments;
    m->vertices.push_back({n * 0.5f + Vec3(0, -1, 0), n, {u, 0}});
    m->vertices.push_back({n * 0.5f + Vec3(0, 1, 0), n, {u, 1}});
  }
  for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
    // Vertices come in pairs, bottom then top, so a is this pair's bottom, a + 1 its top, and a +
    // 2 and a + 3 the next pair's.
    std::uint32_t a = 2 * s;
    for (std::uint32_t i : {a, a + 2, a + 1, a + 1, a + 2, a + 3}) m->indices.push_back(i);
  }
  // Caps.
  for (float y : {1.0f, -1.0f}) {
    const auto centre = static_cast<std::uint32_t>(m->vertices.size());
    // The caps have their own vertices because their normals differ from the side's; y is 1 or -1,
    // so it serves as both height and normal.
    m->vertices.push_back({{0, y, 0}, {0, y, 0}, {0.5f, 0.5f}});
    for (int s = 0; s <= segments; ++s) {
      const float theta = 2 * kPi * s / segments;
      Vec3 p(0.5f * std::cos(theta), y, -0.5f * std::sin(theta));
      m->vertices.push_back({p, {0, y, 0}, {0.5f + p.x, 0.5f - p.z}});
    }
    for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
      // The rim runs the same way round on both caps, so the lower one swaps its last two indices
      // to face down.
      if (y > 0)
        for (std::uint32_t i : {centre, centre + 1 + s, centre + 2 + s}) m->indices.push_back(i);
      else
        for (std::uint32_t i : {centre, centre + 2 + s, centre + 1 + s}) m->indices.push_back(i);
    }
  }
  return m;
}

std::shared_ptr<const MeshData> find_mesh(const std::string& name) {
  auto& r = registry();
  // An empty map is the only sign that the built-ins are still to be made, which is why
  // register_mesh calls this before it adds anything.
  if (r.empty()) {
    r["box"] = make_box();
    r["plane"] = make_plane();
    r["sphere"] = make_sphere();
    r["cylinder"] = make_cylinder();
  }
  auto it = r.find(name);
  return it == r.end() ? nullptr : it->second;
}

void register_mesh(const std::string& name, std::shared_ptr<const MeshData> mesh) {
  find_mesh("box");  // the built-ins first, so a registration never hides behind them
  registry()[name] = std::move(mesh);
}

void unregister_mesh(const std::string& name) { registry().erase(name); }

namespace {
std::map<std::string, std::shared_ptr<const Image>>& images() {
  static std::map<std::string, std::shared_ptr<const Image>> m;
  return m;
}
}  // namespace

void register_image(const std::string& name, std::shared_ptr<const Image> image) { images()[name] = std::move(image); }

std::shared_ptr<const Image> find_registered_image(const std::string& name) {
  auto it = images().find(name);
  return it == images().end() ? nullptr : it->second;
}

}  // namespace engine
