#include "engine/render/terrain.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_lists.hpp"

namespace engine {
namespace {
constexpr float kInf = std::numeric_limits<float>::infinity();
// Two diagonals whose ends differ by less than this count as equal, so that heights written with
// a few decimals split their cells the same way wherever they are read.
constexpr float kDiagonalTie = 1e-3f;

std::string number(float v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(Colour c) { return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a); }

// A cell is split along the diagonal whose ends lie closer in height, so that a bank running
// across the grid is drawn as a bank and not as a row of teeth. True: from its first corner to
// its opposite one.
bool split_first_to_opposite(float h00, float h10, float h01, float h11) {
  return std::abs(h00 - h11) <= std::abs(h10 - h01) + kDiagonalTie;
}

// The height within a cell at fractions (u, v) along x and z, on the triangle that holds it.
float cell_height(float h00, float h10, float h01, float h11, float u, float v) {
  if (split_first_to_opposite(h00, h10, h01, h11))
    return v >= u ? h00 + (h11 - h01) * u + (h01 - h00) * v : h00 + (h10 - h00) * u + (h11 - h10) * v;
  return u + v <= 1 ? h00 + (h10 - h00) * u + (h01 - h00) * v : h11 + (h01 - h11) * (1 - u) + (h10 - h11) * (1 - v);
}

bool in_hole(const Terrain& t, float x, float z) {
  for (std::size_t k = 0; k + 1 < t.holes.size(); k += 2) {
    const Vec2 lo = glm::min(t.holes[k], t.holes[k + 1]), hi = glm::max(t.holes[k], t.holes[k + 1]);
    if (x >= lo.x && x <= hi.x && z >= lo.y && z <= hi.y) return true;
  }
  return false;
}

float smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

struct Grid {
  const Terrain& t;
  int cells_x() const { return t.columns - 1; }
  int cells_z() const { return t.rows - 1; }
  float h(int i, int j) const { return t.heights[static_cast<std::size_t>(j) * t.columns + i]; }
  Vec3 point(int i, int j) const {
    return {t.origin.x + static_cast<float>(i) * t.cell, h(i, j), t.origin.y + static_cast<float>(j) * t.cell};
  }
  std::size_t index(int i, int j) const { return static_cast<std::size_t>(j) * t.columns + i; }
};

// The normal at every grid point, from its neighbours' heights.
std::vector<Vec3> normals_of(const Grid& g) {
  std::vector<Vec3> out(g.t.heights.size());
  for (int j = 0; j < g.t.rows; ++j)
    for (int i = 0; i < g.t.columns; ++i) {
      const int i0 = std::max(i - 1, 0), i1 = std::min(i + 1, g.t.columns - 1);
      const int j0 = std::max(j - 1, 0), j1 = std::min(j + 1, g.t.rows - 1);
      const float dx = (g.h(i1, j) - g.h(i0, j)) / (static_cast<float>(i1 - i0) * g.t.cell);
      const float dz = (g.h(i, j1) - g.h(i, j0)) / (static_cast<float>(j1 - j0) * g.t.cell);
      out[g.index(i, j)] = glm::normalize(Vec3(-dx, 1, -dz));
    }
  return out;
}

// The colour of every grid point: its paint, rock where it is steep, then the patches over both.
std::vector<Colour> colours_of(const Grid& g, const std::vector<Vec3>& normals) {
  const Terrain& t = g.t;
  std::vector<Colour> out(t.heights.size());
  // Each patch's turn, worked out once rather than at every grid point.
  std::vector<Vec2> turns(t.patches.size());
  for (std::size_t n = 0; n < t.patches.size(); ++n) {
    const float turn = glm::radians(t.patches[n].z);
    turns[n] = Vec2(std::cos(turn), std::sin(turn));
  }
  for (int j = 0; j < t.rows; ++j)
    for (int i = 0; i < t.columns; ++i) {
      const std::size_t k = g.index(i, j);
      Colour c = t.palette[t.paint.empty() ? 0 : static_cast<std::size_t>(t.paint[k])];
      const float steep = glm::degrees(std::acos(std::clamp(normals[k].y, -1.0f, 1.0f)));
      c = glm::mix(c, t.rock, smoothstep(t.rock_slope.x, t.rock_slope.y, steep));
      const Vec3 p = g.point(i, j);
      for (std::size_t n = 0; n < t.patches.size(); ++n) {
        const float dx = p.x - t.patches[n].x, dz = p.z - t.patches[n].y;
        const float across = dx * turns[n].x - dz * turns[n].y;
        const float along = dx * turns[n].y + dz * turns[n].x;
        // How far inside the rectangle, blended over one cell so that its edges read straight
        // whichever way it is turned against the grid.
        const Vec2 half = t.patch_sizes[n] / 2.0f;
        const float inside = std::min(half.x - std::abs(across), half.y - std::abs(along));
        const float cover = std::clamp(inside / t.cell + 0.5f, 0.0f, 1.0f) * t.patch_colours[n].a;
        c = glm::mix(c, t.patch_colours[n], cover);
      }
      c.a = 1;
      out[k] = c;
    }
  return out;
}

// The grid lines a part of `step` samples from `first` to `last`: every step-th and the last.
std::vector<int> samples(int first, int last, int step) {
  std::vector<int> out;
  for (int i = first; i < last; i += step) out.push_back(i);
  out.push_back(last);
  return out;
}

struct Builder {
  const Grid& g;
  const std::vector<Vec3>& normals;
  const std::vector<Colour>& colours;
  MeshData& m;
  std::vector<float> lowest = std::vector<float>(g.t.heights.size(), kInf);

