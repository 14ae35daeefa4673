#include "game/levelflow/assist.hpp"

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
// The cue comes this far ahead of the last moment to brake, for the driver to see and act.
constexpr float kCueAhead = 12;
constexpr float kBadgeSeconds = 1.5f;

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

float Assist::braking_distance(float speed) { return speed * 0.5f + speed * speed / 12; }

void Assist::describe(engine::ClassBuilder<Assist>& c) {
  c.field("cues", &Assist::cues).field("badges", &Assist::badges).method("Hidebadge", &Assist::Hidebadge);
}

void Assist::first_frame() {
  on_ = on_in(Leveltarget::level_number(engine::scene_name()).value_or(0));
  counted_ = Move::finishcount;
  engine::SceneObject* readout = engine::world().find_any("Readout");
  fit_to_screen_width(readout);
  fit_to_screen_width(badge_.get());
  if (readout) readout->set_active(on_);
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
  engine::SceneObject* front = front_.get();
  engine::SceneObject* tyre = tyre_.get();
  const auto* body = tyre ? tyre->get<engine::RigidBody>() : nullptr;
  if (!front || !body) return;
  const float speed = body->speed();
  char text[32];
  std::snprintf(text, sizeof text, "%d km/h", static_cast<int>(std::lround(speed * 3.6f)));
  set_text(speed_text_.get(), text);

  // The next stop: the one after those counted, up to the level's target.
  const int next = Move::finishcount + 1;
  const auto* referee = Leveltarget::mee.get();
  const int target = referee ? referee->count : 3;
  if (marker_for_ != next) marker_ = engine::KeptRef::named("Finish" + std::to_string(next));
  marker_for_ = next;
  engine::SceneObject* marker = next <= target ? marker_.get() : nullptr;
  engine::SceneObject* distance = distance_text_.get();
  if (marker) {
    const engine::Vec3 to = marker->position() - front->position();
    // Along the train's way: a marker it has reached reads 0.
    const float ahead = glm::dot(to, front->forward()) >= 0 ? glm::length(engine::Vec3(to.x, 0, to.z)) : 0.0f;
    std::snprintf(text, sizeof text, "%d m", static_cast<int>(std::lround(ahead)));
    set_text(distance, text);
    const float brake = braking_distance(speed);
    if (cued_ < next && speed > 2 && ahead >= brake && ahead <= brake + kCueAhead) {
      cued_ = next;
      ++cues;
      play("Sounds/Stopcue");
    }
  } else {
    set_text(distance, "-");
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
