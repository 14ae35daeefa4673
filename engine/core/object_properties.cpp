/*
 * Looks up named readers in a process-wide table, created with the built-in entries on first use
 * and extended or overridden by later registrations, and runs the one found on the given object.
 */
#include "engine/core/object_properties.hpp"

#include <cstdio>
#include <cstdlib>
#include <map>

#include "engine/core/scene_object.hpp"

namespace engine {
namespace {
std::map<std::string, PropertyReader>& readers() {
  static std::map<std::string, PropertyReader> m = {
      {"active", [](const SceneObject& o) -> std::optional<nlohmann::json> { return o.active(); }},
      {"x", [](const SceneObject& o) -> std::optional<nlohmann::json> { return readable(o.position().x); }},
      {"y", [](const SceneObject& o) -> std::optional<nlohmann::json> { return readable(o.position().y); }},
      {"z", [](const SceneObject& o) -> std::optional<nlohmann::json> { return readable(o.position().z); }},
      // Where the player sees it (blended between physics steps).
      {"shown.x", [](const SceneObject& o) -> std::optional<nlohmann::json> { return readable(o.shown_position().x); }},
      {"shown.y", [](const SceneObject& o) -> std::optional<nlohmann::json> { return readable(o.shown_position().y); }},
      {"shown.z", [](const SceneObject& o) -> std::optional<nlohmann::json> { return readable(o.shown_position().z); }},
  };
  return m;
}
}  // namespace

void add_object_property(const std::string& name, PropertyReader reader) { readers()[name] = std::move(reader); }

std::optional<nlohmann::json> read_object_property(const SceneObject& object, const std::string& name) {
  auto it = readers().find(name);
  // An unknown name gives the same empty result as a reader with nothing to report;
  // is_object_property tells the two apart.
  if (it == readers().end()) return std::nullopt;
  return it->second(object);
}

bool is_object_property(const std::string& name) { return readers().count(name) > 0; }

double readable(float value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(value));
  return std::strtod(buf, nullptr);
}

}  // namespace engine
