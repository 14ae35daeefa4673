#include "game/levelflow/leveltarget.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/resources.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/goodstransfer.hpp"
#include "game/driving/move.hpp"
#include "game/driving/traininstantiation.hpp"
#include "game/levelflow/failscreen_switch.hpp"
#include "game/levelflow/runs.hpp"
#include "game/levelflow/scoring.hpp"

namespace {
constexpr float kOpeningDelay = 3;
constexpr float kResultDelay = 5;
constexpr float kFailDelay = 0.5f;
// Level scenes are five letters and the level's number ("Level7", "LEVEL7").
constexpr std::size_t kNumberAt = 5;
const engine::Vec3 kControlsAway(10, 0, 0);
}  // namespace

void Leveltarget::describe(engine::ClassBuilder<Leveltarget>& c) {
  c.field("count", &Leveltarget::count)
      .field("pausesetup", &Leveltarget::pausesetup)
      .field("levelcompletepopup", &Leveltarget::levelcompletepopup)
      .field("Timeseconds", &Leveltarget::Timeseconds)
      .field("Levelscore", &Leveltarget::Levelscore)
      .field("Timercolor", &Leveltarget::Timercolor)
      .field("isonetime", &Leveltarget::isonetime)
      .field("starttimer", &Leveltarget::starttimer)
      .field("Finishedtime", &Leveltarget::Finishedtime)
      .field("targetseconds", &Leveltarget::targetseconds)
      .field("restSeconds", &Leveltarget::restSeconds)
      .field("roundedRestSeconds", &Leveltarget::roundedRestSeconds)
      .field("text", &Leveltarget::text)
      .field("checkcrashcalls", &Leveltarget::checkcrashcalls)
      .field("timerdraws", &Leveltarget::timerdraws)
      .method("Pauseit", &Leveltarget::Pauseit);
}

void Leveltarget::created() {
  // The fail screen must neither draw nor react until the run is lost. It usually comes before
  // the referee in the scene; one that comes after is switched off on the first frame, which
  // still precedes its own.
  switch_fail_screen(engine::find("Levelfail"), false);
  run_started();
}

void Leveltarget::first_frame() {
  engine::ProgressStore& store = engine::store();
  store.write_many({{"isLevelCompleted", true, 0, "false"}, {"isLevelFailed", true, 0, "false"}});

  const std::string where = engine::scene_name() + ": Leveltarget on \"" + object()->name + "\"";
  auto resource = [&](const char* path, const char* ext, const char* without) {
    if (engine::resources().locate(path, {ext}, false)) return std::string(path);
    engine::warn(where + " finds no resource \"" + path + "\"; " + without);
    return std::string();
  };
  Timerbg = resource("Timerbg", ".png", "the timer has no background");
  myFont = resource("Font/Gobold Bold", ".ttf", "the timer is drawn in the default face");
  mee = self<Leveltarget>();
  ispaused = false;
  targetseconds = static_cast<float>(Timeseconds);
  read_level_number();
  islevelcomplete = false;
  pause = resource("Pause", ".png", "the pause button is drawn empty");
  find_hud();
  size_popups();
  hide();
  start_routine(waitforcontrol());
  if (currentlevel == 1) opening_hint();
}

std::optional<int> Leveltarget::level_number(const std::string& scene) {
  const char* first = scene.data() + std::min(kNumberAt, scene.size());
  const char* last = scene.data() + scene.size();
  int n = 0;
  auto [end, err] = std::from_chars(first, last, n);
  if (first == last || err != std::errc() || end != last) return std::nullopt;
  return n;
}

void Leveltarget::read_level_number() {
  const std::string& name = engine::scene_name();
  const std::optional<int> n = level_number(name);
  if (!n)
    engine::warn(name + ": Leveltarget on \"" + object()->name +
                 "\": the scene's name has no level number after its fifth letter; it plays as level 0");
  currentlevel = n.value_or(0);
}

void Leveltarget::find_hud() {
  const std::string where = engine::scene_name() + ": Leveltarget on \"" + object()->name + "\"";
  auto need = [&](const char* name, const char* without) {
    engine::SceneObject* o = engine::find(name);
    if (!o) engine::warn(where + " finds no \"" + name + "\"; " + without);
    return engine::ObjectRef(o);
  };
  engine::SceneObject* fail = engine::find("Levelfail");
  if (fail)
    switch_fail_screen(fail, false);
  else
    engine::warn(where + " finds no \"Levelfail\"; a lost run shows no fail screen");
  controls_ = need("Controls", "the lever and brake stay on the screen throughout");
  controllersetup_ = need("Controllersetup", "the points controls stay on the screen throughout");
  controller_ = need("Controller", "there is no points knob to hide");
}

engine::Routine Leveltarget::waitforcontrol() {
  hide();
  co_await engine::wait_seconds(kOpeningDelay);
  unhide();
  starttimer = true;
}

