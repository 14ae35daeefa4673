#include "engine/render/track_mesh.hpp"

#include <cmath>

#include "engine/core/world.hpp"
#include "engine/physics/track_piece.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {
namespace {
constexpr float kGauge = 1.435f;        // between the rails' centres, as real standard gauge
constexpr float kSleeperGap = 0.65f;
constexpr float kStep = 0.5f;           // how finely curves are followed

// A box along a stretch of curve: its cross-section (half width, bottom, top) swept from s0 to s1
// at sideways offset `side`.
void sweep(MeshData& m, const TrackPiece& p, float s0, float s1, float side, float half_w, float bottom, float top) {
  const int steps = std::max(1, static_cast<int>(std::ceil((s1 - s0) / kStep)));
  auto section = [&](float s, Vec3 out[4], Vec3& right, Vec3& up) {
    TrackPoint tp = p.local_at(s);
    right = glm::normalize(glm::cross(tp.up, tp.tangent));
    up = tp.up;
    Vec3 c = tp.position + right * side;
    out[0] = c - right * half_w + up * bottom;
    out[1] = c + right * half_w + up * bottom;
    out[2] = c + right * half_w + up * top;
    out[3] = c - right * half_w + up * top;
  };
  for (int i = 0; i < steps; ++i) {
    float a = s0 + (s1 - s0) * i / steps, b = s0 + (s1 - s0) * (i + 1) / steps;
    Vec3 qa[4], qb[4], ra, ua, rb, ub;
    section(a, qa, ra, ua);
    section(b, qb, rb, ub);
    // Top, the two sides; the bottom is never seen.
    const int faces[3][2] = {{3, 2}, {1, 2}, {0, 3}};
    const Vec3 normals[3] = {ua, ra, -ra};
    for (int f = 0; f < 3; ++f) {
      auto base = static_cast<std::uint32_t>(m.vertices.size());
      Vec3 n = normals[f];
      int i0 = faces[f][0], i1 = faces[f][1];
      m.vertices.push_back({qa[i0], n, {0, a}});
      m.vertices.push_back({qa[i1], n, {1, a}});
      m.vertices.push_back({qb[i1], n, {1, b}});
      m.vertices.push_back({qb[i0], n, {0, b}});
      // Both windings, so no face disappears whichever way the camera mirrors.
      for (std::uint32_t k : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + k);
    }
  }
}

void close_submesh(MeshData& m) {
  std::uint32_t first = m.submeshes.empty() ? 0 : m.submeshes.back().first + m.submeshes.back().count;
  m.submeshes.push_back({first, static_cast<std::uint32_t>(m.indices.size()) - first});
}
}  // namespace

std::shared_ptr<const MeshData> build_track_mesh(const TrackPiece& piece) {
  auto m = std::make_shared<MeshData>();
  const float len = piece.arc_length();
  sweep(*m, piece, 0, len, 0, 1.6f, -0.25f, 0.05f);  // ballast bed, just above the ground
  close_submesh(*m);
  for (float s = kSleeperGap / 2; s < len; s += kSleeperGap)
    sweep(*m, piece, s - 0.11f, s + 0.11f, 0, 1.25f, 0.05f, 0.1f);
  close_submesh(*m);
  for (float side : {-kGauge / 2, kGauge / 2}) sweep(*m, piece, 0, len, side, 0.04f, 0.1f, 0.2f);
  close_submesh(*m);
  return m;
}

namespace {
void decorate(SceneObject& o) {
  auto* piece = o.get<TrackPiece>();
  if (!piece || o.get<MeshRenderer>() || piece->arc_length() <= 0) return;
  const std::string name = "track:" + std::to_string(o.id());
  register_mesh(name, build_track_mesh(*piece));
  auto* r = o.add<MeshRenderer>();
  r->mesh = name;
  r->material(0).colour = Colour(0.45f, 0.42f, 0.38f, 1);  // ballast
  r->material(1).colour = Colour(0.36f, 0.25f, 0.16f, 1);  // sleepers
  r->material(2).colour = Colour(0.62f, 0.62f, 0.66f, 1);  // rails
}
}  // namespace

void give_track_looks(const World& world) {
  for (SceneObject* o : world.objects()) decorate(*o);
}

void forget_track_looks(const World& world) {
  for (SceneObject* o : world.objects()) {
    const auto* r = o->get<MeshRenderer>();
    if (r && o->get<TrackPiece>() && !o->survives_loads() && r->mesh.rfind("track:", 0) == 0) unregister_mesh(r->mesh);
  }
}

}  // namespace engine
