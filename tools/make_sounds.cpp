// Writes the placeholder train sounds into the folder given on the command line (the build passes
// content/generated/Sounds): Slowloop, Fastloop, Brake, Crash, Horn and Explosion as WAV files. Deterministic:
// the same bytes on every run, so a rebuild never changes what the tests hear.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace {
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

struct Noise {
  std::uint32_t state = 12345;
  float next() {
    state = state * 1664525u + 1013904223u;
    return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
  }
};

std::vector<float> make(double seconds, const std::function<float(double t, Noise&)>& fn) {
  std::vector<float> out(static_cast<std::size_t>(seconds * kRate));
  Noise noise;
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = fn(static_cast<double>(i) / kRate, noise);
  return out;
}

// A wheel's knock on a rail joint: a short low thump.
float knock(double since) {
  if (since < 0 || since > 0.08) return 0;
  return static_cast<float>(std::sin(2 * kPi * 90 * since) * std::exp(-since * 60));
}

// The running loop: rumble plus pairs of knocks, `period` seconds apart; the loop holds a whole
// number of periods and the rumble's tones whole cycles, so it repeats without a click.
std::vector<float> running(double length, double period, double hum) {
  float low = 0;
  return make(length, [&](double t, Noise& n) {
    low += 0.05f * (n.next() - low);
    double phase = std::fmod(t, period);
    float k = knock(phase) + knock(phase - 0.12);
    return 0.35f * low + 0.15f * static_cast<float>(std::sin(2 * kPi * hum * t)) + 0.5f * k;
  });
}

bool write(const std::filesystem::path& dir, const std::string& name, const std::vector<float>& samples) {
  std::vector<std::uint8_t> bytes = engine::encode_wav(samples, kRate);
  std::filesystem::path tmp = dir / (name + ".wav.tmp"), file = dir / (name + ".wav");
  {
    std::ofstream out(tmp, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) return false;
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);  // others may read the folder while we write
  return !ec;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_sounds OUTPUT_DIR\n");
    return 2;
  }
  std::filesystem::path dir = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);

  auto brake = make(1.4, [](double t, Noise& n) {
    double env = std::min(1.0, t / 0.05) * std::max(0.0, 1 - t / 1.4);
    double wobble = 1 + 0.01 * std::sin(2 * kPi * 7 * t);
    return static_cast<float>(env * (0.25 * std::sin(2 * kPi * 2900 * wobble * t) +
                                     0.2 * std::sin(2 * kPi * 3350 * wobble * t)) + env * 0.1 * n.next());
  });
  auto crash = make(1.3, [](double t, Noise& n) {
    double env = std::exp(-t * 3.5);
    return static_cast<float>(env * (0.7 * n.next() + 0.5 * std::sin(2 * kPi * 50 * t) * std::exp(-t * 8)));
  });
  auto horn = make(1.0, [](double t, Noise&) {
    double env = std::min(1.0, t / 0.04) * std::min(1.0, (1.0 - t) / 0.1);
    auto tone = [&](double f) { return std::sin(2 * kPi * f * t) + 0.4 * std::sin(4 * kPi * f * t); };
    return static_cast<float>(env * 0.25 * (tone(311) + tone(370)));
  });

  // A blast: a sharp crack, a deep boom that falls in pitch, and a long rumble of filtered noise
  // with crackles in it, dying away over two seconds.
  auto explosion = [] {
    float low = 0, lower = 0;
    double phase = 0;
    return make(2.2, [&](double t, Noise& n) {
      const float white = n.next();
      low += 0.08f * (white - low);
      lower += 0.02f * (low - lower);
      const double crack = t < 0.03 ? white * (1 - t / 0.03) : 0;
      phase += 2 * kPi * (38 + 60 * std::exp(-t * 6)) / kRate;
      const double boom = std::sin(phase) * std::exp(-t * 2.2) * std::min(1.0, t / 0.004);
      const double rumble = (2.2 * low + 3.5 * lower) * std::exp(-t * 1.6) * std::min(1.0, t / 0.01);
      const double crackle = (n.next() > 0.995f ? n.next() : 0.0f) * std::exp(-t * 2.5);
      const double fade = std::min(1.0, (2.2 - t) / 0.3);
      return static_cast<float>(std::clamp((0.8 * crack + 0.7 * boom + 0.6 * rumble + 0.5 * crackle) * fade, -1.0, 1.0));
    });
  }();

  bool ok = write(dir, "Slowloop", running(2.0, 1.0, 55)) && write(dir, "Fastloop", running(1.0, 0.4, 80)) &&
            write(dir, "Brake", brake) && write(dir, "Crash", crash) && write(dir, "Horn", horn) &&
            write(dir, "Explosion", explosion);
  if (!ok) {
    std::fprintf(stderr, "make_sounds: cannot write into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
