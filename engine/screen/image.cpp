#include "engine/screen/image.hpp"

#include <map>

// The library is third-party code; its own warnings are not ours to fix.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_IMPLEMENTATION
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#pragma GCC diagnostic pop

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace engine {

std::optional<Image> load_image(const std::filesystem::path& file, std::string& error) {
  int w = 0, h = 0, channels = 0;
  unsigned char* data = stbi_load(file.string().c_str(), &w, &h, &channels, 4);
  if (!data) {
    error = stbi_failure_reason() ? stbi_failure_reason() : "cannot be decoded";
    return std::nullopt;
  }
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(data, data + static_cast<std::size_t>(w) * h * 4);
  stbi_image_free(data);
  return img;
}

namespace {
// Keyed by the file found, so two content folders never share an entry.
std::map<std::string, std::shared_ptr<const Image>>& cache() {
  static std::map<std::string, std::shared_ptr<const Image>> c;
  return c;
}
}  // namespace

std::shared_ptr<const Image> texture_image(const std::string& path) {
  if (path.empty()) return nullptr;
  auto file = resources().locate(path, {".png"});
  if (!file) return nullptr;
  auto key = file->string();
  auto it = cache().find(key);
  if (it != cache().end()) return it->second;
  std::string error;
  auto img = load_image(*file, error);
  std::shared_ptr<const Image> entry;
  if (img)
    entry = std::make_shared<const Image>(std::move(*img));
  else
    warn_once("texture " + key + ": " + error);
  cache()[key] = entry;
  return entry;
}

void clear_texture_cache() { cache().clear(); }

}  // namespace engine
