// PNG images: decoding a file into RGBA pixels, and a cache of texture resources by path name, so
// that screen elements can ask for a texture's size and the renderer for its pixels. The one place
// that compiles stb_image. Loading the empty path is no texture, silently; a missing or broken
// file is no texture and one warning.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgba;  // rows from the top, 4 bytes a pixel
};

// Decodes a PNG (or any format stb_image reads); an error text on failure.
std::optional<Image> load_image(const std::filesystem::path& file, std::string& error);

// The texture resource `path` ("Brake" is content/resources/Brake.png or content/generated/Brake.png)
// of the current runtime's content, decoded once and kept; null for none.
std::shared_ptr<const Image> texture_image(const std::string& path);

// Forgets decoded textures (tests that rewrite content, a new content folder).
void clear_texture_cache();

}  // namespace engine
