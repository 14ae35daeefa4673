// Writes the render test's textures into the folder given on the command line (the build passes
// content/generated/Rendertest): a checker board and a brick-like pattern, as PNG files.
#include <cstdio>
#include <filesystem>

#include "engine/render/image_loader.hpp"

namespace {
engine::Image pattern(int size, int cells, bool bricks) {
  engine::Image img;
  img.width = img.height = size;
  img.rgba.resize(static_cast<std::size_t>(size) * size * 4);
  const int cell = size / cells;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      std::uint8_t* p = &img.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
      bool dark;
      if (bricks) {
        const int row = y / cell, shift = (row % 2) * cell / 2;
        dark = (y % cell) < 2 || ((x + shift) % (cell * 2)) < 2;
      } else {
        dark = ((x / cell) + (y / cell)) % 2 == 0;
      }
      const std::uint8_t v = dark ? 70 : 235;
      p[0] = p[1] = p[2] = v;
      p[3] = 255;
    }
  return img;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_textures OUTPUT_DIR\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  for (auto [name, img] : {std::pair{"Checker", pattern(128, 8, false)}, std::pair{"Bricks", pattern(128, 8, true)}}) {
    std::filesystem::path tmp = dir / (std::string(name) + ".png.tmp");
    std::string e = engine::write_png(tmp, img);
    std::filesystem::rename(tmp, dir / (std::string(name) + ".png"), ec);
    if (!e.empty() || ec) {
      std::fprintf(stderr, "make_textures: %s: cannot be written\n", name);
      return 1;
    }
  }
  return 0;
}
