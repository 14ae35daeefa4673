// The level select page's controller: `Levelsup` brings the page in (and shows which levels are
// still locked by dimming them), `Levelsdown` takes it out, `Turnpage` turns the strip of level
// tiles a page on or back; the presses on the page are the menu's to dispatch. Its slides and fades
// are the menu data's tables ("Levels.up", "Levels.down", "Levels.pageN", "Levels.shownN"), its
// tiles those of the levels the menu data offers, five to a page. Published as `mee` on its first
// frame. It sets `Menu.inlevel` and changes no object but the page's own, the shared bars and the
// menu's background.
#pragma once
#include <memory>
#include <vector>

#include "engine/core/engine.hpp"

class Levels : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Levels> mee;

  // The alpha a level tile ends at: dimmed while locked, brighter once it may be played.
  static constexpr float kLockedAlpha = 0.2f, kPlayableAlpha = 0.5f;
  static constexpr int kTilesPerPage = 5;

  void first_frame() override;
  void Levelsup();
  void Levelsdown();
  // Turns the strip one page on (`forward`) or back, no further than its first and last page.
  void Turnpage(bool forward);
  // The page the strip shows, 1 up, and how many there are.
  int page() const { return page_; }
  static int pages();

 private:
  // Level n's tile (n from 1), found again should it have gone.
  engine::SceneObject* tile(int n);

  std::vector<engine::ObjectRef> tiles_;
  int page_ = 1;
};
