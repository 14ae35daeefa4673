/*
 * Reads and writes image files through the stb libraries, which work top row first, and flips the
 * rows on the way in and out. Faults come back as text, not as exceptions.
 */
#include "engine/assets/image_loader.hpp"

#include <cstring>

#include <stb_image.h>
#include <stb_image_write.h>

namespace engine {
namespace {
// Swaps rows from both ends inwards through one spare row. With height 5 it swaps 0 with 4 and 1
// with 3, and row 2 stays.
void flip_rows(std::vector<std::uint8_t>& rgba, int width, int height) {
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = rgba.data() + y * row;
    std::uint8_t* b = rgba.data() + (height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}
}  // namespace

std::optional<Image> read_png(const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0, channels = 0;
  // The last argument asks for four channels whatever the file holds, so the sizes below can count
  // on 4 bytes a pixel.
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
    return std::nullopt;
  }
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  flip_rows(img.rgba, w, h);
  return img;
}

bool read_png_size(const std::filesystem::path& file, int& width, int& height, std::string& error) {
  int channels = 0;
  if (!stbi_info(file.string().c_str(), &width, &height, &channels)) {
    error = std::string("not a readable PNG (") + stbi_failure_reason() + ")";
    return false;
  }
  return true;
}

std::string write_png(const std::filesystem::path& file, const Image& image) {
  if (image.width <= 0 || image.height <= 0) return "the image is empty";
  // The flip works on a copy, so the caller's image keeps its order. Its rgba must hold width *
  // height * 4 bytes, as the flip goes by the sizes alone.
  std::vector<std::uint8_t> top_first = image.rgba;
  flip_rows(top_first, image.width, image.height);
  if (!stbi_write_png(file.string().c_str(), image.width, image.height, 4, top_first.data(), image.width * 4))
    return "cannot be written";
  return {};
}

}  // namespace engine
