/*
 * Drives all sound once per frame: it decides how many samples are due, sums the sources that may
 * be heard into a mono block, and queues that block as stereo on the SDL device. Without a device
 * the frame clock sets the count, and the voices are only moved on, so clips still end on time.
 * Their states are kept aside, and the block is computed from them only if the peak is asked for.
 */
#include "engine/audio/mixer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/volume.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {
Mixer* g_mixer = nullptr;
// How much sound is kept queued on the device: enough to ride out a slow frame, little enough
// that a brake press is heard at once.
constexpr int kQueueTarget = kMixRate / 15;

// Looks for signs of a sound server or card without opening anything. The error code overload of
// `exists` makes an unreadable path count as absent instead of throwing.
bool audio_output_likely() {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER") || fs::exists("/dev/snd", ec)) return true;
  const char* runtime_dir = SDL_getenv("XDG_RUNTIME_DIR");
  if (!runtime_dir) return false;
  const fs::path dir = runtime_dir;
  return fs::exists(dir / "pulse" / "native", ec) || fs::exists(dir / "pipewire-0", ec);
}
}  // namespace

// The newest mixer becomes the current one and remembers the one before, which its destructor puts
// back; nested mixers should therefore end in reverse order.
Mixer::Mixer(bool want_device) : previous_(g_mixer) {
  g_mixer = this;
  if (!want_device) return;
  if (!audio_output_likely()) {
    // Probing ALSA on a machine without sound hardware floods stderr; one line says it all.
    warn("audio: no sound card or sound server found; sound is silent");
    return;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warn(std::string("audio: no audio device (") + SDL_GetError() + "); sound is silent");
    return;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = kMixRate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  // With no changes allowed, SDL converts to whatever the hardware uses, so the queue takes float
  // stereo at kMixRate. No callback is set, which is what lets samples be queued.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (device_ == 0) {
    warn(std::string("audio: the audio device cannot be opened (") + SDL_GetError() + "); sound is silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // SDL opens devices paused.
  SDL_PauseAudioDevice(device_, 0);
}

Mixer::~Mixer() {
  if (device_) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  if (g_mixer == this) g_mixer = previous_;
}

Mixer* Mixer::current() { return g_mixer; }

// Does the mixing that was put off when there is no device, at most once per block; later calls
// just read the finished block. The kept states are then cleared, which also releases their clips.
float Mixer::last_peak() const {
  if (!block_mixed_) {
    for (AudioSource::VoiceState& v : heard_) play_voice(v, block_.data(), static_cast<int>(block_.size()));
    for (float& s : block_) s = std::clamp(s, -1.0f, 1.0f);
    heard_.clear();
    block_mixed_ = true;
  }
  float peak = 0;
  for (float s : block_) peak = std::max(peak, std::fabs(s));
  return peak;
}

void Mixer::mix(int n) {
  n = std::max(0, n);
  block_.assign(static_cast<std::size_t>(n), 0.0f);
  heard_.clear();
  block_mixed_ = true;
  samples_mixed_ += static_cast<std::uint64_t>(n);
  if (n == 0) return;
  const float gain = master_volume();
  for (AudioSource* s : live_audio_sources()) {
    const SceneObject* o = s->object();
    if (!o || !o->active() || o->destroy_pending() || !s->playing()) continue;
    if (device_) {
      s->mix_into(block_.data(), n, gain);
    } else {
      // The states must be taken before the next call moves the voices on, or the peak would
      // describe the following block.
      s->voice_states(heard_, gain);
      s->mix_into(nullptr, n, gain);
      block_mixed_ = false;
    }
  }
  // Clamped only after all sources are summed, so a loud sum can still be brought down by a source
  // of opposite sign.
  if (device_)
    for (float& s : block_) s = std::clamp(s, -1.0f, 1.0f);
}

void Mixer::end_frame() {
  int n;
  if (device_) {
    // A queued frame is two floats, 8 bytes. The target is 44100 / 15 = 2940 frames, so with 2000
    // still queued 940 are mixed; with a full queue none are, and the voices wait.
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float)));
    n = std::max(0, kQueueTarget - queued);
  } else {
    pending_samples_ += Runtime::current().clock.unscaled_frame_time() * kMixRate;
    n = static_cast<int>(pending_samples_);
    // The fraction is carried over so that rounding does not slow playback: 445.41 samples due
    // gives 445 now and leaves 0.41 for the next frame.
    pending_samples_ -= n;
  }
  mix(n);
  if (!device_ || n == 0) return;
  // Silence need not be queued: the device plays silence when it runs dry.
  if (std::all_of(block_.begin(), block_.end(), [](float s) { return s == 0; })) return;
  stereo_.resize(static_cast<std::size_t>(n) * 2);
  for (int i = 0; i < n; ++i) stereo_[2 * i] = stereo_[2 * i + 1] = block_[i];
  SDL_QueueAudio(device_, stereo_.data(), static_cast<Uint32>(stereo_.size() * sizeof(float)));
}

}  // namespace engine