  // The height a part of `step` draws at grid point (i, j): the point's own, or for a stand-in
  // that keeps low, the lowest of the detailed ground within one of its cells around the point.
  float height(int i, int j, int step) {
    if (step == 1 || !g.t.far_lowest) return g.h(i, j);
    float& low = lowest[g.index(i, j)];
    if (low == kInf)
      for (int b = std::max(0, j - step); b <= std::min(g.t.rows - 1, j + step); ++b)
        for (int a = std::max(0, i - step); a <= std::min(g.t.columns - 1, i + step); ++a)
          low = std::min(low, g.h(a, b));
    return low;
  }
  std::uint32_t vertex(int i, int j, float y) {
    const std::size_t k = g.index(i, j);
    Vec3 p = g.point(i, j);
    p.y = y;
    m.vertices.push_back({p, normals[k], Vec2(p.x, p.z) / g.t.texture_size, colours[k]});
    return static_cast<std::uint32_t>(m.vertices.size() - 1);
  }
  // A triangle wound counter-clockwise about `facing`, as the built-in shapes are, which the
  // renderer's mirrored view draws as front faces.
  void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vec3 facing) {
    const Vec3 pa = m.vertices[a].position;
    if (glm::dot(glm::cross(m.vertices[b].position - pa, m.vertices[c].position - pa), facing) < 0) std::swap(b, c);
    m.indices.insert(m.indices.end(), {a, b, c});
  }
  bool built(int i0, int j0, int i1, int j1) const {
    return !in_hole(g.t, g.t.origin.x + 0.5f * static_cast<float>(i0 + i1) * g.t.cell,
                    g.t.origin.y + 0.5f * static_cast<float>(j0 + j1) * g.t.cell);
  }
  // How deep a skirt must hang below the edge from grid point a to b (along one grid line) to
  // cover the gap to a neighbour drawn at either detail: from the highest detailed ground along
  // the stand-in's cells that hold the edge down to the lowest of that ground and of the stand-in
  // at their ends, and the least depth asked for.
  float skirt_depth(int ia, int ja, int ib, int jb) {
    const int s = g.t.far_step;
    const bool along_x = ja == jb;
    const int a = along_x ? std::min(ia, ib) : std::min(ja, jb), b = along_x ? std::max(ia, ib) : std::max(ja, jb);
    const int last = along_x ? g.cells_x() : g.cells_z();
    const int from = a / s * s, to = std::min(last, (b + s - 1) / s * s);
    float lo = kInf, hi = -kInf;
    for (int k = from; k <= to; ++k) {
      const float h = along_x ? g.h(k, ja) : g.h(ia, k);
      lo = std::min(lo, h);
      hi = std::max(hi, h);
    }
    for (int k : {from, to}) lo = std::min(lo, along_x ? height(k, ja, s) : height(ia, k, s));
    return g.t.skirt + (hi - lo);
  }
  // One part of a chunk: its cells `step` grid cells wide, with skirts on the edges that border no
  // cell of this terrain and, where `between_chunks`, on those that border another chunk.
  void part(int i0, int i1, int j0, int j1, int step, bool between_chunks) {
    const std::vector<int> xs = samples(i0, i1, step), zs = samples(j0, j1, step);
    const int nx = static_cast<int>(xs.size()) - 1, nz = static_cast<int>(zs.size()) - 1;
    std::vector<std::uint32_t> ids(xs.size() * zs.size(), std::numeric_limits<std::uint32_t>::max());
    auto at = [&](int p, int q) {
      std::uint32_t& id = ids[static_cast<std::size_t>(q) * xs.size() + p];
      if (id == std::numeric_limits<std::uint32_t>::max()) id = vertex(xs[p], zs[q], height(xs[p], zs[q], step));
      return id;
    };
    // Each cell is asked about by itself and its four neighbours: whether it is built is found once.
    std::vector<char> built_cells(static_cast<std::size_t>(nx) * static_cast<std::size_t>(nz));
    for (int q = 0; q < nz; ++q)
      for (int p = 0; p < nx; ++p)
        built_cells[static_cast<std::size_t>(q) * nx + p] = built(xs[p], zs[q], xs[p + 1], zs[q + 1]);
    auto cell_in = [&](int p, int q) {
      return p >= 0 && q >= 0 && p < nx && q < nz && built_cells[static_cast<std::size_t>(q) * nx + p];
    };
    const Vec3 up(0, 1, 0);
    for (int q = 0; q < nz; ++q)
      for (int p = 0; p < nx; ++p) {
        if (!cell_in(p, q)) continue;
        const std::uint32_t v00 = at(p, q), v10 = at(p + 1, q), v01 = at(p, q + 1), v11 = at(p + 1, q + 1);
        if (split_first_to_opposite(m.vertices[v00].position.y, m.vertices[v10].position.y, m.vertices[v01].position.y,
                                    m.vertices[v11].position.y)) {
          triangle(v00, v01, v11, up);
          triangle(v00, v11, v10, up);
        } else {
          triangle(v00, v01, v10, up);
          triangle(v10, v01, v11, up);
        }
        // The four sides: the grid points at their ends, and the way out of the cell.
        const struct {
          int pa, qa, pb, qb, dp, dq;
        } sides[4] = {{p, q, p + 1, q, 0, -1},
                      {p + 1, q, p + 1, q + 1, 1, 0},
                      {p, q + 1, p + 1, q + 1, 0, 1},
                      {p, q, p, q + 1, -1, 0}};
        for (const auto& s : sides) {
          if (cell_in(p + s.dp, q + s.dq)) continue;
          const int ia = xs[s.pa], ja = zs[s.qa], ib = xs[s.pb], jb = zs[s.qb];
          // The detailed cell across the edge's middle: another chunk's, or none.
          const int ci = s.dp < 0 ? ia - 1 : s.dp > 0 ? ia : (ia + ib) / 2;
          const int cj = s.dq < 0 ? ja - 1 : s.dq > 0 ? ja : (ja + jb) / 2;
          if (!between_chunks && g.t.cell_built(ci, cj)) continue;
          const float depth = skirt_depth(ia, ja, ib, jb);
          // The skirt hangs from the edge's own vertices, and its lower ones keep the ground's
          // normal and colour, so that what shows through a seam looks like the ground beside it.
          const std::uint32_t ta = at(s.pa, s.qa), tb = at(s.pb, s.qb);
          const std::uint32_t ba = vertex(ia, ja, m.vertices[ta].position.y - depth);
          const std::uint32_t bb = vertex(ib, jb, m.vertices[tb].position.y - depth);
          const Vec3 out(static_cast<float>(s.dp), 0, static_cast<float>(s.dq));
          triangle(ta, tb, bb, out);
          triangle(ta, bb, ba, out);
        }
      }
  }
};

}  // namespace

