#include "game/levelflow/levelhud.hpp"

#include <string>

#include "engine/core/resources.hpp"
#include "engine/physics/collider.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/move.hpp"
#include "game/driving/triggercheck.hpp"
#include "game/layout/guitexscale.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/tweentexture.hpp"
#include "game/state/level.hpp"

namespace {
using engine::Axis;
using engine::Ease;

// Where each of the pause menu's sliding parts comes to rest, in screen heights, and where they
// all go when it closes: below the screen.
struct Slide {
  const char* name;
  float open_y;
};
constexpr Slide kSlides[] = {{"PauseTitle", 0.68f},   {"PauseHome", 0.318f}, {"PauseMoregames", 0.2f},
                             {"PauseRestart", 0.55f}, {"Sound", 0.435f},     {"Close", 0.695f}};
constexpr float kClosedY = -1.5f;
constexpr const char* kShades[] = {"PauseBox", "PauseBg"};
// The level-1 lever hint's slow-down.
constexpr float kLeverHintScale = 0.1f;
constexpr float kFreezeAfter = 1;
// The brake hint fades in this fast and holds the game this long after it came, so that however
// slow the driver the press comes by then; a press just after the hold (its answer takes a frame
// or two) brings the front to the zone's middle, a quick one (0.3 s) into the zone as well.
constexpr float kBrakeHintIn = 0.15f, kBrakeHintHold = 0.4f, kBrakeHintAim = 0.45f;
const engine::Vec3 kFarAway(100, 100, 100);
const engine::Vec3 kControlsAway(10, 0, 0);

// The tutorial hints: the level that answers a touch on each, the control it teaches (whose use
// by any way in answers it as well), and how it goes.
struct Hint {
  const char* name;
  int level;
  Control teaches;
  bool move_away;
  const char* finger;
};
constexpr Hint kHints[] = {{"Speedlever", 1, Control::Lever, true, "Finger"},
                           {"Brake", 1, Control::Brake, true, "Finger1"},
                           {"Turntrack", 2, Control::Points, true, "Finger"},
                           {"Traintrack", 3, Control::Points, false, nullptr}};
static_assert(std::size(kHints) == 4, "one remembered use count per hint (levelhud.hpp)");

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
// The player can see it: shown, not faded out, and not wholly off the screen.
bool in_sight(const engine::ScreenTexture* t) {
  if (!t || !t->shown() || t->colour.a <= 0) return false;
  const engine::Rect r = t->screen_rect();
  return r.x < static_cast<float>(engine::screen_width()) && r.x + r.w > 0 &&
         r.y < static_cast<float>(engine::screen_height()) && r.y + r.h > 0;
}
}  // namespace

void Levelhud::first_frame() {
  const std::string where = engine::scene_name() + ": Leveltarget on \"" + referee_.object()->name + "\"";
  if (engine::resources().locate("Pause", {".png"}, false))
    pause_ = "Pause";
  else
    engine::warn(where + " finds no resource \"Pause\"; the pause button is drawn empty");
  ispaused = false;
  freeze_in_ = -1;
  for (std::size_t i = 0; i < std::size(kHints); ++i)
    hint_objects_[i] = engine::ObjectRef(engine::find(kHints[i].name));
  brake_tutorial_ = engine::ObjectRef(engine::find("Braketrigger"));
  brake_watch_ = stop_advice::Watch();
  find_controls();
  size_popups();
}

void Levelhud::find_controls() {
  const std::string where = engine::scene_name() + ": Leveltarget on \"" + referee_.object()->name + "\"";
  auto need = [&](const char* name, const char* without) {
    engine::SceneObject* o = engine::find(name);
    if (!o) engine::warn(where + " finds no \"" + name + "\"; " + without);
    return engine::ObjectRef(o);
  };
  controls_ = need("Controls", "the lever and brake stay on the screen throughout");
  controllersetup_ = need("Controllersetup", "the points controls stay on the screen throughout");
  controller_ = need("Controller", "there is no points knob to hide");
  has_junctions_ = engine::find_with_tag("Lefttrigger") || engine::find_with_tag("Righttrigger");
  left_button_ = engine::ObjectRef(engine::find("Left"));
  right_button_ = engine::ObjectRef(engine::find("Right"));
  advice_ = engine::ObjectRef(engine::find("Junctionadvice"));
  message_ = engine::ObjectRef(engine::find("Pointsmessage"));
}

