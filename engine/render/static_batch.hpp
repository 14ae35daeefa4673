// Static scenery merged into few draws: `StaticBatch` on a scenery root ({"class": "StaticBatch"})
// merges the mesh renderers below it into meshes of its own, in the root's coordinates, so the
// root can still be placed and moved. A material's plain colour goes into the vertex colour and
// its tiling and offset into the texture coordinates, so every opaque untextured part shares one
// material and textured parts share one per texture; parts with distance ranges merge with parts
// of the same range. The merged geometry is cut into square cells of `cell` metres (over x and z
// of the root) so that culling and the fog still leave out what is not seen: one draw per cell
// and material.
//
// What stays as it was, drawn by its own renderer: see-through materials (alpha below 1), hidden
// or inactive objects, and everything on an object that may move or change on its own — one with
// a behaviour, a rigid body, a track piece or a rail vehicle or set — as well as that object's
// whole subtree and every object above it up to the root. A StaticBatch below the root keeps its
// own subtree. The merge is a snapshot taken on the first frame drawn while the root is active
// (model views have built their nodes by then); a merged original is hidden (`visible` false) and
// what is done to it later is not seen.
//
// Owns the meshes it registers ("batch:<id>/<n>") and the child objects that draw them; unregisters
// them when its object goes. Reads the scenery's mesh renderers and only ever sets their `visible`.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"

namespace engine {

class StaticBatch : public Component {
 public:
  // The side of a cell in metres, in the root's own coordinates; 0 or less is a content fault
  // (reported once, naming the object) and gives the default.
  float cell = kDefaultCell;
  static constexpr float kDefaultCell = 64;

  bool merged() const { return merged_; }
  // The meshes it registered, in the order their renderers hold them.
  const std::vector<std::string>& meshes() const { return meshes_; }
  // Mesh renderers merged and hidden; those below the root left to draw themselves.
  std::size_t merged_renderers() const { return merged_count_; }
  std::size_t left_alone() const { return left_count_; }

  static void describe(ClassBuilder<StaticBatch>& c);

 private:
  friend void merge_static_batches();
  void merge();
  void ready() override;
  void detached() override;
  bool merged_ = false;
  std::vector<std::string> meshes_;
  std::size_t merged_count_ = 0, left_count_ = 0;
};

// Merges every live batch whose object is active and that has not merged yet. The render module
// calls it before each frame it draws, once the scene's components are all ready.
void merge_static_batches();

}  // namespace engine
