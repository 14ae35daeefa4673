#include "game/levelflow/assist.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/driving/move.hpp"
#include "game/layout/screen_parts.hpp"
#include "game/levelflow/leveltarget.hpp"

namespace {
constexpr float kBadgeSeconds = 1.5f;
constexpr int kAdviceFontAtLeast = 16;
// The advice to brake, or that the train is too fast, pulses this many times a second of game time.
constexpr float kPulse = 2.5f;

void set_text(engine::SceneObject* o, const std::string& text) {
  if (o)
    if (auto* t = o->get<engine::ScreenText>()) t->text = text;
}
}  // namespace

bool Assist::on_in(int level) {
  const std::string stored = engine::store().read_text(kKey);
  if (stored == "On") return true;
  if (stored == "Off") return false;
  return level >= 1 && level <= 3;
}

void Assist::show_advice(stop_advice::Advice advice, float limit) {
  engine::SceneObject* o = advice_text_.get();
  if (auto* t = o ? o->get<engine::ScreenText>() : nullptr) {
    t->text = stop_advice::advice_text(advice, limit);
    t->colour = stop_advice::advice_colour(advice);
  }
  engine::SceneObject* plate = advice_plate_.get();
  if (!plate) return;
  plate->set_active(advice != stop_advice::Advice::None);
  // The words hold still to be read; behind them the plate glows in their colour and fades again.
  float glow = 0;
  if (advice == stop_advice::Advice::BrakeNow || advice == stop_advice::Advice::TooFast) {
    const double phase = engine::clock().game_time() * kPulse;
    glow = 0.5f + 0.5f * static_cast<float>(std::cos(6.283185307179586 * (phase - std::floor(phase))));
  }
  if (auto* t = plate->get<engine::ScreenTexture>()) {
    const engine::Colour c = stop_advice::advice_colour(advice);
    const float g = 0.6f * glow;
    t->colour = engine::Colour(0.5f + g * (c.r - 0.25f), 0.5f + g * (c.g - 0.25f), 0.5f + g * (c.b - 0.25f), 0.5f);
  }
}

void Assist::describe(engine::ClassBuilder<Assist>& c) {
  c.field("cues", &Assist::cues).field("badges", &Assist::badges).method("Hidebadge", &Assist::Hidebadge);
}

void Assist::first_frame() {
  on_ = on_in(Leveltarget::level_number(engine::scene_name()).value_or(0));
  counted_ = Move::finishcount;
  engine::SceneObject* readout = engine::world().find_any("Readout");
  fit_to_screen_width(readout);
  // The advice's own plate hangs under the readout's, at the same scale; its words stay big
  // enough to read on a small screen.
  const float k = static_cast<float>(engine::screen_width()) / 1280;
  if (engine::SceneObject* plate = advice_plate_.get())
    if (auto* t = plate->get<engine::ScreenTexture>())
      t->inset = engine::Rect{t->inset.x * k, t->inset.y * k, t->inset.w * k, t->inset.h * k};
  if (engine::SceneObject* advice = advice_text_.get())
    if (auto* t = advice->get<engine::ScreenText>()) t->font_size = std::max(t->font_size, kAdviceFontAtLeast);
  fit_to_screen_width(badge_.get());
  if (readout) readout->set_active(on_);
  show_advice(stop_advice::Advice::None, 0);
  Hidebadge();
}

void Assist::Hidebadge() {
  if (engine::SceneObject* badge = badge_.get()) badge->set_active(false);
}

void Assist::play(const char* clip) {
  if (auto* source = object()->get<engine::AudioSource>())
    if (auto c = engine::load_clip(clip)) source->play_once(c);
}

void Assist::frame() {
  if (!on_) return;
  // The next stop: the one after those counted, up to the level's target.
  const int next = Move::finishcount + 1;
  const auto* referee = Leveltarget::mee.get();
  const int target = referee ? referee->count : 3;
  const std::optional<stop_advice::Seen> seen = stop_advice::look(watch_, next);
  if (!seen) {
    show_advice(stop_advice::Advice::None, 0);
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%d km/h", static_cast<int>(std::lround(seen->approach.speed * 3.6f)));
  set_text(speed_text_.get(), text);

  engine::SceneObject* distance = distance_text_.get();
  if (next <= target && seen->found) {
    std::snprintf(text, sizeof text, "%d m", static_cast<int>(std::lround(seen->distance)));
    set_text(distance, text);
    using stop_advice::Advice;
    const Advice advice = seen->distance <= stop_advice::kNear && !Leveltarget::islevelcomplete
                              ? stop_advice::advise(seen->train, seen->approach, seen->braking, engine::frame_time())
                              : Advice::None;
    show_advice(advice, seen->limit);
    // The cue sounds as the readout first says to brake for this stop, for an eye on the line.
    if (cued_ < next && advice == Advice::BrakeNow && !seen->braking) {
      cued_ = next;
      ++cues;
      play("Sounds/Stopcue");
    }
  } else {
    set_text(distance, "-");
    show_advice(stop_advice::Advice::None, 0);
  }

  // The count starts again at each level's first frame, which may come after this one's: a count
  // still standing from the level before must not hide this level's first stops.
  if (Move::finishcount < counted_) counted_ = Move::finishcount;
  if (Move::finishcount > counted_) {
    counted_ = Move::finishcount;
    ++badges;
    if (engine::SceneObject* badge = badge_.get()) badge->set_active(true);
    cancel_calls("Hidebadge");
    call_later("Hidebadge", kBadgeSeconds);
    play("Sounds/Stopchime");
  }
}

void Assistswitch::describe(engine::ClassBuilder<Assistswitch>& c) {
  c.field("autoTexture", &Assistswitch::autoTexture)
      .field("onTexture", &Assistswitch::onTexture)
      .field("offTexture", &Assistswitch::offTexture);
}

void Assistswitch::first_frame() { show(); }

void Assistswitch::frame() {
  if (!pressed_now(object())) return;
  // AUTO, ON, OFF and round to AUTO again: a player who tried both must be able to get back to
  // the game's own choice. "Auto" reads as no choice, as a missing key does.
  engine::ProgressStore& store = engine::store();
  const std::string stored = store.read_text(Assist::kKey);
  store.write_text(Assist::kKey, stored == "On" ? "Off" : stored == "Off" ? "Auto" : "On");
  show();
}

void Assistswitch::show() {
  const std::string stored = engine::store().read_text(Assist::kKey);
  const engine::ResourceRef& t = stored == "On" ? onTexture : stored == "Off" ? offTexture : autoTexture;
  if (auto* texture = object()->get<engine::ScreenTexture>()) texture->set_texture(t.path);
}
