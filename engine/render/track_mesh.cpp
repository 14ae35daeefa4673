#include "engine/render/track_mesh.hpp"

#include <cmath>
#include <limits>

#include "engine/core/world.hpp"
#include "engine/physics/track_piece.hpp"
#include "engine/render/mesh_renderer.hpp"

namespace engine {
namespace {
constexpr float kGauge = 1.435f;  // between the rails' centres, as real standard gauge
constexpr float kSleeperGap = 0.65f;
constexpr float kSleeperHalfLength = 0.11f;
constexpr float kTileLength = 50;
// How finely curves and slopes are followed, near and far; a straight is one segment per tile.
constexpr float kCurveStep = 2;
constexpr float kFarCurveStep = 8;
constexpr float kEndless = std::numeric_limits<float>::infinity();

// One face of a swept box between two cross-sections, wound like the built-in shapes
// (counter-clockwise about its outward normal), which the renderer's mirrored view shows as front.
void face(MeshData& m, Vec3 a0, Vec3 a1, Vec3 b1, Vec3 b0, Vec3 n, float ua, float ub) {
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  m.vertices.push_back({a0, n, {0, ua}});
  m.vertices.push_back({a1, n, {1, ua}});
  m.vertices.push_back({b1, n, {1, ub}});
  m.vertices.push_back({b0, n, {0, ub}});
  static constexpr std::uint32_t kWound[2][6] = {{0, 2, 1, 0, 3, 2}, {0, 1, 2, 0, 2, 3}};
  const bool counter_clockwise = glm::dot(glm::cross(a1 - a0, b1 - a0), n) > 0;
  for (std::uint32_t k : kWound[counter_clockwise]) m.indices.push_back(base + k);
}

struct Box {
  float side, half_w, bottom, top;  // offset of its centre to the right, half width, heights
  bool sides;                       // its two sides as well as its top; the bottom is never seen
};

// A box along the curve from s0 to s1, in segments of at most `step`.
void sweep(MeshData& m, const TrackPiece& p, float s0, float s1, float step, const Box& box) {
  const int steps = std::isinf(step) ? 1 : std::max(1, static_cast<int>(std::ceil((s1 - s0) / step)));
  auto section = [&](float s, Vec3 out[4], Vec3& right, Vec3& up) {
    const TrackPoint tp = p.local_at(s);
    right = glm::normalize(glm::cross(tp.up, tp.tangent));
    up = tp.up;
    const Vec3 c = tp.position + right * box.side;
    out[0] = c - right * box.half_w + up * box.bottom;
    out[1] = c + right * box.half_w + up * box.bottom;
    out[2] = c + right * box.half_w + up * box.top;
    out[3] = c - right * box.half_w + up * box.top;
  };
  for (int i = 0; i < steps; ++i) {
    const float a = s0 + (s1 - s0) * i / steps, b = s0 + (s1 - s0) * (i + 1) / steps;
    Vec3 qa[4], qb[4], ra, ua, rb, ub;
    section(a, qa, ra, ua);
    section(b, qb, rb, ub);
    face(m, qa[3], qa[2], qb[2], qb[3], ua, a, b);
    if (!box.sides) continue;
    face(m, qa[1], qa[2], qb[2], qb[1], ra, a, b);
    face(m, qa[0], qa[3], qb[3], qb[0], -ra, a, b);
  }
}

// Gives the tile's parts, from submesh `first_part` on, the bounds of all of them, so that a part
// and its stand-in switch at the same distance.
void share_tile_bounds(MeshData& m, std::size_t first_part, std::size_t first_vertex) {
  Vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (std::size_t v = first_vertex; v < m.vertices.size(); ++v) {
    lo = glm::min(lo, m.vertices[v].position);
    hi = glm::max(hi, m.vertices[v].position);
  }
  for (std::size_t i = first_part; i < m.submeshes.size(); ++i) {
    m.submeshes[i].min = lo;
    m.submeshes[i].max = hi;
  }
}
}  // namespace

std::shared_ptr<const MeshData> build_track_mesh(const TrackPiece& piece) {
  auto m = std::make_shared<MeshData>();
  const float len = piece.arc_length();
  if (len <= 0) return m;
  const bool bends = piece.kind == "arc" || piece.kind == "slope";
  // NOLINTNEXTLINE(bugprone-narrowing-conversions): clang-tidy 14 takes the infinity here for a narrowing.
  const float step = bends ? kCurveStep : kEndless, far_step = bends ? kFarCurveStep : kEndless;
  const int tiles = std::max(1, static_cast<int>(std::lround(len / kTileLength)));
  const Box ballast{0, 1.6f, -0.25f, 0.05f, true};  // just above the ground
  const Box sleeper{0, 1.25f, 0.05f, 0.1f, true};
  const Box sleeper_strip{0, 1.25f, 0.1f, 0.1f, false};
  for (int t = 0; t < tiles; ++t) {
    const float t0 = len * t / tiles, t1 = len * (t + 1) / tiles;
    const std::size_t first_part = m->submeshes.size(), first_vertex = m->vertices.size();
    std::size_t first = m->indices.size();
    sweep(*m, piece, t0, t1, step, ballast);
    end_submesh(*m, first, kBallast, 0, kEndless);

    // Each sleeper belongs to the tile its centre lies in.
    first = m->indices.size();
    for (auto k = static_cast<long>(std::ceil((t0 - kSleeperGap / 2) / kSleeperGap));; ++k) {
      const float s = kSleeperGap / 2 + static_cast<float>(k) * kSleeperGap;
      if (s >= t1 || s >= len) break;
      sweep(*m, piece, s - kSleeperHalfLength, s + kSleeperHalfLength, step, sleeper);
    }
    end_submesh(*m, first, kSleepers, 0, kTrackDetailDistance);
    first = m->indices.size();
    sweep(*m, piece, t0, t1, far_step, sleeper_strip);
    end_submesh(*m, first, kFarSleepers, kTrackDetailDistance, kEndless);

    first = m->indices.size();
    for (float side : {-kGauge / 2, kGauge / 2}) sweep(*m, piece, t0, t1, step, {side, 0.04f, 0.1f, 0.2f, true});
    end_submesh(*m, first, kRails, 0, kTrackDetailDistance);
    first = m->indices.size();
    for (float side : {-kGauge / 2, kGauge / 2}) sweep(*m, piece, t0, t1, far_step, {side, 0.04f, 0.1f, 0.2f, false});
    end_submesh(*m, first, kRails, kTrackDetailDistance, kEndless);
    share_tile_bounds(*m, first_part, first_vertex);
  }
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
  const Colour ballast(0.45f, 0.42f, 0.38f, 1), sleepers(0.36f, 0.25f, 0.16f, 1);
  r->material(kBallast).colour = ballast;
  r->material(kSleepers).colour = sleepers;
  r->material(kRails).colour = Colour(0.62f, 0.62f, 0.66f, 1);
  // Far away the sleepers blend with the ballast between them, as much of each as is seen.
  const float cover = 2 * kSleeperHalfLength / kSleeperGap;
  r->material(kFarSleepers).colour = sleepers * cover + ballast * (1 - cover);
}
}  // namespace

void give_track_looks(const World& world, std::uint64_t& seen) {
  // Objects come in creation order, with rising ids: only those newer than the last look, which
  // in most frames are none.
  std::uint64_t newest = seen;
  world.each_newer(seen, [&](SceneObject& o) {
    decorate(o);
    newest = std::max(newest, o.id());
  });
  seen = newest;
}

void forget_track_looks(const World& world) {
  for (SceneObject* o : world.objects()) {
    const auto* r = o->get<MeshRenderer>();
    if (r && o->get<TrackPiece>() && !o->survives_loads() && r->mesh.rfind("track:", 0) == 0) unregister_mesh(r->mesh);
  }
}

}  // namespace engine
