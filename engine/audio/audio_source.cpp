/*
 * Keeps the playing voices of each source and does the arithmetic that turns them into samples. A
 * source holds one restartable main voice and a list of one-shots, each with its own reference to
 * its clip and its own position. Mixing passes every voice through play_voice, which adds samples
 * or just moves the position on, and drops those that report their end. Sources enter a shared
 * list when ready and leave it when detached, and the mixer walks that list.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"

namespace engine {
namespace {
std::vector<AudioSource*>& live_list() {
  static std::vector<AudioSource*> list;
  return list;
}
}  // namespace

const std::vector<AudioSource*>& live_audio_sources() { return live_list(); }

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip_field_)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("play_on_start", &AudioSource::play_on_start);
}

void AudioSource::ready() {
  // The search keeps a source from being listed, and so mixed, twice if this hook runs again.
  if (std::find(live_list().begin(), live_list().end(), this) == live_list().end()) live_list().push_back(this);
  // With no path in the field, a clip set earlier from code is kept.
  if (!clip_field_.path.empty()) clip_ = load_clip(clip_field_.path);
  if (play_on_start && object() && object()->active()) play();
}

// The list holds raw pointers, so a source has to leave it before it goes away.
void AudioSource::detached() { std::erase(live_list(), this); }

void AudioSource::activation_changed(bool active) {
  if (!active) stop();
}

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
  // Clips are compared by pointer. Cached loading returns the same pointer for the same file, so
  // setting that file again does not interrupt it. One-shots play on through a real change, as
  // they hold their own clips.
  if (clip == clip_) return;
  clip_ = std::move(clip);
  main_.reset();
}

void AudioSource::set_clip(const ResourceRef& path) { set_clip(load_clip(path.path)); }

void AudioSource::play() {
  if (!clip_) {
    main_.reset();
    return;
  }
  main_ = Voice{clip_, 0};
}

void AudioSource::play_once() { play_once(clip_); }

void AudioSource::play_once(std::shared_ptr<const AudioClip> clip) {
  if (clip && !clip->samples.empty()) overlays_.push_back(Voice{std::move(clip), 0});
}

void AudioSource::stop() {
  main_.reset();
  overlays_.clear();
}

bool play_voice(AudioSource::VoiceState& v, float* out, int n) {
  const std::vector<float>& s = v.clip->samples;
  const double len = static_cast<double>(s.size());
  // An empty clip ends here, before the wrap by `len` or any sample read.
  if (len == 0) return false;
  if (!out) {
    // Where the samples would have taken it, without them.
    if (v.position >= len && !v.looping) return false;
    // One multiplication stands in for n steps: from 90 with step 2 and n = 10 it reaches 110, so
    // in a clip of 100 samples a loop continues at 10 and a one-shot is over.
    v.position += v.step * n;
    if (!v.looping) return v.position < len;
    if (v.position >= len) v.position = std::fmod(v.position, len);
    return true;
  }
  for (int i = 0; i < n; ++i) {
    if (v.position >= len) {
      if (!v.looping) return false;
      v.position = std::fmod(v.position, len);
    }
    const std::size_t a = static_cast<std::size_t>(v.position);
    // Past the last sample a loop blends towards its first one, so the seam does not click;
    // otherwise the last sample is held.
    const std::size_t b = a + 1 < s.size() ? a + 1 : (v.looping ? 0 : a);
    const float t = static_cast<float>(v.position - a);
    out[i] += (s[a] * (1 - t) + s[b] * t) * v.gain;
    v.position += v.step;
  }
  // A voice that ends exactly at the block's edge is over now, not one frame later.
  if (!v.looping && v.position >= len) return false;
  return true;
}

void AudioSource::voice_states(std::vector<VoiceState>& out, float gain) const {
  const float g = gain * std::clamp(volume, 0.0f, 1.0f);
  // A negative pitch counts as 0: the voice stays at its position and does not end by itself.
  const double step = std::max(0.0f, pitch);
  if (main_) out.push_back({main_->clip, main_->position, step, loop, g});
  for (const Voice& v : overlays_) out.push_back({v.clip, v.position, step, false, g});
}

void AudioSource::mix_into(float* out, int n, float gain) {
  const float g = gain * std::clamp(volume, 0.0f, 1.0f);
  const double step = std::max(0.0f, pitch);
  auto play = [&](Voice& v, bool looping) {
    // The voice is played through a temporary state, so its new position must be copied back.
    VoiceState state{v.clip, v.position, step, looping, g};
    const bool on = play_voice(state, out, n);
    v.position = state.position;
    return on;
  };
  if (main_ && !play(*main_, loop)) main_.reset();
  // The predicate also plays the voice; erase_if calls it exactly once for each, so none is
  // advanced twice.
  std::erase_if(overlays_, [&](Voice& v) { return !play(v, false); });
}

}  // namespace engine
