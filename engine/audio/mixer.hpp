// The mixer: at the end of every frame it mixes every audio source of the active objects into
// one mono block, scales it by the master volume and hands it to the SDL audio device as stereo
// (queued from the main thread, so no source is ever touched by another thread). With no device
// (headless, or none could be opened) it mixes just the same and throws the block away, advancing
// by the frame's real time, so sources behave identically in tests and in CI.
#pragma once
#include <cstdint>
#include <vector>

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
  std::vector<float> block_, stereo_;
  std::uint64_t samples_mixed_ = 0;
  Mixer* previous_ = nullptr;
};

}  // namespace engine
