// libFuzzer target for the model reader: each input is the bytes of a .glb file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/model.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const std::vector<unsigned char> bytes(data, data + size);
  const auto model = engine::read_model_bytes(bytes, error);
  // A model read whole must hold what it says: every index within its primitive's vertices.
  if (model)
    for (const auto& mesh : model->meshes)
      for (const auto& p : mesh.primitives)
        for (std::uint32_t i : p.indices)
          if (i >= p.positions.size()) __builtin_trap();
  return 0;
}
