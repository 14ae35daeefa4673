// The referee's HUD duties: the pause button and menu, the sizing of the level's pop-ups, their
// touches, and the tutorial hints of levels 1 to 3 (see leveltarget.hpp).
#include <string>

#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/layout/guitexscale.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/tweentexture.hpp"
#include "game/levelflow/tweentexture1.hpp"

namespace {
using engine::Axis;
using engine::Ease;

// Where each of the pause menu's sliding parts comes to rest, in screen heights, and where they
// all go when it closes: below the screen.
struct Slide {
  const char* name;
  float open_y;
};
constexpr Slide kSlides[] = {{"PauseTitle", 0.68f}, {"PauseHome", 0.318f}, {"PauseMoregames", 0.2f},
                             {"PauseRestart", 0.55f}, {"Sound", 0.435f},   {"Close", 0.695f}};
constexpr float kClosedY = -1.5f;
constexpr const char* kShades[] = {"PauseBox", "PauseBg"};
// Pause presses count only above a tutorial's slow-down.
constexpr float kTutorialScale = 0.1f;
constexpr float kFreezeAfter = 1;
const engine::Vec3 kFarAway(100, 100, 100);

engine::ScreenTexture* texture_of(const char* name) {
  engine::SceneObject* o = engine::find(name);
  return o ? o->get<engine::ScreenTexture>() : nullptr;
}
// Inside its screen rectangle.
bool inside(const char* name, engine::Vec2 p) {
  const engine::ScreenTexture* t = texture_of(name);
  return t && t->screen_rect().contains(p);
}
// On it by its own hit test, which sees only a shown texture.
bool on(const char* name, engine::Vec2 p) {
  const engine::ScreenTexture* t = texture_of(name);
  return t && t->hit_test(p);
}
}  // namespace

void Leveltarget::size_popups() {
  const std::string where = engine::scene_name() + ": Leveltarget on \"" + object()->name + "\"";
  for (engine::ObjectRef* group : {&pausesetup, &levelcompletepopup}) {
    engine::SceneObject* g = group->get();
    if (!g) {
      engine::warn(where + " has no " + (group == &pausesetup ? "pausesetup" : "levelcompletepopup") +
                   "; that pop-up keeps its authored sizes");
      continue;
    }
    for (engine::SceneObject* child : g->children())
      if (auto* t = child->get<engine::ScreenTexture>()) fit_width(*t);
  }
  for (const char* bg : {"PauseBg", "LcBg"})
    if (auto* t = texture_of(bg)) stretch_fullscreen(*t);
}

void Leveltarget::pause_button(engine::Gui& g, float W) {
  if (islevelcomplete || crashcheck::iscrashed) return;
  const int w = static_cast<int>(W);
  engine::GuiStyle style = myStyle;
  style.background = pause;
  const float side = static_cast<float>(w / 20);
  if (g.button(engine::Rect{W / 1.07f, static_cast<float>(w / 60), side, side}, "", style)) press_pause_button();
}

void Leveltarget::press_pause_button() {
  // The button is drawn only while the run goes on; an open menu is closed by its own button.
  if (islevelcomplete || crashcheck::iscrashed || ispaused) return;
  if (engine::time_scale() > kTutorialScale) open_pause_menu();
}

void Leveltarget::open_pause_menu() {
  for (const char* name : kShades) engine::fade_to(engine::find(name), 1, 0.25f, 0.25f, Ease::ExpoOut);
  for (const Slide& s : kSlides) engine::move_to(engine::find(s.name), Axis::Y, s.open_y, 0.25f, 0.5f, Ease::ExpoOut);
  hide();
  ispaused = true;
  start_routine(waitforpause(++pause_opening_));
}

engine::Routine Leveltarget::waitforpause(int opening) {
  co_await engine::wait_seconds(kFreezeAfter);
  // Closed (and perhaps opened again) within the second: this freeze belongs to a menu that is
  // gone, and the game must go on.
  if (opening == pause_opening_ && ispaused) engine::set_time_scale(0);
}

void Leveltarget::close_pause_menu() {
  engine::set_time_scale(1);
  ++pause_opening_;
  for (const char* name : kShades) engine::fade_to(engine::find(name), 0, 0.15f, 0.15f, Ease::ExpoIn);
  for (const Slide& s : kSlides) engine::move_to(engine::find(s.name), Axis::Y, kClosedY, 0.15f, 0.15f, Ease::ExpoIn);
  // The controls come back only to a run that goes on: not during the opening, whose own end
  // shows them, nor once the run is lost or won.
  if (starttimer && !isonetime && !completing_) unhide();
  ispaused = false;
}

void Leveltarget::clickcontrol(engine::Vec2 press) {
  if (inside("Close", press)) close_pause_menu();
  if (inside("LcContinue", press)) engine::load_scene("Levelcomplete");
  if (inside("PauseRestart", press)) {
    engine::load_scene("LEVEL" + std::to_string(currentlevel));
    engine::set_time_scale(1);
  }
  if (inside("PauseHome", press)) {
    engine::load_scene("Menu");
    engine::set_time_scale(1);
  }
  if (currentlevel == 1) {
    if (on("Speedlever", press)) dismiss_hint("Speedlever", true, "Finger");
    if (on("Brake", press)) dismiss_hint("Brake", true, "Finger1");
  }
  if (currentlevel == 2 && on("Turntrack", press)) {
    dismiss_hint("Turntrack", true, "Finger");
    // The junction hint is pointed at by the sideways finger, which goes with it as well.
    if (tweentexture1::mee && tweentexture1::mee->object()) tweentexture1::mee->object()->set_active(false);
  }
  if (currentlevel == 3 && on("Traintrack", press)) dismiss_hint("Traintrack", false, nullptr);
}

void Leveltarget::dismiss_hint(const char* name, bool move_away, const char* finger) {
  engine::set_time_scale(1);
  engine::SceneObject* hint = engine::find(name);
  engine::fade_to(hint, 0, 0.25f, 0.15f, Ease::ExpoIn);
  if (finger)
    if (engine::SceneObject* f = engine::find(finger)) f->set_active(false);
  if (move_away && hint) hint->set_position(kFarAway);
}

void Leveltarget::opening_hint() {
  engine::SceneObject* lever = engine::find("Speedlever");
  if (lever) {
    engine::fade_to(lever, 0.5f, 0.5f, 4, Ease::ExpoOut);
    engine::fade_to(lever, 0, 0.5f, 6, Ease::ExpoIn);
  } else {
    engine::warn(engine::scene_name() + ": Leveltarget on \"" + object()->name +
                 "\" finds no \"Speedlever\"; level 1 opens without its lever hint");
  }
  call_later("Pauseit", 5);
  start_routine(fistlevel_when_ready());
}

engine::Routine Leveltarget::fistlevel_when_ready() {
  // The finger publishes itself on its own first frame, which may come after this one.
  if (!tweenTexture::mee || !tweenTexture::mee->object()) co_await engine::wait_frame();
  if (tweenTexture::mee && tweenTexture::mee->object())
    tweenTexture::mee->Fistlevel();
  else
    engine::warn(engine::scene_name() + ": Leveltarget on \"" + object()->name +
                 "\" finds no hint finger (tweenTexture); level 1 opens without it");
}

void Leveltarget::Pauseit() {
  if (engine::SceneObject* lever = engine::find("Speedlever")) lever->set_position(engine::Vec3(0.1f, 0.25f, 0));
  engine::set_time_scale(kTutorialScale);
}
