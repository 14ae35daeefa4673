// Resources by path under the content folder: "Trainupgrade/Train3" names
// content/resources/Trainupgrade/Train3.json (a template), "Brake" names content/resources/Brake.png
// (a texture); files that the build's generators make (placeholder art and sounds) live in
// content/generated/ (not in git) and are found the same way. A path that is absolute or climbs
// out with "..", or a file that a link leads out of the content folder, is refused; the empty path
// is no resource (silently); a missing one is no resource and one warning, which names the file
// and object that asked for it when a scene or template did. Each kind of resource has its own
// loader elsewhere; this module only finds files, and holds a slot where a loader may keep what it
// read for as long as the runtime lives.
//
// A scene names the same few files hundreds of times (a tree model per tree), so what `locate`
// found is kept: asked again, it checks only that the file is still a file there (one stat, where
// a first look takes a dozen, most of them following the folder's links); one gone since is looked
// for again. A path that found nothing is looked for afresh every time, so a file added while the
// game runs is found. What is kept is the runtime's own: the next runtime looks again. (A file put
// into resources/ while the game runs, over one of generated/ found before, is not seen until then.)
#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Resources {
 public:
  explicit Resources(std::filesystem::path content_root);
  const std::filesystem::path& content_root() const { return root_; }

  // The file for `path` with one of the extensions (".png", ".wav" ...), or none. A refused path
  // is a warning, or, when `refusal` is given, the reason written there.
  std::optional<std::filesystem::path> locate(const std::string& path, const std::vector<std::string>& extensions,
                                              bool warn_if_missing = true, std::string* refusal = nullptr) const;
  // A scene file by name, without regard to letter case; none if there is no such scene.
  std::optional<std::filesystem::path> scene_file(const std::string& name) const;
  // The names of the scenes in content/scenes, sorted; none when the folder cannot be read.
  std::vector<std::string> scene_names() const;

  // True for a path that stays inside the content folder.
  static bool is_safe_path(const std::string& path);

  // Remembers who named `path` ("FILE: /objects/3/components/0/texture (object \"Lever\")"), for
  // the warning should it be missing; a later load that names it again takes its place.
  void note_asker(const std::string& path, std::string asker);

  // What the loaders of the layers above keep for this runtime (the parsed models), one slot per
  // loader, each its own type: it goes with the runtime, so nothing read for one runtime's content
  // is taken for another's.
  std::map<std::string, std::shared_ptr<void>> kept;

 private:
  // True when `file` (which exists) resolves, links followed, inside the content folder.
  bool inside_content(const std::filesystem::path& file) const;

  std::filesystem::path root_;
  mutable std::filesystem::path canonical_root_;  // the root, links followed; empty until found
  std::map<std::string, std::string> askers_;
  // What locate found, by path and extensions.
  mutable std::map<std::string, std::filesystem::path, std::less<>> found_;
};

Resources& resources();

}  // namespace engine