void Leveltarget::hide() {
  if (auto* o = controls_.get()) o->set_position(kControlsAway);
  if (auto* o = controllersetup_.get()) o->set_position(kControlsAway);
  if (auto* o = controller_.get())
    if (auto* t = o->get<engine::ScreenTexture>()) {
      if (!t->texture().empty()) controller_texture_ = t->texture();
      t->set_texture("");
    }
}

void Leveltarget::unhide() {
  if (auto* o = controls_.get()) o->set_position(engine::Vec3(0));
  if (auto* o = controllersetup_.get()) o->set_position(engine::Vec3(0));
  if (auto* o = controller_.get())
    if (auto* t = o->get<engine::ScreenTexture>(); t && !controller_texture_.empty()) t->set_texture(controller_texture_);
}

void Leveltarget::frame() {
  // However the run was lost (a crash, a stop confirmation that failed, the time-out), the raised
  // flag is enough to start the failure routine, once.
  if (crashcheck::iscrashed) start_failure();
  // A stop counts for the run's record the frame after the train was confirmed standing in it,
  // as the player's badge does.
  if (Move::finishcount > stops_counted_) {
    stops_counted_ = Move::finishcount;
    run_stop_counted(restSeconds);
  }
  if (const auto* input = engine::Input::current()) {
    const std::vector<engine::Touch> touches = input->touches();
    for (const engine::Touch& t : touches)
      if (t.phase == engine::TouchPhase::Began) clickcontrol(t.position);
  }
  if (!Move::changecamera && !islevelcomplete) {
    targetseconds -= engine::frame_time();
    restSeconds = targetseconds;
  }
}

void Leveltarget::gui() {
  auto* g = engine::Gui::current();
  if (!g) return;
  const int W = engine::screen_width();
  if (!islevelcomplete && !crashcheck::iscrashed && !Timerbg.empty())
    g->texture(engine::Rect{W / 1.18f, static_cast<float>(W / 45), static_cast<float>(W / 10),
                            static_cast<float>(W / 25)},
               Timerbg);
  if (!crashcheck::iscrashed && !islevelcomplete && !ispaused && starttimer) draw_timer(*g, static_cast<float>(W));
  pause_button(*g, static_cast<float>(W));
}

void Leveltarget::draw_timer(engine::Gui& g, float W) {
  const int w = static_cast<int>(W);
  myStyle.font = myFont;
  myStyle.colour = Timercolor;
  myStyle.font_size = w / 40;
  myStyle.font_style = engine::FontStyle::Normal;
  roundedRestSeconds = static_cast<int>(std::ceil(restSeconds));
  // Time is up at zero or below: a clock that ran out while its text was not drawn (the pause
  // menu's opening second runs on) ends the run the moment it is drawn again, showing 00:00.
  if (roundedRestSeconds <= 0) {
    roundedRestSeconds = 0;
    crashcheck::iscrashed = true;
    Checkcrash();
  }
  displaySeconds = std::abs(roundedRestSeconds % 60);
  displayMinutes = std::abs(roundedRestSeconds / 60);
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d", displayMinutes, displaySeconds);
  text = buf;
  g.label(engine::Rect{W / 1.16f, static_cast<float>(w / 35), static_cast<float>(w / 3), static_cast<float>(w / 3)},
          text, myStyle);
  ++timerdraws;
}

void Leveltarget::Checklevelcomplete() {
  if (count == Move::finishcount && object()) {
    completing_ = true;
    start_routine(waitforlevelcomplete());
    Finishedtime = restSeconds;
    engine::store().write_text("isLevelCompleted", "true");
  }
  // Cargo is handled after every counted stop, whether or not it completes the level.
  if (Goodstransfer::mee && Goodstransfer::mee->object()) Goodstransfer::mee->Moveposition();
}

engine::Routine Leveltarget::waitforlevelcomplete() {
  hide();
  Drag::Isbrake = true;
  co_await engine::wait_seconds(kResultDelay);
  islevelcomplete = true;
  run_finished(true, currentlevel, Traininstantiation::chosen_train(), static_cast<float>(Timeseconds) - Finishedtime,
               total_score(Levelscore, Finishedtime, Timeseconds));
  engine::load_scene("Levelcomplete");
}

void Leveltarget::Checkcrash() {
  ++checkcrashcalls;
  start_failure();
}

void Leveltarget::start_failure() {
  if (isonetime || !object()) return;
  isonetime = true;
  start_routine(waitforlevelfail());
}

engine::Routine Leveltarget::waitforlevelfail() {
  hide();
  co_await engine::wait_seconds(kFailDelay);
  engine::set_time_scale(1);
  // A completed level has won: its result follows, and the fail screen stays off.
  if (!islevelcomplete && !completing_) {
    run_finished(false, currentlevel, Traininstantiation::chosen_train(), static_cast<float>(Timeseconds) - restSeconds, 0);
    switch_fail_screen(engine::find("Levelfail"), true);
  }
}
