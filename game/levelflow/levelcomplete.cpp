#include "game/levelflow/levelcomplete.hpp"

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "engine/store/store_module.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/menu_data.hpp"
#include "game/layout/guitexscale.hpp"
#include "game/layout/screen_parts.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/scoring.hpp"
#include "game/state/game_enum.hpp"

namespace {
constexpr const char* kAsker = "Levelcomplete";

// A part the scene lacks is skipped. Each slide lasts 0.1 s, so the delay alone sets the order of
// arrival.
void slide_y(const char* name, float y, float delay) {
  if (engine::SceneObject* o = find_part(kAsker, name))
    engine::move_to(o, engine::Axis::Y, y, 0.1f, delay, engine::Ease::ExpoOut);
}

engine::ScreenText* text_of(const engine::ObjectRef& ref) { return ref ? ref->get<engine::ScreenText>() : nullptr; }

// The button `name`, kept from one frame to the next and found again only should it have gone.
const engine::SceneObject* button(engine::ObjectRef& ref, const char* name) {
  if (!ref) ref = engine::ObjectRef(engine::find(name));
  return ref.get();
}
}  // namespace

void Levelcomplete::describe(engine::ClassBuilder<Levelcomplete>& c) {
  c.field("Levelgroup", &Levelcomplete::Levelgroup)
      .field("tumbraGui", &Levelcomplete::tumbraGui)
      .method("Showad", &Levelcomplete::Showad);
}

void Levelcomplete::first_frame() {
  button(next_, "Next");
  button(restart_, "Restart");
  engine::ProgressStore& store = engine::store();
  // Only a run that reached its target stop and was not lost first is scored; anything else (a
  // direct load, a failed run) leaves the screen as the scene lays it out.
  if (store.read_text("isLevelCompleted") != "true" || store.read_text("isLevelFailed") != "false") return;

  if (auto* sound = object()->get<engine::AudioSource>()) sound->play();

  Levelscore = engine::ObjectRef(find_part(kAsker, "Levelscore"));
  Totalscore = engine::ObjectRef(find_part(kAsker, "Totalscore"));
  Cash = engine::ObjectRef(find_part(kAsker, "Cash"));
  Besttime = engine::ObjectRef(find_part(kAsker, "Besttime"));

  if (Levelgroup)
    fit_children(*Levelgroup.get());
  else
    engine::warn_once("scene \"" + engine::scene_name() + "\": Levelcomplete has no Levelgroup to fit");

  if (engine::SceneObject* bg = find_part(kAsker, "Bg")) {
    engine::fade_to(bg, 0.5f, 0.1f, 0.1f, engine::Ease::ExpoIn);
    if (auto* t = bg->get<engine::ScreenTexture>()) stretch_fullscreen(*t);
  }
  slide_y("Footerup", 0.88f, 0.1f);
  slide_y("Footerdown", 0.02f, 0.1f);
  slide_y("Next", 0.08f, 0.15f);
  slide_y("Moregames", 0.08f, 0.15f);
  slide_y("Restart", 0.08f, 0.15f);
  slide_y("Scorepopup", 0.36f, 0.15f);
  slide_y("Gametext", 0.79f, 0.15f);
  slide_y("Facebook", 0.345f, 0.15f);
  if (tumbraGui) engine::move_to(tumbraGui.get(), engine::Axis::Y, 0.22f, 0.1f, 0.15f, engine::Ease::ExpoOut);

  const int font_size = text_size(50);
  for (auto [ref, x] : {std::pair{&Levelscore, 0.51f}, std::pair{&Totalscore, 0.51f}, std::pair{&Cash, 0.5f}}) {
    if (!*ref) continue;
    engine::move_to(ref->get(), engine::Axis::X, x, 0.1f, 0.1f, engine::Ease::ExpoOut);
    if (auto* t = text_of(*ref)) t->font_size = font_size;
  }

  // The finished level's figures outlive its scene; without them (a scene loaded on its own with
  // a completed run in the store) the screen scores nothing rather than guessing.
  int base = 0, limit = 0;
  float left = 0;
  if (const auto& level = Leveltarget::mee) {
    base = level->Levelscore, limit = level->Timeseconds, left = level->Finishedtime;
  } else {
    engine::warn_once("scene \"" + engine::scene_name() +
                      "\": Levelcomplete finds no finished level (Leveltarget.mee is empty); it scores 0");
  }
  if (auto* t = text_of(Levelscore)) t->text = std::to_string(base);
  if (const auto& run = last_result(); run && run->completed && Besttime) {
    engine::move_to(Besttime.get(), engine::Axis::X, 0.5f, 0.1f, 0.1f, engine::Ease::ExpoOut);
    if (auto* t = text_of(Besttime)) {
      t->text = time_line(*run);
      t->font_size = text_size(60);
      // A new best in the total's gold.
      if (t->text.ends_with("NEW BEST")) t->colour = engine::Colour(0.5f, 0.42f, 0.12f, 0.5f);
    }
  }

  const float total = total_score(base, left, limit);
  if (auto* t = text_of(Totalscore)) t->text = score_text(total);
  // The unlock and the payout are one outcome: a game killed between two writes would open the
  // next level with the run unpaid.
  const int unlocked = store.read_int(gameEnum::LevelsUnlocked);
  const int cash = add_cash(store.read_int(gameEnum::Money), payout(total));
  std::vector<engine::StoredValue> outcome{{gameEnum::Money, false, cash, {}}};
  if (const int after = unlocked_after(unlocked, Leveltarget::currentlevel); after != unlocked)
    outcome.push_back({gameEnum::LevelsUnlocked, false, after, {}});
  store.write_many(outcome);
  if (auto* t = text_of(Cash)) t->text = std::to_string(cash);
  acted_ = true;
  call_later("Showad", 0.1f);
}

std::string Levelcomplete::clock_text(float seconds) {
  // Rounding to whole tenths before splitting lets the carry reach the minutes: 59.96 becomes 600
  // tenths and prints "1:00.0", never "0:60.0". Negative times print as zero.
  const long tenths = std::max(0L, std::lround(static_cast<double>(seconds) * 10));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld.%ld", tenths / 600, tenths % 600 / 10, tenths % 10);
  return text;
}

// A run of 70.2 against a best of 72.4 gives "TIME 1:10.2   BEST 1:12.4   NEW BEST". The
// comparison uses the raw seconds, so 70.21 beats 70.24 although both print 1:10.2; an equal time
// is no new best. "NEW BEST" must stay at the end of the line, because `first_frame` picks the
// colour by that ending.
std::string Levelcomplete::time_line(const RunResult& run) {
  std::string line = "TIME " + clock_text(run.time);
  if (run.best_before) line += "   BEST " + clock_text(*run.best_before);
  if (!run.best_before || run.time < *run.best_before) line += "   NEW BEST";
  return line;
}

void Levelcomplete::Showad() {
  if (GameConfigs::mee && GameConfigs::mee->object()) GameConfigs::mee->ShowAd();
}

void Levelcomplete::frame() {
  if (pressed_now(button(next_, "Next"))) {
    // The menu opens on the next level only after a paid-out run, and there is none after the last
    // the menu offers.
    const int level = Leveltarget::currentlevel;
    Menu::islevelcomplete = acted_ && level >= 1 && level < level_count();
    engine::load_scene("Menu");
  }
  if (pressed_now(button(restart_, "Restart"))) engine::load_scene("LEVEL" + std::to_string(Leveltarget::currentlevel));
  // "share" only decorates.
}
