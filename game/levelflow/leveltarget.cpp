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
#include "game/driving/goodstransfer.hpp"
#include "game/driving/move.hpp"
#include "game/driving/traininstantiation.hpp"
#include "game/levelflow/failscreen_switch.hpp"
#include "game/levelflow/runs.hpp"
#include "game/levelflow/scoring.hpp"
#include "game/state/level.hpp"

namespace {
constexpr float kOpeningDelay = 3;
constexpr float kResultDelay = 5;
constexpr float kFailDelay = 0.5f;
// Level scenes are five letters and the level's number ("Level7", "LEVEL7").
constexpr std::size_t kNumberAt = 5;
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
      .field("failtext", &Leveltarget::failtext)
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
  targetseconds = static_cast<float>(Timeseconds);
  read_level_number();
  islevelcomplete = false;
  engine::SceneObject* fail = engine::find("Levelfail");
  if (fail)
    switch_fail_screen(fail, false);
  else
    engine::warn(where + " finds no \"Levelfail\"; a lost run shows no fail screen");
  hud_.first_frame();
  hud_.hide();
  start_routine(waitforcontrol());
  if (currentlevel == 1) hud_.opening_hint();
}

// "Level7" gives 7. "Level" has nothing after the fifth letter, "Level7b" leaves a character
// unread and a number too large for an int reports an error, so all three give none.
std::optional<int> Leveltarget::level_number(const std::string& scene) {
  // The minimum keeps the start inside names shorter than five letters; they end up with an empty
  // range.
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
  // Level 0 matches none of the hint levels, so such a scene plays without hints.
  currentlevel = n.value_or(0);
}

engine::Routine Leveltarget::waitforcontrol() {
  hud_.hide();
  co_await engine::wait_seconds(kOpeningDelay);
  hud_.unhide();
  starttimer = true;
}

void Leveltarget::frame() {
  // However the run was lost (a crash, a stop confirmation that failed, the time-out), the raised
  // flag is enough to start the failure routine, once.
  if (crashcheck::iscrashed) {
    // Raised alone, the flag says a stop's check found the train not standing in it.
    FailReason unheld;
    unheld.cause = FailCause::Stopnotcounted;
    unheld.stop = Move::finishcount + 1;
    keep_reason(unheld);
    start_failure();
  }
  // A stop counts for the run's record the frame after the train was confirmed standing in it,
  // as the player's badge does.
  if (Move::finishcount > stops_counted_) {
    stops_counted_ = Move::finishcount;
    run_stop_counted(restSeconds);
  }
  if (!Move::changecamera && !islevelcomplete) {
    targetseconds -= engine::frame_time();
    restSeconds = targetseconds;
  }
  hud_.frame();
}

void Leveltarget::gui() {
  auto* g = engine::Gui::current();
  if (!g) return;
  const int W = engine::screen_width();
  if (!islevelcomplete && !crashcheck::iscrashed && !Timerbg.empty())
    g->texture(
        engine::Rect{W / 1.18f, static_cast<float>(W / 45), static_cast<float>(W / 10), static_cast<float>(W / 25)},
        Timerbg);
  if (!crashcheck::iscrashed && !islevelcomplete && !Levelhud::ispaused && starttimer)
    draw_timer(*g, static_cast<float>(W));
  hud_.gui();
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
    FailReason late;
    late.cause = FailCause::Timeup;
    late.seconds = Timeseconds;
    late.stops_made = Move::finishcount;
    late.stops_needed = count;
    Checkcrash(late);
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
    // Raised at once, not after the delay, so that a crash or time-out during the five seconds
    // cannot turn the win into a loss.
    completing_ = true;
    start_routine(waitforlevelcomplete());
    // A snapshot, as the clock runs on. The routine started above reads it only after its wait, so
    // setting it here is early enough.
    Finishedtime = restSeconds;
    engine::store().write_text("isLevelCompleted", "true");
  }
  // Cargo is handled after every counted stop, whether or not it completes the level.
  if (Goodstransfer::mee && Goodstransfer::mee->object()) Goodstransfer::mee->Moveposition();
}

engine::Routine Leveltarget::waitforlevelcomplete() {
  hud_.hide();
  controls().brake = true;
  co_await engine::wait_seconds(kResultDelay);
  islevelcomplete = true;
  run_finished(true, currentlevel, Traininstantiation::chosen_train(), static_cast<float>(Timeseconds) - Finishedtime,
               total_score(Levelscore, Finishedtime, Timeseconds));
  engine::load_scene("Levelcomplete");
}

void Leveltarget::Checkcrash(const FailReason& why) {
  ++checkcrashcalls;
  keep_reason(why);
  start_failure();
}

void Leveltarget::keep_reason(const FailReason& why) {
  if (failreason.cause != FailCause::None || why.cause == FailCause::None) return;
  failreason = why;
  failtext = fail_reason_text(why);
}

void Leveltarget::start_failure() {
  // The raised crash flag brings `frame` here again and again; this latch lets only the first call
  // start the routine.
  if (isonetime || !object()) return;
  isonetime = true;
  start_routine(waitforlevelfail());
}

engine::Routine Leveltarget::waitforlevelfail() {
  hud_.hide();
  co_await engine::wait_seconds(kFailDelay);
  // The run is over: nothing the pause menu or a hint asked may slow what follows.
  game_speed().level_over();
  // A completed level has won: its result follows, and the fail screen stays off.
  if (!islevelcomplete && !completing_) {
    run_finished(false, currentlevel, Traininstantiation::chosen_train(), static_cast<float>(Timeseconds) - restSeconds,
                 0);
    switch_fail_screen(engine::find("Levelfail"), true);
  }
}