void Levelhud::size_popups() {
  const std::string where = engine::scene_name() + ": Leveltarget on \"" + referee_.object()->name + "\"";
  for (engine::ObjectRef* group : {&referee_.pausesetup, &referee_.levelcompletepopup}) {
    engine::SceneObject* g = group->get();
    if (!g) {
      engine::warn(where + " has no " + (group == &referee_.pausesetup ? "pausesetup" : "levelcompletepopup") +
                   "; that pop-up keeps its authored sizes");
      continue;
    }
    for (engine::SceneObject* child : g->children())
      if (auto* t = child->get<engine::ScreenTexture>()) fit_width(*t);
  }
  for (const char* bg : {"PauseBg", "LcBg"})
    if (auto* t = texture_of(bg)) stretch_fullscreen(*t);
}

void Levelhud::hide() {
  controls().available = false;
  if (auto* o = controls_.get()) o->set_position(kControlsAway);
  if (auto* o = controllersetup_.get()) o->set_position(kControlsAway);
  if (auto* o = controller_.get())
    if (auto* t = o->get<engine::ScreenTexture>()) {
      if (!t->texture().empty()) controller_texture_ = t->texture();
      t->set_texture("");
    }
}

void Levelhud::unhide() {
  controls().available = true;
  if (auto* o = controls_.get()) o->set_position(engine::Vec3(0));
  // A level without a junction has nothing for the points controls to throw.
  if (!has_junctions_) return;
  if (auto* o = controllersetup_.get()) o->set_position(engine::Vec3(0));
  if (auto* o = controller_.get())
    if (auto* t = o->get<engine::ScreenTexture>(); t && !controller_texture_.empty())
      t->set_texture(controller_texture_);
}

void Levelhud::frame() {
  if (const auto* input = engine::Input::current()) {
    const std::vector<engine::Touch> touches = input->touches();
    for (const engine::Touch& t : touches)
      if (t.phase == engine::TouchPhase::Began) clickcontrol(t.position);
  }
  watch_freeze();
  // The hints wait behind an open pause menu: what it covers is not out of the player's sight.
  if (!ispaused) watch_hints();
  watch_brake_point();
  show_points();
}

void Levelhud::show_points() {
  const auto& points = Triggercheck::Mee;
  const bool live = points && points->object();
  const Points side = live ? points->ahead_side() : Points::None;
  const bool set = live && points->ahead_set();
  const char* advice = side == Points::Left    ? "Set the points to the LEFT"
                       : side == Points::Right ? "Set the points to the RIGHT"
                                               : "";
  if (auto* o = advice_.get())
    if (auto* t = o->get<engine::ScreenText>()) {
      t->text = advice;
      // Amber while the points still lead into the spur, green once they are set.
      t->colour = set ? engine::Colour(0.2f, 0.5f, 0.22f, 1) : engine::Colour(0.5f, 0.41f, 0.12f, 1);
    }
  const std::string said = live ? points->message : "";
  if (auto* o = message_.get())
    if (auto* t = o->get<engine::ScreenText>()) t->text = said;
  // Its plate is there only with a message on it.
  if (auto* o = message_.get(); o && o->parent())
    if (auto* t = o->parent()->get<engine::ScreenTexture>()) t->colour.a = said.empty() ? 0 : 0.5f;
  // The button of the side the points are set to is lit; neither while they lead straight on.
  auto light = [](engine::ObjectRef& button, const char* plain, const char* lit, bool on) {
    if (auto* o = button.get())
      if (auto* t = o->get<engine::ScreenTexture>(); t && !t->texture().empty()) t->set_texture(on ? lit : plain);
  };
  light(left_button_, "Pointsleft", "Pointsleftset", set && side == Points::Left);
  light(right_button_, "Pointsright", "Pointsrightset", set && side == Points::Right);
  // The junction hint's picture names the way the junction ahead leads on.
  if (side != Points::None && game_speed().hint_is_up("Turntrack"))
    if (auto* t = hint_objects_[2] ? hint_objects_[2]->get<engine::ScreenTexture>() : nullptr)
      t->set_texture(side == Points::Left ? "Hints/Turntrackleft" : "Hints/Turntrackright");
}

