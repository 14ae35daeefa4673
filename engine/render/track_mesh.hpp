// The looks of the track: every track piece gets a mesh built along its own curve (ballast bed,
// sleepers, two rails), cut into tiles of about 50 m so that the renderer leaves out the tiles that
// are out of view or beyond the fog, with cheaper stand-ins for sleepers and rails far away. The
// mesh is in the piece's own coordinates and drawn with the piece's object, so a piece moved into a
// junction's thrown position carries its rails along at once. Reads track pieces; never changes
// them.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/render/mesh_data.hpp"

namespace engine {

class TrackPiece;

// The materials of a track mesh's submeshes, in the order the mesh renderer holds them.
enum TrackMaterial : std::uint32_t { kBallast = 0, kSleepers = 1, kRails = 2, kFarSleepers = 3 };

// From this distance on, sleepers are one strip of their mean colour over the ballast and rails
// are their top faces only, followed more coarsely on curves.
constexpr float kTrackDetailDistance = 120;

// Ballast, sleepers and rails along the piece's curve, in its own coordinates: for each tile a
// submesh per part (ballast; sleepers and rails near; their stand-ins far), all with the tile's
// bounds.
std::shared_ptr<const MeshData> build_track_mesh(const TrackPiece& piece);

class World;

// Gives every track piece without looks of its own a mesh renderer with the track's mesh. The
// render module calls it before it draws with the newest object id it has already looked at
// (`seen`, updated), so pieces created during play get theirs too; a piece added to an object the
// renderer has already seen gets none.
void give_track_looks(const World& world, std::uint64_t& seen);
// Forgets the meshes of the pieces that go with the scene being unloaded.
void forget_track_looks(const World& world);

}  // namespace engine
