// A model file shown in the scene: on its object, `ModelView` ("model": "Trains/Steam", the file
// content/resources/Trains/Steam.glb) builds the model's node tree as child objects (named as the
// nodes, with their transforms) and gives each node with a mesh a mesh renderer: the mesh is
// registered once per file and mesh, one part per primitive, with the primitive's material (base
// colour, texture, vertex colours). A missing or broken file is one warning naming the file and
// the object, and nothing is built. The model's clips are the clip player's under the model's path
// and the clip's name ("Trains/Steam/Wheelspin"), their tracks naming the node objects built here.
#pragma once
#include <limits>
#include <memory>
#include <string>

#include "engine/assets/model.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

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
  // Builds `m`'s nodes below `root`, their renderers drawn from `from` to `to` metres away.
  void build(const Model& m, const std::string& key, SceneObject* root, float from, float to);
  std::shared_ptr<const Model> loaded_;
};

// The model of resource `path`, read once and kept; null (and `error` says why) for none. `file`,
// when given, receives the file it was read from, the name its meshes and images are kept under.
std::shared_ptr<const Model> find_model(const std::string& path, std::string& error, std::string* file = nullptr);

}  // namespace engine
