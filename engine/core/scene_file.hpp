// Scene and template files: JSON under content/scenes/NAME.json ({"objects": [...]}) and
// content/resources/PATH.json ({"object": {...}}). An object entry may hold "name", "tag", "layer",
// "active", "position", "rotation" (Euler degrees), "scale", "survives_loads", "template" (an
// instance of another template, whose root takes this entry's name and transform), "components"
// ([{"class": NAME, FIELD: VALUE ...}], a behaviour also "enabled": false to start switched off)
// and "children". Object references in fields name an object
// of the same file, else a living one; a name that more than one object of the file has (written
// twice, or brought by two instances of a template) is no reference but a fault.
//
// A file is checked whole before anything of it comes to life: a fault (syntax, unknown key,
// class or field, wrong type, missing object) creates nothing and is reported with the file and
// the place (line and column for syntax, the JSON path otherwise). So is a file that breaks a
// limit that keeps the stack and memory safe: JSON nested deeper than 256 levels, objects deeper
// than 64 (counted through templates, at most 16 of them inside each other), or a load that would
// build more than 100000 objects.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/values.hpp"

namespace engine {

class SceneObject;
class World;

struct ContentError {
  std::string file;
  std::string where;
  std::string message;
  std::string text() const;
};

struct BuildResult {
  std::vector<SceneObject*> roots;
  std::vector<SceneObject*> made;  // every object built, in file order
  std::optional<ContentError> error;
  bool ok() const { return !error; }
};

// Builds every object of the scene file, not yet alive: the caller brings `made` to life
// (World::bring_to_life, creation calls in file order) once it is ready for them.
BuildResult build_scene_file(World& world, const std::filesystem::path& file);

// Creates an instance of the template at a world position and rotation, under `parent` if given.
// A missing or broken template creates nothing and gives an error.
BuildResult instantiate_template(World& world, const std::string& path, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent = nullptr);

// Builds a copy of `original` from its entry, under the same parent at the same local pose, and
// brings it to life. References to objects inside the original name the copy's own; others stay.
// What components made at run time below it is left out, as the copy's components make their own,
// and so are components built in code without the registry.
BuildResult copy_object(World& world, const SceneObject& original);

// Forgets parsed templates (a test that rewrites content files).
void clear_template_cache();

}  // namespace engine