void Levelhud::gui() {
  if (auto* g = engine::Gui::current()) pause_button(*g, static_cast<float>(engine::screen_width()));
}

void Levelhud::pause_button(engine::Gui& g, float W) {
  if (Leveltarget::islevelcomplete || crashcheck::iscrashed) return;
  const int w = static_cast<int>(W);
  engine::GuiStyle style = referee_.myStyle;
  style.background = pause_;
  const float side = static_cast<float>(w / 20);
  if (g.button(engine::Rect{W / 1.07f, static_cast<float>(w / 60), side, side}, "", style)) press_pause_button();
}

void Levelhud::press_pause_button() {
  // The button is drawn only while the run goes on; an open menu is closed by its own button.
  if (Leveltarget::islevelcomplete || crashcheck::iscrashed || ispaused) return;
  // Also over a tutorial hint that holds the game: the pause stops it outright, and the hint, still
  // waiting for its answer, holds it again once the menu closes.
  open_pause_menu();
}

void Levelhud::press_pause_key() {
  if (ispaused)
    close_pause_menu();
  else
    press_pause_button();
}

void Levelhud::open_pause_menu() {
  for (const char* name : kShades) engine::fade_to_real_time(engine::find(name), 1, 0.25f, 0.25f, Ease::ExpoOut);
  for (const Slide& s : kSlides)
    engine::move_to_real_time(engine::find(s.name), Axis::Y, s.open_y, 0.25f, 0.5f, Ease::ExpoOut);
  hide();
  ispaused = true;
  freeze_in_ = kFreezeAfter;
}

void Levelhud::watch_freeze() {
  if (!ispaused || freeze_in_ < 0) return;
  freeze_in_ -= engine::clock().unscaled_frame_time();
  if (freeze_in_ > 0) return;
  freeze_in_ = -1;
  game_speed().pause(true);
}

void Levelhud::close_pause_menu() {
  game_speed().pause(false);
  // A freeze not yet made belongs to this menu, which is going: the game must go on.
  freeze_in_ = -1;
  for (const char* name : kShades) engine::fade_to_real_time(engine::find(name), 0, 0.15f, 0.15f, Ease::ExpoIn);
  for (const Slide& s : kSlides)
    engine::move_to_real_time(engine::find(s.name), Axis::Y, kClosedY, 0.15f, 0.15f, Ease::ExpoIn);
  // The controls come back only to a run that goes on: not during the opening, whose own end
  // shows them, nor once the run is lost or won.
  if (referee_.run_goes_on()) unhide();
  ispaused = false;
}

void Levelhud::clickcontrol(engine::Vec2 press) {
  if (inside("Close", press)) close_pause_menu();
  if (inside("LcContinue", press)) engine::load_scene("Levelcomplete");
  // The new scene begins the game's speed afresh, at 1.
  if (inside("PauseRestart", press)) engine::load_scene("LEVEL" + std::to_string(Leveltarget::currentlevel));
  if (inside("PauseHome", press)) engine::load_scene("Menu");
  // Under the open pause menu a hint is covered: a touch there is the menu's.
  if (ispaused) return;
  for (const Hint& h : kHints)
    if (Leveltarget::currentlevel == h.level && on(h.name, press)) dismiss_hint(h.name, h.move_away, h.finger);
}

void Levelhud::dismiss_hint(const char* name, bool move_away, const char* finger) {
  game_speed().hint_gone(name);
  engine::SceneObject* hint = engine::find(name);
  engine::fade_to(hint, 0, 0.25f, 0.15f, Ease::ExpoIn);
  if (finger)
    if (engine::SceneObject* f = engine::find(finger)) f->set_active(false);
  if (move_away && hint) hint->set_position(kFarAway);
  // The junction hint is pointed at by the sideways finger, which goes with it as well.
  if (std::string(name) == "Turntrack" && tweentexture1::mee && tweentexture1::mee->object())
    tweentexture1::mee->object()->set_active(false);
}

