// The looks of the track: every track piece gets a mesh built along its own curve (ballast bed,
// sleepers, two rails; one submesh each, so each has its own material) when its scene comes to
// is first drawn. The mesh is in the piece's own coordinates, so a piece moved into a junction's thrown
// position carries its rails along. Reads track pieces; never changes them.
#pragma once
#include <memory>

#include "engine/render/mesh_data.hpp"

namespace engine {

class TrackPiece;

// Ballast, sleepers and rails along the piece's curve, in its own coordinates.
std::shared_ptr<const MeshData> build_track_mesh(const TrackPiece& piece);

class World;

// Gives every track piece without looks of its own a mesh renderer with the track's mesh; the
// renderer calls it before it draws, so pieces created during play get theirs too.
void give_track_looks(const World& world);
// Forgets the meshes of the pieces that go with the scene being unloaded.
void forget_track_looks(const World& world);

}  // namespace engine
