#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.hpp"

namespace engine {

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip_field_)
      .field("loop", &AudioSource::loop)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("play_on_start", &AudioSource::play_on_start);
}

void AudioSource::ready() {
  if (!clip_field_.path.empty()) clip_ = load_clip(clip_field_.path);
  if (play_on_start && object() && object()->active()) play();
}

void AudioSource::activation_changed(bool active) {
  if (!active) stop();
}

void AudioSource::set_clip(std::shared_ptr<const AudioClip> clip) {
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

bool AudioSource::mix_voice(Voice& v, bool looping, float* out, int n, float gain) const {
  const std::vector<float>& s = v.clip->samples;
  const double len = static_cast<double>(s.size());
  if (len == 0) return false;
  const double step = std::max(0.0f, pitch);
  for (int i = 0; i < n; ++i) {
    if (v.position >= len) {
      if (!looping) return false;
      v.position = std::fmod(v.position, len);
    }
    const std::size_t a = static_cast<std::size_t>(v.position);
    const std::size_t b = a + 1 < s.size() ? a + 1 : (looping ? 0 : a);
    const float t = static_cast<float>(v.position - a);
    out[i] += (s[a] * (1 - t) + s[b] * t) * gain;
    v.position += step;
  }
  // A voice that ends exactly at the block's edge is over now, not one frame later.
  if (!looping && v.position >= len) return false;
  return true;
}

void AudioSource::mix_into(float* out, int n, float gain) {
  const float g = gain * std::clamp(volume, 0.0f, 1.0f);
  if (main_ && !mix_voice(*main_, loop, out, n, g)) main_.reset();
  std::erase_if(overlays_, [&](Voice& v) { return !mix_voice(v, false, out, n, g); });
}

}  // namespace engine
