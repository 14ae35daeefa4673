// Meshes on the CPU: vertices (position, normal, uv), triangles, and submeshes, one per material
// index. The built-in shapes are unit sized and centred like the ones scenes were authored for:
// "box" 1 x 1 x 1, "sphere" 1 across, "cylinder" 1 across and 2 high along y, "plane" 10 x 10
// facing up. Other components (the track) register meshes of their own by name; the renderer
// uploads a mesh again when its version changes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/values.hpp"

namespace engine {

struct MeshVertex {
  Vec3 position;
  Vec3 normal;
  Vec2 uv;
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  struct Submesh {
    std::uint32_t first = 0, count = 0;  // a range of `indices`
  };
  std::vector<Submesh> submeshes;  // empty: one submesh of every index
  std::uint64_t version = 1;
};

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

}  // namespace engine
