// libFuzzer target for the model reader: each input is the bytes of a .glb file. A model that is
// read must hold what it says and keep within the model limits; anything else is a finding.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::vector<unsigned char> bytes(data, data + size);
  const auto model = engine::read_model_bytes(bytes, error);
  if (!model) return 0;
  // Every index within its primitive's vertices.
  for (const auto& mesh : model->meshes)
    for (const auto& p : mesh.primitives)
      for (std::uint32_t i : p.indices)
        if (i >= p.positions.size()) __builtin_trap();
  // No more nodes than a model may hold, each within the depth a model may have; a parent past the
  // nodes or a walk that does not end would be found here too.
  if (model->nodes.size() > engine::kModelMaxNodes) __builtin_trap();
  for (const auto& n : model->nodes) {
    std::size_t depth = 1;
    for (int p = n.parent; p >= 0; p = model->nodes[static_cast<std::size_t>(p)].parent) {
      if (static_cast<std::size_t>(p) >= model->nodes.size() || ++depth > engine::kModelMaxDepth) __builtin_trap();
    }
  }
  return 0;
}
