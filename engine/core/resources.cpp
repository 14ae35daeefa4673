#include "engine/core/resources.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

Resources::Resources(fs::path content_root) : root_(std::move(content_root)) {}

bool Resources::is_safe_path(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  for (const auto& part : fs::path(path))
    if (part == ".." || part == ".") return false;
  return !fs::path(path).has_root_name();
}

std::optional<fs::path> Resources::locate(const std::string& path, const std::vector<std::string>& extensions,
                                          bool warn_if_missing) const {
  if (path.empty()) return std::nullopt;
  if (!is_safe_path(path)) {
    warn_once("resource path \"" + path + "\" refused: it must stay inside the content folder");
    return std::nullopt;
  }
  // Authored files first, then what the build's generators made.
  for (const char* folder : {"resources", "generated"}) {
    for (const auto& ext : extensions) {
      fs::path p = root_ / folder / (path + ext);
      std::error_code ec;
      if (fs::is_regular_file(p, ec)) return p;
    }
  }
  if (warn_if_missing) warn_once("missing resource \"" + path + "\" (looked in " + (root_ / "resources").string() + ")");
  return std::nullopt;
}

std::optional<fs::path> Resources::scene_file(const std::string& name) const {
  if (name.empty() || !is_safe_path(name) || name.find('/') != std::string::npos) return std::nullopt;
  const std::string want = lower(name);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_ / "scenes", ec)) {
    if (entry.path().extension() != ".json") continue;
    if (lower(entry.path().stem().string()) == want) return entry.path();
  }
  return std::nullopt;
}

std::vector<std::string> Resources::scene_names() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_ / "scenes", ec))
    if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  std::sort(out.begin(), out.end());
  return out;
}

Resources& resources() { return Runtime::current().resources; }

}  // namespace engine