std::string Terrain::fault() const {
  auto outside = [](float v, float lo, float hi) { return !std::isfinite(v) || v < lo || v > hi; };
  if (outside(cell, 0, kTerrainMaxCell) || cell <= 0)
    return "cell: " + number(cell) + " metres; it must be more than 0 and at most " + number(kTerrainMaxCell);
  if (columns < 2 || columns > kTerrainMaxSide)
    return "columns: " + std::to_string(columns) + "; there must be 2 to " + std::to_string(kTerrainMaxSide);
  if (rows < 2 || rows > kTerrainMaxSide)
    return "rows: " + std::to_string(rows) + "; there must be 2 to " + std::to_string(kTerrainMaxSide);
  const long long points = static_cast<long long>(columns) * rows;
  if (points > kTerrainMaxPoints)
    return "columns, rows: " + std::to_string(columns) + " x " + std::to_string(rows) + " points, more than the " +
           std::to_string(kTerrainMaxPoints) + " a terrain may have";
  if (!finite(origin) || std::abs(origin.x) > kTerrainMaxReach || std::abs(origin.y) > kTerrainMaxReach ||
      std::abs(origin.x) + cell * static_cast<float>(columns) > kTerrainMaxReach ||
      std::abs(origin.y) + cell * static_cast<float>(rows) > kTerrainMaxReach)
    return "origin: the grid must lie within " + number(kTerrainMaxReach) + " metres of its object";
  if (static_cast<long long>(heights.size()) != points)
    return "heights: " + std::to_string(heights.size()) + " numbers for " + std::to_string(columns) + " x " +
           std::to_string(rows) + " points (" + std::to_string(points) + " wanted)";
  for (std::size_t k = 0; k < heights.size(); ++k)
    if (outside(heights[k], -kTerrainMaxHeight, kTerrainMaxHeight))
      return "heights: number " + std::to_string(k) + " (" + number(heights[k]) + ") is not a height within " +
             number(kTerrainMaxHeight) + " metres";
  if (palette.empty() || palette.size() > kTerrainMaxPalette)
    return "palette: " + std::to_string(palette.size()) + " colours; there must be 1 to " +
           std::to_string(kTerrainMaxPalette);
  for (const Colour& c : palette)
    if (!finite(c)) return "palette: a colour is not a number";
  if (!paint.empty() && static_cast<long long>(paint.size()) != points)
    return "paint: " + std::to_string(paint.size()) + " indices for " + std::to_string(points) + " points";
  for (std::size_t k = 0; k < paint.size(); ++k)
    if (paint[k] < 0 || static_cast<std::size_t>(paint[k]) >= palette.size())
      return "paint: index " + std::to_string(paint[k]) + " at point " + std::to_string(k) +
             " is not in the palette of " + std::to_string(palette.size());
  if (!finite(rock)) return "rock: the colour is not a number";
  if (outside(rock_slope.x, 0, 90) || outside(rock_slope.y, 0, 90) || rock_slope.x >= rock_slope.y)
    return "rock_slope: [from, to] must be degrees from 0 to 90, from below to";
  if (patches.size() != patch_sizes.size() || patches.size() != patch_colours.size())
    return "patches: " + std::to_string(patches.size()) + " patches with " + std::to_string(patch_sizes.size()) +
           " patch_sizes and " + std::to_string(patch_colours.size()) + " patch_colours; the lists go together";
  if (patches.size() > kTerrainMaxPatches)
    return "patches: " + std::to_string(patches.size()) + ", more than " + std::to_string(kTerrainMaxPatches);
  for (std::size_t n = 0; n < patches.size(); ++n) {
    if (!finite(patches[n]) || !finite(patch_colours[n]))
      return "patches: patch " + std::to_string(n) + " has a value that is not a number";
    if (outside(patch_sizes[n].x, 0, kTerrainMaxReach) || outside(patch_sizes[n].y, 0, kTerrainMaxReach) ||
        patch_sizes[n].x <= 0 || patch_sizes[n].y <= 0)
      return "patch_sizes: patch " + std::to_string(n) + " must be wider and longer than 0";
  }
  if (holes.size() % 2 || holes.size() > 2 * kTerrainMaxPatches)
    return "holes: " + std::to_string(holes.size()) + " corners; give two for each hole, [[x, z], [x, z], ...]";
  for (const Vec2& corner : holes)
    if (!finite(corner)) return "holes: a corner is not a number";
  if (far_step < 1 || far_step > 64) return "far_step: " + std::to_string(far_step) + "; it must be 1 to 64";
  if (outside(chunk, 0, kTerrainMaxReach) || chunk <= 0)
    return "chunk: " + number(chunk) + " metres; it must be more than 0";
  if (outside(detail_distance, 0, kTerrainMaxReach))
    return "detail_distance: " + number(detail_distance) + " metres; it must be 0 or more";
  if (outside(skirt, 0, kTerrainMaxCell))
    return "skirt: " + number(skirt) + " metres; it must be 0 to " + number(kTerrainMaxCell);
  if (outside(texture_size, 0, kTerrainMaxReach) || texture_size <= 0)
    return "texture_size: " + number(texture_size) + " metres; it must be more than 0";
  return {};
}

