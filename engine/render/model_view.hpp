// A model file shown in the scene: on its object, `ModelView` ("model": "Trains/Steam", the file
// content/resources/Trains/Steam.glb) builds the model's node tree as child objects (named as the
// nodes, with their transforms) and gives each node with a mesh a mesh renderer: the mesh is
// registered once per file and mesh, one part per primitive, with the primitive's material (base
// colour, texture, vertex colours). The model's clips are the clip player's under the model's path
// and the clip's name ("Trains/Steam/Wheelspin"), their tracks naming the node objects built here.
//
// A file is read once per runtime and shared, read-only, by all its placements; the runtime's
// resources keep it (so a second runtime, whose content may differ, reads it afresh), and a file
// changed on disk since is read again. A missing file is the resources' one warning (naming who
// asked); a broken one is one warning naming the file and the first object that placed it, and
// nothing is built for any of its placements; the next say nothing more while that first one lives.
// The objects that living placements have built are bounded (kModelObjectBudget): a placement that
// would go past it is refused, with one warning naming the scene, the object and the model. This
// module owns the models' cache and the objects built from them; it does not touch the renderer's
// GPU copies.
#pragma once
#include <cstddef>
#include <limits>
#include <memory>
#include <string>

#include "engine/assets/model.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

// Our biggest level's models build about 2,200 objects; a file that asks for twenty times that is
// not scenery but a load that would stall for seconds and take hundreds of megabytes.
inline constexpr std::size_t kModelObjectBudget = 50'000;

struct ModelCache;

class ModelView : public Component {
 public:
  ResourceRef model;
  // Given to every mesh renderer built (MeshRenderer::shown_to): how far away the model is drawn.
  float shown_to = std::numeric_limits<float>::infinity();
  // A cheaper stand-in drawn instead of the model from `far_from` metres on (to `shown_to`),
  // built below a child "Far": a tree's crown as a few facets far away, where its shape is a few
  // pixels and its triangles would cost as much as near.
  ResourceRef far_model;
  float far_from = std::numeric_limits<float>::infinity();

  // The model built, null when none was.
  const std::shared_ptr<const Model>& loaded() const { return loaded_; }

  static void describe(ClassBuilder<ModelView>& c);

 private:
  void ready() override;
  void detached() override;
  // Builds `m`'s nodes below `root`, their renderers drawn from `from` to `to` metres away.
  void build(const Model& m, const std::string& key, SceneObject* root, float from, float to);
  std::shared_ptr<const Model> loaded_;
  // Held, not looked up, so that the objects built are given back to the budget even when the
  // runtime's resources are gone before its objects.
  std::shared_ptr<ModelCache> cache_;
  std::size_t built_ = 0;
};

// The model of resource `path` as this runtime's cache holds it, read on first use; null (and
// `error` says why) for none. `file`, when given, receives the name its meshes and images are
// registered under (the file it was read from).
std::shared_ptr<const Model> find_model(const std::string& path, std::string& error, std::string* file = nullptr);

}  // namespace engine
