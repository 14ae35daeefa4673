// A sound clip in the mixer's one format: mono 32-bit float samples at kMixRate. WAV files of any
// common kind (8/16/24/32-bit PCM or float, mono or stereo, any rate) are converted on load, so
// the mixer never converts while it plays. Clips are immutable once loaded and shared by sources.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

constexpr int kMixRate = 44100;

struct AudioClip {
  std::string name;
  std::vector<float> samples;  // mono, kMixRate
  double seconds() const { return static_cast<double>(samples.size()) / kMixRate; }
};

// Parses a RIFF/WAVE file held in memory; on a fault returns null and says why in `error`.
std::shared_ptr<const AudioClip> decode_wav(const std::vector<std::uint8_t>& bytes, std::string name,
                                            std::string& error);

// Writes 16-bit mono PCM at `rate` (the sound generator and tests use it).
std::vector<std::uint8_t> encode_wav(const std::vector<float>& samples, int rate);

// The clip of a resource path ("Sounds/Brake" names content/.../Sounds/Brake.wav), loaded once and
// cached for the process; null (and one warning) when it is missing or broken.
std::shared_ptr<const AudioClip> load_clip(const std::string& path);

}  // namespace engine
