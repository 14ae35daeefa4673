// On a goods train's model: the loaded and the empty look of each wagon, in stop order. On its
// first frame the empty looks are hidden; at a counted stop N (`Createempty`, through `Mee`)
// wagon N's loaded look is hidden and its empty look shown. Owns only the shown state of the
// objects in its two lists; it never touches the cars' bodies, so the train runs on unchanged.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"

class Checkemptybodies : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Checkemptybodies> Mee;
  // Authored: entry N is the loaded wagon for stop N, and its empty version.
  std::vector<engine::ObjectRef> Bogies;
  std::vector<engine::ObjectRef> Emptybogies;

  static void describe(engine::ClassBuilder<Checkemptybodies>& c);
  void first_frame() override;
  // Swaps wagon `Move.finishcount` (1 to 3) for its empty version; other counts do nothing.
  void Createempty();
};
