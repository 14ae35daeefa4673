#include "game/frontend/menu.hpp"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_source.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "engine/store/store_module.hpp"
#include "game/driving/bogiechange.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/frontend/levels.hpp"
#include "game/frontend/menu_data.hpp"
#include "game/layout/guitexscale.hpp"
#include "game/layout/page_tweens.hpp"
#include "game/layout/screen_parts.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/loading.hpp"
#include "game/showroom/settings.hpp"
#include "game/showroom/trainenginechange.hpp"
#include "game/showroom/upgradepage.hpp"
#include "game/state/game_enum.hpp"
#include "game/state/initiateplayerpref.hpp"

namespace {
constexpr const char* kAsker = "Menu";

// The pages' pointers are static and can outlast their objects, so calls go through this test;
// before a page is published, or after it is gone, the call is silently dropped.
template <class T>
T* live(const std::shared_ptr<T>& page) {
  return page && page->object() && page->is_live() ? page.get() : nullptr;
}

engine::ScreenTexture* texture_of(const char* name) {
  engine::SceneObject* o = find_part(kAsker, name);
  return o ? o->get<engine::ScreenTexture>() : nullptr;
}

// The element's screen rectangle holds `pos`, wherever the element stands and whatever it shows.
bool inside(const char* name, engine::Vec2 pos) {
  const engine::ScreenTexture* t = texture_of(name);
  return t && t->screen_rect().contains(pos);
}

void changeengine() {
  engine::SceneObject* o = find_part(kAsker, "Trainengines");
  if (auto* c = o ? o->get<Trainenginechange>() : nullptr) c->changeengine();
}

void changebogies() {
  if (live(Bogiechange::mee)) Bogiechange::mee->Changebogies();
}

void levels_up() {
  if (Levels* p = live(Levels::mee)) p->Levelsup();
}
void levels_down() {
  if (Levels* p = live(Levels::mee)) p->Levelsdown();
}
void turn_page(bool forward) {
  if (Levels* p = live(Levels::mee)) p->Turnpage(forward);
}
void upgrade_up() {
  if (Upgradepage* p = live(Upgradepage::mee)) p->Upgradeup();
}
void upgrade_down() {
  if (Upgradepage* p = live(Upgradepage::mee)) p->Upgradedown();
}
void settings_down() {
  if (Settings* p = live(Settings::mee)) p->Settingsdown();
}
void settings_up() {
  if (Settings* p = live(Settings::mee)) p->Settingsup();
}
}  // namespace

int level_to_start(int chosen, int unlocked, int levels) {
  if (chosen >= 1 && chosen <= levels) return chosen;
  return std::clamp(unlocked, 1, std::max(levels, 1));
}

// The method names here must match the strings given to `call_later`.
void Menu::describe(engine::ClassBuilder<Menu>& c) {
  c.field("Menugroup", &Menu::Menugroup)
      .field("Settingsgroup", &Menu::Settingsgroup)
      .field("Levelgroup", &Menu::Levelgroup)
      .field("Levelsparent", &Menu::Levelsparent)
      .field("Upgradegroup", &Menu::Upgradegroup)
      .method("LevelComAd", &Menu::LevelComAd)
      .method("MenuAds", &Menu::MenuAds);
}

// Loading the menu scene again goes back to train 1.
void Menu::created() { Trainnumber = 1; }

void Menu::first_frame() {
  if (auto* music = object()->get<engine::AudioSource>()) music->play();
  // The time scale is 1 already: every scene starts the game's speed afresh (game/state/level.hpp).
  Initiateplayerpref(engine::store());
  Scaleguitextures();
  Cash = engine::ObjectRef(find_part(kAsker, "Cash"));
  if (auto* t = Cash ? Cash->get<engine::ScreenText>() : nullptr) t->font_size = text_size(35);
  changeengine();
  inlevel = false;
  if (engine::ScreenTexture* bg = texture_of("Menubg")) stretch_fullscreen(*bg);
  if (islevelcomplete) {
    call_later("LevelComAd", 0.64f);
    upgrade_up();
    Levelnumber = Leveltarget::currentlevel + 1;
    islevelcomplete = false;
  } else {
    entry_animation();
    isupgrade = false;
  }
  Fadein();
  show_cash();
  call_later("MenuAds", 0.4f);
}

