// Meshes on the CPU: vertices (position, normal, uv), triangles, and submeshes (ranges of
// triangles, each drawn with one material, shown within a range of distances, with its own bounds
// for culling). The built-in shapes are unit sized and centred like the ones scenes were authored for:
// "box" 1 x 1 x 1, "sphere" 1 across, "cylinder" 1 across and 2 high along y, "plane" 10 x 10
// facing up. Other components (the track, models) register meshes of their own by name; the renderer
// uploads a mesh again when its version changes.
#pragma once
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image_loader.hpp"
#include "engine/core/values.hpp"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
  Colour colour{1, 1, 1, 1};  // multiplies the material's colour (a model's painted vertices)
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  struct Submesh {
    std::uint32_t first = 0, count = 0;  // a range of `indices`
    std::uint32_t material = 0;          // index into the mesh renderer's materials
    // Drawn while the camera is at least `shown_from` and less than `shown_to` from the bounds: a
    // part and its cheaper stand-in share bounds and meet at one distance, so one of them shows.
    float shown_from = 0;
    float shown_to = std::numeric_limits<float>::infinity();
    // In the mesh's own coordinates; left empty (min above max), the renderer fits them to the
    // part's vertices.
    Vec3 min{std::numeric_limits<float>::infinity()};
    Vec3 max{-std::numeric_limits<float>::infinity()};
  };
  std::vector<Submesh> submeshes;  // empty: one submesh of every index, material 0
  std::uint64_t version = 1;
};

// Ends the submesh of `m` that began at index `first`: the indices added since, drawn with
// `material` from `from` to `to` metres away (mesh builders lay their parts one after another).
// A part with no triangles adds nothing.
void end_submesh(MeshData& m, std::size_t first, std::uint32_t material, float from, float to);

std::shared_ptr<const MeshData> make_box();
std::shared_ptr<const MeshData> make_plane();
std::shared_ptr<const MeshData> make_sphere(int rings = 16, int segments = 24);
std::shared_ptr<const MeshData> make_cylinder(int segments = 24);

// The mesh of that name: a built-in shape or one registered; null for an unknown name.
std::shared_ptr<const MeshData> find_mesh(const std::string& name);
// Registers (or replaces) a mesh; give a replacement a higher version.
void register_mesh(const std::string& name, std::shared_ptr<const MeshData> mesh);
// Forgets a registered mesh (its object is gone); the renderer frees its copy on the GPU.
void unregister_mesh(const std::string& name);

// Images that a component holds in memory (a model's textures), registered under a name that
// materials use as their texture; they are looked for before the texture files of the content.
void register_image(const std::string& name, std::shared_ptr<const Image> image);
std::shared_ptr<const Image> find_registered_image(const std::string& name);

}  // namespace engine
