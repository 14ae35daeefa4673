// The parent of a level's per-train variants (such as the stop zones laid out for each train's
// length): on its first frame only the child whose name, from its sixth character on, is the
// chosen train's number stays active. A child whose name has no number there is hidden.
#pragma once
#include "engine/core/engine.hpp"

class Trainfinishpoint : public engine::Behaviour {
 public:
  void first_frame() override;
};
