/*
 * Turns the names that scenes, templates and loaders use into files on disk. A path is first
 * checked as text, then tried in the content folders, and a hit is accepted only once its links
 * have been followed; a scene is found by listing its folder instead. What locate finds is
 * remembered per path and extension list, while misses are not. Failures come back as an empty
 * result, with a warning or a reason where one is due.
 */
#include "engine/core/resources.hpp"

#include <algorithm>
#include <cctype>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace fs = std::filesystem;

namespace {
std::string lower(std::string s) {
  // The unsigned char matters: tolower is undefined for the negative values a plain char can take.
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}
}  // namespace

Resources::Resources(fs::path content_root) : root_(std::move(content_root)) {}

void Resources::note_asker(const std::string& path, std::string asker) { askers_[path] = std::move(asker); }

bool Resources::inside_content(const fs::path& file) const {
  std::error_code ec;
  // Resolved on first need and kept; a failure leaves it empty, so the next call tries again.
  if (canonical_root_.empty()) {
    canonical_root_ = fs::canonical(root_, ec);
    if (ec) {
      canonical_root_.clear();
      return false;
    }
  }
  const fs::path& root = canonical_root_;
  const fs::path real = fs::canonical(file, ec);
  if (ec) return false;
  // Compared part by part, so that "content2/x" is not taken for a file of "content".
  auto [r, f] = std::mismatch(root.begin(), root.end(), real.begin(), real.end());
  // Reaching the root's end means that all its parts matched. For root /a/content,
  // /a/content/x.png gets there, while /a/content2/x stops at "content2".
  return r == root.end();
}

bool Resources::is_safe_path(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
  if (path.find('\\') != std::string::npos || path.find('\0') != std::string::npos) return false;
  // Whole parts are compared, so "a..b" passes and "a/../b" does not.
  for (const auto& part : fs::path(path))
    if (part == ".." || part == ".") return false;
  return !fs::path(path).has_root_name();
}

std::optional<fs::path> Resources::locate(const std::string& path, const std::vector<std::string>& extensions,
                                          bool warn_if_missing, std::string* refusal) const {
  auto refuse = [&](const std::string& why) -> std::optional<fs::path> {
    if (refusal)
      *refusal = why;
    else
      warn_once(why);
    return std::nullopt;
  };
  if (path.empty()) return std::nullopt;
  // Only what passed every check below is kept, so a path found here is safe.
  std::string key = path;
  // The NUL keeps "Brake" with ".png" apart from "Brake.png" with no extension.
  for (const auto& ext : extensions) key += '\0' + ext;
  if (auto it = found_.find(key); it != found_.end()) {
    std::error_code ec;
    if (fs::is_regular_file(it->second, ec)) return it->second;
    found_.erase(it);  // gone since: looked for again, and said missing if it is
  }
  if (!is_safe_path(path))
    return refuse("resource path \"" + path + "\" refused: it must stay inside the content folder");
  // Authored files first, then what the build's generators made.
  for (const char* folder : {"resources", "generated"}) {
    // The folder outranks the extension: given .png then .wav, resources/x.wav wins over
    // generated/x.png.
    for (const auto& ext : extensions) {
      fs::path p = root_ / folder / (path + ext);
      std::error_code ec;
      if (!fs::is_regular_file(p, ec)) continue;
      if (inside_content(p)) return found_[std::move(key)] = p;
      // The search ends here, even if a later candidate would do.
      return refuse(p.string() + ": refused: a link leads it out of the content folder " + root_.string());
    }
  }
  if (warn_if_missing) {
    std::string message = "missing resource \"" + path + "\" (looked in " + (root_ / "resources").string() + ")";
    // Askers are keyed by the path as written, without extension.
    if (auto it = askers_.find(path); it != askers_.end()) message += ", asked for by " + it->second;
    warn_once(message);
  }
  return std::nullopt;
}

std::optional<fs::path> Resources::scene_file(const std::string& name) const {
  if (name.empty() || !is_safe_path(name) || name.find('/') != std::string::npos) return std::nullopt;
  const std::string want = lower(name);
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_ / "scenes", ec)) {
    // Only the stem ignores case; the extension must be exactly ".json".
    if (entry.path().extension() != ".json" || lower(entry.path().stem().string()) != want) continue;
    std::error_code file_ec;
    if (!fs::is_regular_file(entry.path(), file_ec)) continue;
    if (inside_content(entry.path())) return entry.path();
    warn_once(entry.path().string() + ": refused: a link leads it out of the content folder " + root_.string());
    return std::nullopt;
  }
  return std::nullopt;
}

std::vector<std::string> Resources::scene_names() const {
  std::vector<std::string> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(root_ / "scenes", ec))
    if (entry.path().extension() == ".json") out.push_back(entry.path().stem().string());
  // Directory order is unspecified, so sorting keeps the list stable.
  std::sort(out.begin(), out.end());
  return out;
}

Resources& resources() { return Runtime::current().resources; }

}  // namespace engine