// A hint of this level that is up is answered by a use of the control it teaches, by any way in,
// as by a touch on it. One that holds the game but has left the player's sight (level 1's lever
// hint fades out on its own) lets go: nothing the player can see is left to answer.
void Levelhud::watch_hints() {
  for (std::size_t i = 0; i < std::size(kHints); ++i) {
    const Hint& h = kHints[i];
    if (Leveltarget::currentlevel != h.level || !game_speed().hint_is_up(h.name)) {
      uses_at_hint_[i] = -1;
      continue;
    }
    const int uses = controls().used(h.teaches);
    if (uses_at_hint_[i] < 0) uses_at_hint_[i] = last_uses_[static_cast<int>(h.teaches)];
    if (uses > uses_at_hint_[i])
      dismiss_hint(h.name, h.move_away, h.finger);
    else if (game_speed().hint_slows(h.name) &&
             !in_sight(hint_objects_[i] ? hint_objects_[i]->get<engine::ScreenTexture>() : nullptr))
      game_speed().hint_gone(h.name);
  }
  for (int c = 0; c < static_cast<int>(Control::Count); ++c) last_uses_[c] = controls().used(static_cast<Control>(c));
}

// The brake hint tells the driver to brake now for the first stop. It shows at once and holds the
// game kBrakeHintHold later until the brake is used, so whoever brakes on it does so within that
// time of its coming, however slow: it comes where braking kBrakeHintAim after, for the speed the
// train has there, brings the front into the middle of the zone. A tutorial volume with a
// collider of its own is the fixed-place hint of the test lines (crashcheck.cpp).
void Levelhud::watch_brake_point() {
  if (Leveltarget::currentlevel != 1 || Move::finishcount != 0 || Leveltarget::islevelcomplete) return;
  engine::SceneObject* tutorial = brake_tutorial_.get();
  if (!tutorial || !tutorial->active_self() || tutorial->get<engine::BoxCollider>()) return;
  const std::optional<stop_advice::Seen> seen = stop_advice::look(brake_watch_, 1);
  if (!seen || !seen->found || seen->braking || seen->distance > stop_advice::kNear) return;
  if (!stop_advice::at_braking_point(seen->train, seen->approach, kBrakeHintAim, engine::frame_time())) return;
  tutorial->set_active(false);
  if (engine::SceneObject* brake = engine::find("Brake")) {
    engine::move_to(brake, Axis::X, 0.28f, 0.01f, 0.01f, Ease::ExpoOut);
    engine::fade_to(brake, 0.5f, kBrakeHintIn, 0, Ease::ExpoOut);
  } else {
    engine::warn_once(engine::scene_name() + ": the HUD has no hint \"Brake\"; the brake tutorial shows without it");
  }
  if (engine::SceneObject* finger = engine::find("Finger1"))
    engine::fade_to(finger, 0.5f, kBrakeHintIn, 0, Ease::ExpoOut);
  game_speed().hint_shown("Brake");
  referee_.start_routine(stop_for_brake_hint());
}

engine::Routine Levelhud::stop_for_brake_hint() {
  co_await engine::wait_seconds(kBrakeHintHold);
  // Refused by the game's speed when the brake was used before: the hint has gone.
  game_speed().slow_for_hint("Brake", 0);
}

void Levelhud::opening_hint() {
  engine::SceneObject* lever = engine::find("Speedlever");
  if (lever) {
    engine::fade_to(lever, 0.5f, 0.5f, 4, Ease::ExpoOut);
    engine::fade_to(lever, 0, 0.5f, 6, Ease::ExpoIn);
  } else {
    engine::warn(engine::scene_name() + ": Leveltarget on \"" + referee_.object()->name +
                 "\" finds no \"Speedlever\"; level 1 opens without its lever hint");
  }
  referee_.call_later("Pauseit", 5);
  referee_.start_routine(fistlevel_when_ready());
}

engine::Routine Levelhud::fistlevel_when_ready() {
  // The finger publishes itself on its own first frame, which may come after this one.
  if (!tweenTexture::mee || !tweenTexture::mee->object()) co_await engine::wait_frame();
  if (tweenTexture::mee && tweenTexture::mee->object())
    tweenTexture::mee->Fistlevel();
  else
    engine::warn(engine::scene_name() + ": Leveltarget on \"" + referee_.object()->name +
                 "\" finds no hint finger (tweenTexture); level 1 opens without it");
}

void Levelhud::Pauseit() {
  if (engine::SceneObject* lever = engine::find("Speedlever")) lever->set_position(engine::Vec3(0.1f, 0.25f, 0));
  game_speed().slow_for_hint("Speedlever", kLeverHintScale);
}