bool Terrain::cell_built(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns - 1 || row >= rows - 1) return false;
  const Vec2 mid = origin + (Vec2(static_cast<float>(column), static_cast<float>(row)) + 0.5f) * cell;
  return !in_hole(*this, mid.x, mid.y);
}

std::optional<float> Terrain::height_at(float x, float z) const {
  if (!valid_) return std::nullopt;
  const float fx = (x - origin.x) / cell, fz = (z - origin.y) / cell;
  const auto cx = static_cast<float>(columns - 1), cz = static_cast<float>(rows - 1);
  if (!(fx >= 0 && fz >= 0 && fx <= cx && fz <= cz)) return std::nullopt;
  // The far edges belong to the last cells.
  const int i = std::min(static_cast<int>(fx), columns - 2), j = std::min(static_cast<int>(fz), rows - 2);
  if (!cell_built(i, j)) return std::nullopt;
  const Grid g{*this};
  return cell_height(g.h(i, j), g.h(i + 1, j), g.h(i, j + 1), g.h(i + 1, j + 1), fx - static_cast<float>(i),
                     fz - static_cast<float>(j));
}

std::shared_ptr<const MeshData> build_terrain_mesh(const Terrain& t) {
  auto m = std::make_shared<MeshData>();
  if (!t.fault().empty()) return m;
  const Grid g{t};
  const std::vector<Vec3> normals = normals_of(g);
  const std::vector<Colour> colours = colours_of(g, normals);
  // A chunk holds whole coarse cells, so that neighbouring chunks' stand-ins meet at the same
  // grid points.
  const int step = t.far_step;
  const double cells = std::min(static_cast<double>(t.chunk) / (static_cast<double>(t.cell) * step),
                                static_cast<double>(kTerrainMaxSide));
  const int n = std::max(1, static_cast<int>(std::lround(cells))) * step;
  // Room at once for the grid, its stand-in and at most a skirt round each chunk at both details:
  // grown a vertex at a time, the arrays were copied over and over.
  const auto count = [](int cells_, int per) { return static_cast<std::size_t>((cells_ + per - 1) / per); };
  const std::size_t chunks = count(g.cells_x(), n) * count(g.cells_z(), n);
  const std::size_t points = t.heights.size() + t.heights.size() / static_cast<std::size_t>(step * step);
  const std::size_t skirt_edges = chunks * 4 * static_cast<std::size_t>(n + n / step + 2);
  m->vertices.reserve(points + 2 * skirt_edges);
  m->indices.reserve(6 * (points + skirt_edges));
  Builder b{g, normals, colours, *m};
  for (int j0 = 0; j0 < g.cells_z(); j0 += n)
    for (int i0 = 0; i0 < g.cells_x(); i0 += n) {
      const int i1 = std::min(i0 + n, g.cells_x()), j1 = std::min(j0 + n, g.cells_z());
      const std::size_t first_part = m->submeshes.size(), first_vertex = m->vertices.size();
      const std::size_t first_index = m->indices.size();
      std::size_t first = first_index;
      b.part(i0, i1, j0, j1, 1, true);
      end_submesh(*m, first, kTerrainNear, 0, t.detail_distance);
      const bool detailed = m->submeshes.size() > first_part;
      first = m->indices.size();
      // A stand-in that keeps low never rises over the detailed chunks beside it, whose skirts
      // reach down to it: it needs none of its own between chunks.
      b.part(i0, i1, j0, j1, step, !t.far_lowest);
      end_submesh(*m, first, kTerrainFar, t.detail_distance, kInf);
      if (!detailed) {
        // Wholly in holes: nothing to draw, not even a stand-in whose holes are off its grid.
        m->submeshes.resize(first_part);
        m->vertices.resize(first_vertex);
        m->indices.resize(first_index);
        continue;
      }
      // A chunk and its stand-in share bounds, so that one of them is always the one shown.
      Vec3 lo(kInf), hi(-kInf);
      for (std::size_t v = first_vertex; v < m->vertices.size(); ++v) {
        lo = glm::min(lo, m->vertices[v].position);
        hi = glm::max(hi, m->vertices[v].position);
      }
      for (std::size_t s = first_part; s < m->submeshes.size(); ++s) {
        m->submeshes[s].min = lo;
        m->submeshes[s].max = hi;
      }
    }
  return m;
}

