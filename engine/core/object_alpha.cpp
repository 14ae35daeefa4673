/*
 * Keeps a process-wide ordered list of parts; reading stops at the first part that answers, while
 * writing visits them all.
 */
#include "engine/core/object_alpha.hpp"

#include <utility>
#include <vector>

namespace engine {
namespace {
std::vector<std::pair<std::string, AlphaPart>>& parts() {
  static std::vector<std::pair<std::string, AlphaPart>> p;
  return p;
}
}  // namespace

void add_alpha_part(const std::string& name, AlphaPart part) {
  for (auto& [n, p] : parts())
    if (n == name) {
      p = std::move(part);
      return;
    }
  parts().emplace_back(name, std::move(part));
}

std::optional<float> object_alpha(const SceneObject& object) {
  for (const auto& [name, part] : parts())
    if (auto a = part.get(object)) return a;
  return std::nullopt;
}

bool set_object_alpha(SceneObject& object, float alpha) {
  bool any = false;
  // The setter stands left of the || so that it runs for every part; the other order would skip
  // the rest after one success.
  for (const auto& [name, part] : parts()) any = part.set(object, alpha) || any;
  return any;
}

}  // namespace engine
