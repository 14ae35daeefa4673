#include "engine/screen/image.hpp"

#include <map>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace engine {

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
  auto img = read_png(*file, error);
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
