/*
 * Picks the running loop from the train's speed on each frame and plays one-shot sounds when other
 * classes ask. The created step turns Sounds into clips_, which entry() indexes from 1. Slowsound,
 * Fastsound and Hornsound share own_, so Stopsound's mute falls on that source, while Brakesound
 * and Crashsound look up their objects' sources through source_of on each call.
 */
#include "game/driving/audiomanager.hpp"

#include "game/driving/crashcheck.hpp"
#include "game/driving/move.hpp"

void Audiomanager::describe(engine::ClassBuilder<Audiomanager>& c) {
  c.field("Sounds", &Audiomanager::Sounds)
      .field("Brakesoundobj", &Audiomanager::Brakesoundobj)
      .field("Crashsoundobj", &Audiomanager::Crashsoundobj)
      .method("Slowsound", &Audiomanager::Slowsound)
      .method("Fastsound", &Audiomanager::Fastsound)
      .method("Brakesound", &Audiomanager::Brakesound)
      .method("Crashsound", &Audiomanager::Crashsound)
      .method("Stopsound", &Audiomanager::Stopsound)
      .method("Hornsound", &Audiomanager::Hornsound);
}

void Audiomanager::created() {
  own_ = object()->get<engine::AudioSource>();
  if (!own_) {
    engine::warn("Audiomanager on \"" + object()->name + "\" has no AudioSource of its own; one is added");
    own_ = object()->add<engine::AudioSource>();
  }
  clips_.clear();
  // One slot is pushed per Sounds entry, in order, so entry n stays at index n - 1.
  for (const auto& s : Sounds) clips_.push_back(engine::load_clip(s.path));
}

std::shared_ptr<const engine::AudioClip> Audiomanager::entry(std::size_t n) {
  // With three clips, entry(2) reads clips_[1] and entry(4) warns and returns null.
  if (n > clips_.size()) {
    engine::warn_once("Audiomanager on \"" + object()->name + "\": Sounds has no entry " + std::to_string(n));
    return nullptr;
  }
  return clips_[n - 1];
}

engine::AudioSource* Audiomanager::source_of(const engine::ObjectRef& ref, const char* field) {
  engine::SceneObject* o = ref.get();
  engine::AudioSource* s = o ? o->get<engine::AudioSource>() : nullptr;
  if (!s) engine::warn_once(std::string("Audiomanager: ") + field + " is missing or has no AudioSource");
  return s;
}

void Audiomanager::frame() {
  const int s = Move::Speed;
  const bool crashed = crashcheck::iscrashed;
  if (s > 0 && s < 80 && !crashed)
    Slowsound();
  else if (s > 80 && !crashed)
    Fastsound();
  else if (s == 0)
    own_->stop();
  // Exactly 80, or crashed while still moving: whatever plays goes on.
}

void Audiomanager::Slowsound() {
  if (!own_) return;
  own_->set_clip(entry(1));
  own_->loop = true;
  // This runs each frame while the speed is 1 to 79, so play() is asked for only when the source
  // is idle.
  if (!own_->playing()) own_->play();
}

void Audiomanager::Fastsound() {
  if (!own_) return;
  own_->set_clip(entry(2));
  if (!own_->playing()) own_->play();
  own_->loop = true;
}

void Audiomanager::Brakesound() {
  engine::AudioSource* brake = source_of(Brakesoundobj, "Brakesoundobj");
  // A brake sound still playing is left to finish, so repeated presses do not stack.
  if (!brake || brake->playing() || Move::Speed < 1 || crashcheck::iscrashed) return;
  brake->play_once();
}

void Audiomanager::Crashsound() {
  engine::AudioSource* crash = source_of(Crashsoundobj, "Crashsoundobj");
  if (!crash || crash->playing()) return;
  crash->play_once();
}

void Audiomanager::Stopsound() {
  if (own_) own_->volume = 0;
}

void Audiomanager::Hornsound() {
  if (!own_) return;
  // The horn takes over the loop's source; frame() starts the loop again once that source reports
  // idle.
  own_->stop();
  own_->play_once(entry(4));
}
