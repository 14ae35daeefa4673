// The level select page's controller: it only animates. `Levelsup` brings the page in (and shows
// which levels are still locked by dimming them), `Levelsdown` takes it out; the presses on the
// page are the menu's to dispatch. Published as `mee` on its first frame. It sets `Menu.inlevel`
// and changes no object but the page's own, the shared bars and the menu's background.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Levels : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Levels> mee;

  // The page's elements, found on the first frame.
  engine::ObjectRef Level1, Level2, Level3, Level4, Level5, Level6, Level7, Level8, Level9, Level10;
  engine::ObjectRef Levelbg, Menubg, Leveltitle, Levelhome, Levelmoregames, Levelbox, Levelnext, Levelprevious,
      Levelplay, Footerup, Footerdown;

  // The alpha a level button ends at: dimmed while locked, brighter once it may be played.
  static constexpr float kLockedAlpha = 0.2f, kPlayableAlpha = 0.5f;
  // The buttons' rows: levels 1, 2, 3, 6, 7, 8 above, 4, 5, 9, 10 below.
  static bool upper_row(int level);

  void first_frame() override;
  void Levelsup();
  void Levelsdown();
};
