// 3D models from glTF 2.0 binary files (.glb): the node tree with each node's transform and mesh,
// the meshes' triangle lists (positions, normals, texture coordinates, vertex colours) by
// material, the materials (base colour, its texture, emissive colour, two-sidedness), their
// images decoded to RGBA, and the animation clips (per node: translation, rotation or scale
// keys, linear or stepped). Plain data: turning it into scene objects, GPU meshes and clips is
// for the layers above. A file is read whole and checked: a fault (not glTF, an accessor outside
// its buffer, an index past the vertices, a reference to a missing node, more than the limits
// below) gives no model and one reason. A model never reads another file: a reference to an
// outside buffer or image is refused, so a file cannot make the game open paths of its choosing.
// The file's lists are counted before the glTF loader builds them, so a file of a million empty
// nodes is refused for what it is instead of taking gigabytes first.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/image_loader.hpp"
#include "engine/core/values.hpp"

namespace engine {

struct ModelMaterial {
  std::string name;
  Colour base_colour{1, 1, 1, 1};
  int base_texture = -1;  // index into Model::images, -1 for none
  Vec3 emissive{0.0f};
  bool double_sided = false;
};

// One material's triangles of a mesh. Normals, uvs and colours are empty when the file has none;
// otherwise there is one per position.
struct ModelPrimitive {
  std::vector<Vec3> positions, normals;
  std::vector<Vec2> uvs;
  std::vector<Colour> colours;
  std::vector<std::uint32_t> indices;  // three per triangle
  int material = -1;                   // index into Model::materials, -1 for the default look
};

struct ModelMesh {
  std::string name;
  std::vector<ModelPrimitive> primitives;
};

struct ModelNode {
  std::string name;
  int parent = -1;
  std::vector<int> children;
  Vec3 translation{0.0f};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
  int mesh = -1;
};

struct ModelChannel {
  enum class Property { Translation, Rotation, Scale };
  int node = -1;
  Property property = Property::Translation;
  bool step = false;              // stepped keys; linear otherwise
  std::vector<float> times;       // seconds, rising
  std::vector<glm::vec4> values;  // x, y, z (and w for a rotation, x y z w), one per time
};

struct ModelClip {
  std::string name;
  std::vector<ModelChannel> channels;
  float length = 0;  // the last key's time
};

struct Model {
  std::vector<ModelNode> nodes;
  std::vector<int> roots;  // the nodes of the file's scene, in order
  std::vector<ModelMesh> meshes;
  std::vector<ModelMaterial> materials;
  std::vector<Image> images;
  std::vector<ModelClip> clips;
};

// What one model may hold at most. Each node becomes a scene object for every placement, so nodes
// are bounded far tighter than bytes: our own models have at most a handful. A chain of nodes costs
// each of its objects a walk to the root (is it active, where is it) and the renderer a recursion,
// hence the bound on depth; ours are two deep.
inline constexpr std::size_t kModelMaxBytes = 64u << 20;
inline constexpr std::size_t kModelMaxVertices = 2'000'000;
inline constexpr std::size_t kModelMaxNodes = 4096;
inline constexpr std::size_t kModelMaxDepth = 64;
// Any other list of the file (accessors, meshes, materials ...): ours hold a few dozen entries.
inline constexpr std::size_t kModelMaxListEntries = 4096;

std::optional<Model> read_model(const std::filesystem::path& file, std::string& error);
std::optional<Model> read_model_bytes(const std::vector<unsigned char>& bytes, std::string& error);

}  // namespace engine
