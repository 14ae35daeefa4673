// The mixer: at the end of every frame it mixes the live audio sources of the active objects into
// one mono block, scales it by the master volume and hands it to the SDL audio device as stereo
// (queued from the main thread, so no source is ever touched by another thread); while nothing
// plays it queues nothing. With no device (headless, or none could be opened) it moves the sources
// on by the frame's real time just the same, so they behave identically in tests and in CI, but
// mixes the block only if someone asks for its peak.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/module.hpp"

namespace engine {

class Mixer : public Module {
 public:
  // `want_device`: try to open an audio device; on failure a warning and the silent mode.
  explicit Mixer(bool want_device);
  ~Mixer() override;
  static Mixer* current();

  bool has_device() const { return device_ != 0; }
  void end_frame() override;

  // Mixes `n` samples of every live source (what end_frame does with the frame's share).
  void mix(int n);
  // The loudest sample of the last mixed block, after the master volume.
  float last_peak() const;
  std::uint64_t samples_mixed() const { return samples_mixed_; }

 private:
  std::uint32_t device_ = 0;
  double pending_samples_ = 0;  // silent mode: the fraction of a sample carried to the next frame
  std::vector<float> stereo_;
  // The last block; without a device it is mixed from the voices as they stood (heard_) when
  // last_peak asks for it.
  mutable std::vector<float> block_;
  mutable std::vector<AudioSource::VoiceState> heard_;
  mutable bool block_mixed_ = true;
  std::uint64_t samples_mixed_ = 0;
  Mixer* previous_ = nullptr;
};

}  // namespace engine
