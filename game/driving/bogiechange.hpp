// Shows only the chosen train's wagons: a wagon in `Bogies` belongs to train N when its name is
// exactly "Bogie" followed by N. Published as `mee` so the showroom can re-apply the choice.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"

class Bogiechange : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Bogiechange> mee;
  // Authored: the wagon objects of the train model.
  std::vector<engine::ObjectRef> Bogies;

  static void describe(engine::ClassBuilder<Bogiechange>& c);
  void first_frame() override;
  void Changebogies();
};
