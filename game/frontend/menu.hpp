// The menu scene's controller. For now only its game flags.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Menu : public engine::Behaviour {
 public:
  // The selected train, 1 to 5. Train 1 from the start, so that a level loaded without the menu
  // (a scene given on the command line, a script's load) plays with a whole train and its stop zones.
  static inline int Trainnumber = 1;
  // The level chosen to play next.
  static inline int Levelnumber = 0;
  // The menu opens from the level complete screen's "Next".
  static inline bool islevelcomplete = false;
  // The level select page is shown.
  static inline bool inlevel = false;
  // The train showroom page is shown.
  static inline bool isupgrade = false;
};
