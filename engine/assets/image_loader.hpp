// Images on the CPU: PNG files read into RGBA8 and written from RGBA8. Rows are stored bottom row
// first, as OpenGL wants them, in both directions. No GL here: tests and tools use it headless.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4, bottom row first
  const std::uint8_t* pixel(int x, int y) const { return &rgba[(static_cast<std::size_t>(y) * width + x) * 4]; }
};

// Reads a PNG; on a fault returns nothing and says why in `error`.
std::optional<Image> read_png(const std::filesystem::path& file, std::string& error);
// A PNG's size from its header alone, without decoding its pixels; false (and `error`) for a file
// that is not a readable PNG.
bool read_png_size(const std::filesystem::path& file, int& width, int& height, std::string& error);
// Writes a PNG; returns an error text, empty on success.
std::string write_png(const std::filesystem::path& file, const Image& image);

}  // namespace engine