void Menu::frame() {
  // Only a press that begins counts: no release, drag or back key is handled here.
  if (auto at = press_began_now()) clickcontrol(*at);
}

void Menu::clickcontrol(engine::Vec2 pos) {
  // Every row is tested in turn and none stops the rest: a press inside two elements runs both.
  if (inside("Sethome", pos)) Menuup(), settings_down();
  if (inside("Play", pos)) Menudown(), levels_up();
  // Not a row of the pages' own: the main page's way to the settings page.
  if (inside("Menusettings", pos)) Menudown(), settings_up();
  // Ours as well: the car circuit, a game of its own in the same program.
  if (inside("Menucircuit", pos)) engine::load_scene("Cardemo");
  if (inside("Levelhome", pos)) Menuup(), levels_down();
  if (inside("Levelplay", pos)) levels_down(), upgrade_up(), changeengine();
  const int unlocked = engine::store().read_int(gameEnum::LevelsUnlocked);
  for (int n = 1; n <= level_count(); ++n) {
    if (n > unlocked || !inside(menu_data().levels[static_cast<std::size_t>(n - 1)].c_str(), pos)) continue;
    Levelnumber = n;
    levels_down();
    upgrade_up();
    if (GameConfigs::mee && GameConfigs::mee->object()) GameConfigs::mee->ShowAd();
    call_later("LevelComAd", 1.2f);
    changeengine();
  }
  if (inside("Next", pos) && Trainnumber < kTrains) ++Trainnumber, changeengine(), changebogies();
  if (inside("Previous", pos) && Trainnumber > 1) --Trainnumber, changeengine(), changebogies();
  if (const engine::ScreenTexture* home = texture_of("Upgradehome"); home && home->hit_test(pos))
    upgrade_down(), levels_up();
  if (const engine::ScreenTexture* select = texture_of("Select");
      select && select->screen_rect().contains(pos) && select->texture() == "Unlock")
    start_level();
  if (inside("Levelnext", pos)) turn_page(true);
  if (inside("Levelprevious", pos)) turn_page(false);
  if (const engine::ScreenTexture* buy = texture_of("Upgradebuy");
      buy && buy->screen_rect().contains(pos) && buy->has_texture())
    buy_shown_train();
}

void Menu::buy_shown_train() {
  if (Trainnumber < 2 || Trainnumber > kTrains) return;
  engine::ProgressStore& store = engine::store();
  const int price = kPrices[Trainnumber];
  const int balance = store.read_int(gameEnum::Money);
  if (balance <= price) {
    // A train takes more cash than its price; say how much more, in a 64-bit sum for a balance
    // stored far below zero.
    const long long missing = static_cast<long long>(price) + 1 - balance;
    if (Upgradepage* page = live(Upgradepage::mee))
      page->Needmore(static_cast<int>(std::min<long long>(missing, std::numeric_limits<int>::max())));
    return;
  }
  // Cash and the train bought go to the file together: a purchase is never half made.
  store.write_many(
      {{gameEnum::Money, false, balance - price, {}}, {"Train" + std::to_string(Trainnumber), true, 0, "true"}});
  changeengine();
  show_cash();
}

void Menu::start_level() {
  Levelnumber = level_to_start(Levelnumber, engine::store().read_int(gameEnum::LevelsUnlocked), level_count());
  loading::levelname = "LEVEL" + std::to_string(Levelnumber);
  engine::load_scene("Loading");
}

void Menu::show_cash() {
  if (auto* t = Cash ? Cash->get<engine::ScreenText>() : nullptr)
    t->text = std::to_string(engine::store().read_int(gameEnum::Money));
}

// Hooks kept for the ads' timing; the placements themselves are the level button's and the
// result screens' (see GameConfigs), so these request nothing.
void Menu::LevelComAd() {}
void Menu::MenuAds() {}
