/*
 * A physics step may start one random sound on the object's own audio source, which must be idle
 * first.
 */
#include "game/car/ambient.hpp"

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"

void JBird::describe(engine::ClassBuilder<JBird>& c) { c.field("sounds", &JBird::sounds); }

void JBird::first_frame() {
  if (!object()->get<engine::AudioSource>())
    engine::warn(engine::scene_name() + ": JBird on \"" + object()->name + "\" has no AudioSource; it stays silent");
}

void JBird::physics_step() {
  auto* source = object()->get<engine::AudioSource>();
  // These checks come before the draw, so a busy source takes no number from the shared generator.
  if (!source || source->playing() || sounds.empty()) return;
  // The game's one generator, seeded from the command line, so that a scripted run repeats.
  if (engine::random().range(0, 1000) < 998) return;
  // The upper bound is left out, so the index stays below size().
  const auto& pick = sounds[static_cast<size_t>(engine::random().range(0, static_cast<int>(sounds.size())))];
  if (auto clip = engine::load_clip(pick.path)) {
    source->volume = 1;
    source->play_once(clip);
  }
}
