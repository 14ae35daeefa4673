// The menu scene's controller. It owns the scene's start (which page comes first, the sizing of
// every page's screen textures, the cash display) and the dispatch of every press made in the
// scene to the page operations: the main page's own slides (menu_page.cpp), the level select
// page (`Levels`), the showroom (`Upgradepage`, `Trainenginechange`) and the settings page
// (`Settings`). There is no current page: a page is current because its elements are on the
// screen, and a press is tested against every element wherever it is. The only way out of the
// scene is the showroom's select button, which names the level for the loading screen. The levels
// it offers are the menu data's (menu_data.hpp). Its game flags outlive the scene; it writes cash
// and owned trains to the store when a train is bought.
#pragma once
#include <string>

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

  // Prices of trains 2 to 5 (train 1 is owned from the start); a balance must exceed the price.
  static constexpr int kPrices[6] = {0, 0, 25000, 50000, 75000, 100000};
  static constexpr int kTrains = 5;

  // Parents of each page's screen textures, set in the scene; only the sizing pass reads them.
  engine::ObjectRef Menugroup, Settingsgroup, Levelgroup, Levelsparent, Upgradegroup;
  // The cash text, found on the first frame.
  engine::ObjectRef Cash;

  static void describe(engine::ClassBuilder<Menu>& c);
  void created() override;
  void first_frame() override;
  void frame() override;

  // Runs every row of the dispatch table whose element holds `pos` (pixels, origin bottom left).
  void clickcontrol(engine::Vec2 pos);

  // The main page's slides and the sizing pass (menu_page.cpp).
  void Menuup();
  void Menudown();
  void Fadein();
  void Scaleguitextures();
  // Hooks for the ads, called later by name.
  void LevelComAd();
  void MenuAds();

 private:
  void entry_animation();
  void buy_shown_train();
  void start_level();
  void show_cash();
};

// The level that "Select" starts of the `levels` offered: the chosen one, or, when none has been
// chosen in this run (or the choice is out of range), the highest unlocked level there is.
int level_to_start(int chosen, int unlocked, int levels);
