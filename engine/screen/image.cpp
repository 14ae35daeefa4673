/*
 * Finds PNG textures among the resources and remembers their sizes, while pixels are decoded anew
 * on each request. Sizes stay cached until clear_texture_cache, even if the file changes
 * meanwhile.
 */
#include "engine/screen/image.hpp"

#include <map>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace engine {

namespace {
// Keyed by the file found, so two content folders never share an entry.
std::map<std::string, std::optional<ImageSize>>& cache() {
  static std::map<std::string, std::optional<ImageSize>> c;
  return c;
}
}  // namespace

std::optional<ImageSize> texture_size(const std::string& path) {
  if (path.empty()) return std::nullopt;
  auto file = resources().locate(path, {".png"});
  if (!file) return std::nullopt;
  const auto key = file->string();
  if (auto it = cache().find(key); it != cache().end()) return it->second;
  std::string error;
  ImageSize size;
  std::optional<ImageSize> entry;
  if (read_png_size(*file, size.width, size.height, error))
    entry = size;
  else
    warn_once("texture " + key + ": " + error);
  // An unreadable header is cached as an empty entry, so the file is not parsed again.
  cache()[key] = entry;
  return entry;
}

std::shared_ptr<const Image> texture_image(const std::string& path) {
  // Going through texture_size first rejects an empty path, a missing file or a bad header before
  // any pixels are decoded.
  if (!texture_size(path)) return nullptr;
  auto file = resources().locate(path, {".png"});
  std::string error;
  auto img = file ? read_png(*file, error) : std::nullopt;
  return img ? std::make_shared<const Image>(std::move(*img)) : nullptr;
}

void clear_texture_cache() { cache().clear(); }

}  // namespace engine
