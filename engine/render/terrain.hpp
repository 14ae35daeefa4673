// The ground of an outdoor scene: a height field on a square grid in its object's own coordinates
// (the object stands unturned; its position moves the grid), painted per grid point from a small
// palette, with rock blended in on steep slopes and painted rectangles (fields, yards) laid over
// it. Its mesh is cut into square chunks, each drawn as a detailed part near by and as a coarser
// stand-in far away, both hanging skirts from their edges so that neither the seams between
// chunks of different detail nor those with a neighbouring terrain open into gaps. A terrain only
// draws: nothing collides with it (a scene keeps a collider of its own as the floor). The render
// module gives each valid terrain its looks (a mesh renderer on its object) before it draws;
// a terrain whose fields are damaged says why once, naming its object and the field, and is
// neither drawn nor asked for heights. Reads its own fields; changes no other object.
//
// Scene fields:
//   origin [x, z]       the first grid point; columns run along +x, rows along +z
//   cell                metres between neighbouring grid points
//   columns, rows       grid points along x and along z (2 or more; see the limits below)
//   heights             rows x columns heights, row by row from the first (the row at origin z),
//                       each row from the smallest x
//   palette             colours the points are painted with; the first is the ground's own
//   paint               rows x columns indices into the palette, in the order of `heights`;
//                       left out, every point takes the first colour
//   rock, rock_slope    the colour of bare rock and the slopes (degrees, [from, to]) over which it
//                       takes over from the paint
//   patches             painted rectangles: [centre x, centre z, turn in degrees about y] each,
//   patch_sizes         with their [width along x, length along z] before the turn
//   patch_colours       and their colours (alpha: how much of the ground's paint they cover);
//                       three lists of one length. Their edges blend over one cell
//   holes               [[x, z], [x, z], ...]: two opposite corners of each rectangle whose cells
//                       are left out, where another, finer terrain lies; their edges should lie
//                       on the coarse stand-in's grid (multiples of cell x far_step from the
//                       origin)
//   chunk               metres along each side of a chunk (rounded to whole coarse cells)
//   far_step            grid cells per cell of the coarse stand-in
//   far_lowest          the stand-in takes at each of its points the lowest detailed ground within
//                       one of its cells, so that it never covers what lies in a hollow of the
//                       detailed ground (a line in a cutting stays in view from afar); false: the
//                       detailed ground's own height at its points
//   detail_distance     from this distance on a chunk draws its coarse stand-in
//   skirt               the least depth of the skirts below the edges, metres; give more where
//                       this terrain meets another whose coarse stand-in differs from it
//   texture             a repeating detail texture (none: plain paint); its mean colour is
//                       divided out, so it brings its grain, not its hue
//   texture_size        metres the texture spans before it repeats
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"
#include "engine/render/mesh_data.hpp"

namespace engine {

// How large a terrain may be: its points, its points along a side, its heights and its reach.
constexpr int kTerrainMaxPoints = 262144;
constexpr int kTerrainMaxSide = 4096;
constexpr float kTerrainMaxHeight = 10000;
constexpr float kTerrainMaxCell = 1000;
constexpr float kTerrainMaxReach = 1e6f;
constexpr std::size_t kTerrainMaxPalette = 64;
constexpr std::size_t kTerrainMaxPatches = 1024;

// The materials of a terrain's mesh: the detailed chunks and their coarse stand-ins.
enum TerrainMaterial : std::uint32_t { kTerrainNear = 0, kTerrainFar = 1 };

class Terrain : public Component {
 public:
  Vec2 origin{0, 0};
  float cell = 4;
  int columns = 0, rows = 0;
  std::vector<float> heights;
  std::vector<Colour> palette{Colour(0.34f, 0.55f, 0.26f, 1)};
  std::vector<int> paint;
  Colour rock{0.48f, 0.45f, 0.41f, 1};
  Vec2 rock_slope{38, 52};
  std::vector<Vec3> patches;
  std::vector<Vec2> patch_sizes;
  std::vector<Colour> patch_colours;
  std::vector<Vec2> holes;
  float chunk = 64;
  int far_step = 4;
  bool far_lowest = false;
  float detail_distance = 200;
  float skirt = 1;
  ResourceRef texture;
  float texture_size = 8;

  // Why these fields cannot be drawn, naming the field; empty when they can.
  std::string fault() const;

  // The height of the drawn surface at (x, z) in the object's own coordinates: each grid point's
  // own height, and between points the two triangles its cell is drawn as (linear along every
  // grid line). None outside the grid, in a hole, or for a terrain whose fields are damaged.
  std::optional<float> height_at(float x, float z) const;

  // Whether the cell whose first corner is grid point (column, row) is drawn: false outside the
  // grid and for a cell whose middle lies in a hole.
  bool cell_built(int column, int row) const;

  const std::string& mesh_name() const { return mesh_name_; }

  static void describe(ClassBuilder<Terrain>& c);

 private:
  friend void give_terrain_looks();
  void ready() override;
  void detached() override;
  bool valid_ = false;
  std::string mesh_name_;
};

// The mesh of a terrain whose fields are sound: per chunk a submesh of material kTerrainNear
// (shown nearer than detail_distance) and one of kTerrainFar (from there on), in that order, both
// with the chunk's bounds; chunks ordered by row, then column. Empty for damaged fields.
std::shared_ptr<const MeshData> build_terrain_mesh(const Terrain& terrain);

// The ground's height at world (x, z): the highest of the active terrains that cover that point,
// none where none does.
std::optional<float> ground_height(float x, float z);

// Gives every sound terrain without looks its mesh and a mesh renderer; the render module calls it
// before it draws.
void give_terrain_looks();

}  // namespace engine