void Terrain::describe(ClassBuilder<Terrain>& c) {
  c.field("origin", &Terrain::origin)
      .field("cell", &Terrain::cell)
      .field("columns", &Terrain::columns)
      .field("rows", &Terrain::rows)
      .field("heights", &Terrain::heights)
      .field("palette", &Terrain::palette)
      .field("paint", &Terrain::paint)
      .field("rock", &Terrain::rock)
      .field("rock_slope", &Terrain::rock_slope)
      .field("patches", &Terrain::patches)
      .field("patch_sizes", &Terrain::patch_sizes)
      .field("patch_colours", &Terrain::patch_colours)
      .field("holes", &Terrain::holes)
      .field("chunk", &Terrain::chunk)
      .field("far_step", &Terrain::far_step)
      .field("far_lowest", &Terrain::far_lowest)
      .field("detail_distance", &Terrain::detail_distance)
      .field("skirt", &Terrain::skirt)
      .field("texture", &Terrain::texture)
      .field("texture_size", &Terrain::texture_size);
}

void Terrain::ready() {
  const std::string why = fault();
  valid_ = why.empty();
  if (!valid_) {
    const std::string name = object() ? "\"" + object()->name + "\"" : "a terrain";
    warn("terrain " + name + ": " + why + "; it is not drawn");
  }
  join_live(this);
}

