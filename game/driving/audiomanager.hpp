// The train's sounds in a level: the running loop that follows `Move.Speed`, the brake sound
// (called by the controls), the crash sound and the mute after a crash (called by the crash
// handling), and the horn. Published as `mee` on its first frame. Its own audio source plays the
// running loop and the horn; the brake and crash objects play their own preset clips.
#pragma once
#include <memory>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"

class Audiomanager : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Audiomanager> mee;

  // Entry 1: slow running loop, entry 2: fast running loop, entry 4: horn (entry 3 unused).
  std::vector<engine::ResourceRef> Sounds;
  engine::ObjectRef Brakesoundobj;
  engine::ObjectRef Crashsoundobj;

  static void describe(engine::ClassBuilder<Audiomanager>& c);

  void created() override;
  void first_frame() override { mee = self<Audiomanager>(); }
  void frame() override;

  void Slowsound();
  void Fastsound();
  void Brakesound();
  void Crashsound();
  void Stopsound();
  void Hornsound();

 private:
  // Sounds entry `n` (counting from 1); null and one warning when the list is too short.
  std::shared_ptr<const engine::AudioClip> entry(std::size_t n);
  engine::AudioSource* source_of(const engine::ObjectRef& ref, const char* field);

  // The object's own source; null once the object is gone (the published instance outlives it).
  engine::AudioSource* own_ = nullptr;
  void detached() override { own_ = nullptr; }
  std::vector<std::shared_ptr<const engine::AudioClip>> clips_;
};
