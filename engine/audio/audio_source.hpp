// A scene object's audio source: one clip that plays (and may loop) on the main voice, plus any
// number of one-shot clips overlaid on it; volume and pitch apply to all of them, and the master
// volume on top. Plain state that behaviours set and the mixer advances at the end of every frame
// (mixer.hpp), so `playing()` turns false once a one-shot clip has been heard to its end, with or
// without an audio device. Changing the clip stops the main voice, as assigning a clip does on
// the platforms the game came from; setting the same clip again changes nothing. Every source
// that is alive is in live_audio_sources(), kept by its own ready and detached hooks.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

class AudioSource : public Component {
 public:
  bool loop = false;
  float volume = 1;  // 0..1
  float pitch = 1;   // playback speed; 0 holds the voice still
  bool play_on_start = false;

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  void set_clip(std::shared_ptr<const AudioClip> clip);
  void set_clip(const ResourceRef& path);

  // Plays the clip from its start on the main voice (restarting it if it was playing).
  void play();
  // Plays the source's own clip, or `clip`, once over whatever is playing.
  void play_once();
  void play_once(std::shared_ptr<const AudioClip> clip);
  // Silences the main voice and every one-shot.
  void stop();
  bool playing() const { return main_.has_value() || !overlays_.empty(); }
  // Playing on the main voice (not counting one-shots).
  bool main_playing() const { return main_.has_value(); }
  std::size_t one_shots() const { return overlays_.size(); }

  // Adds `n` samples of this source, scaled by `gain`, into `out` and moves its voices on; voices
  // that reach their end stop. With `out` null it only moves them on, at no cost per sample.
  void mix_into(float* out, int n, float gain);

  // A voice as it stands: enough to mix its next samples later, with play_voice.
  struct VoiceState {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in samples
    double step = 1;      // samples of the clip per sample played
    bool looping = false;
    float gain = 1;
  };
  // Appends the state of every voice that plays, as mix_into with `gain` would play it next.
  void voice_states(std::vector<VoiceState>& out, float gain) const;

  static void describe(ClassBuilder<AudioSource>& c);

 private:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    double position = 0;  // in samples
  };
  void ready() override;
  void detached() override;
  void activation_changed(bool active) override;

  ResourceRef clip_field_;
  std::shared_ptr<const AudioClip> clip_;
  std::optional<Voice> main_;
  std::vector<Voice> overlays_;
};

// Plays `n` samples of the voice into `out` (null: only moves it on) and advances its position;
// false once a voice that does not loop has reached its end.
bool play_voice(AudioSource::VoiceState& v, float* out, int n);

// Every audio source alive, in the order they came to life, on active and inactive objects alike.
const std::vector<AudioSource*>& live_audio_sources();

}  // namespace engine