void Terrain::detached() {
  leave_live(this);
  if (!mesh_name_.empty()) unregister_mesh(mesh_name_);
  mesh_name_.clear();
}

std::optional<float> ground_height(float x, float z) {
  std::optional<float> best;
  for (const Terrain* t : live<Terrain>()) {
    const SceneObject* o = t->object();
    if (!o || !o->active() || o->destroy_pending()) continue;
    const Mat4 m = o->world_matrix();
    const glm::vec4 local = glm::inverse(m) * glm::vec4(x, 0, z, 1);
    const auto h = t->height_at(local.x, local.z);
    if (!h) continue;
    const float y = (m * glm::vec4(local.x, *h, local.z, 1)).y;
    if (!best || y > *best) best = y;
  }
  return best;
}

namespace {
// The mean colour of a texture, which the near material divides out; white when it cannot be read.
Vec3 mean_colour(const std::string& path, const std::string& who) {
  std::shared_ptr<const Image> held = find_registered_image(path);
  std::optional<Image> read;
  if (!held) {
    std::string error = "no texture \"" + path + "\"";
    if (auto file = resources().locate(path, {".png"})) read = read_png(*file, error);
    if (!read) {
      warn_once("terrain " + who + ": texture: " + error);
      return Vec3(1);
    }
  }
  const Image& img = held ? *held : *read;
  glm::dvec3 sum(0);
  const std::size_t n = static_cast<std::size_t>(img.width) * img.height;
  for (std::size_t k = 0; k < n; ++k) sum += glm::dvec3(img.rgba[k * 4], img.rgba[k * 4 + 1], img.rgba[k * 4 + 2]);
  return n ? glm::max(Vec3(sum / (255.0 * static_cast<double>(n))), Vec3(0.02f)) : Vec3(1);
}
}  // namespace

void give_terrain_looks() {
  for (Terrain* t : live<Terrain>()) {
    SceneObject* o = t->object();
    if (!t->valid_ || !t->mesh_name_.empty() || !o || o->get<MeshRenderer>()) continue;
    t->mesh_name_ = "terrain:" + std::to_string(o->id());
    register_mesh(t->mesh_name_, build_terrain_mesh(*t));
    auto* r = o->add<MeshRenderer>();
    r->mesh = t->mesh_name_;
    // The ground only receives: what stands on it casts, and its own slopes are shaded by the sun.
    r->casts_shadows = false;
    // Far away the texture's grain is finer than a pixel: its mean, which is what is divided out.
    r->material(kTerrainFar).colour = Colour(1, 1, 1, 1);
    Material& near = r->material(kTerrainNear);
    near.colour = Colour(1, 1, 1, 1);
    if (!t->texture.path.empty()) {
      near.texture = t->texture;
      near.colour = Colour(1.0f / mean_colour(t->texture.path, "\"" + o->name + "\""), 1);
    }
  }
}

}  // namespace engine
