// Writes the placeholder train sounds into the folder given on the command line (the build passes
// content/generated/Sounds): Slowloop, Fastloop, Brake, Crash, Horn and Explosion as WAV files, the
// menu's music loop Menumusic, the driver's stop cue and chime Stopcue and Stopchime, and for the
// car circuit the engine's loop Engineloop and two bird calls, Birdsong1 and Birdsong2. Deterministic: the same bytes
// on every run, so a rebuild never changes what the tests hear.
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

// The menu's music: four bars at 90 beats a minute over C, A minor, F and G, a soft chord pad, a
// broken chord in eighths, a plucked bass and a plucked tune on top. Written at the mixer's own
// rate, so that no resampling on load touches the join. Every note is added at its place modulo the
// loop's length: the last bar's ringing tails land at the start, just as they would when the loop
// comes round, so it repeats without a seam.
std::vector<float> menu_music() {
  constexpr int rate = engine::kMixRate;
  constexpr double beat = 60.0 / 90;
  constexpr std::size_t length = rate * 32 / 3;  // 16 beats, a whole number of samples
  std::vector<double> mix(length, 0.0);
  auto pitch = [](int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); };
  // A note `beats` long from `at` (in beats) with the voice `sound(t, f)`, which rings for `tail`
  // seconds past the note's end.
  auto note = [&](double at, double beats, int midi, double level, double tail,
                  const std::function<double(double t, double f, double held)>& sound) {
    const double f = pitch(midi), held = beats * beat;
    const auto start = static_cast<std::size_t>(std::lround(at * beat * rate));
    const auto n = static_cast<std::size_t>((held + tail) * rate);
    const double fade = 0.02 * rate;  // the tail's very end, brought down to nothing so it never clicks
    for (std::size_t i = 0; i < n; ++i)
      mix[(start + i) % length] +=
          level * std::min(1.0, (n - i) / fade) * sound(static_cast<double>(i) / rate, f, held);
  };
  // A plucked string: a few harmonics, the higher ones dying away sooner, damped once let go.
  auto pluck = [](double decay) {
    return [decay](double t, double f, double held) {
      double v = 0;
      for (int k = 1; k <= 5; ++k)
        v += std::sin(2 * kPi * k * f * t) * std::exp(-t * decay * (1 + 0.9 * (k - 1))) / (k * k);
      const double attack = std::min(1.0, t / 0.004), release = t > held ? std::exp(-(t - held) * 12) : 1.0;
      return v * attack * release;
    };
  };
  // A pad: two slightly parted sines with a slow swell in and out.
  auto pad = [](double t, double f, double held) {
    const double swell = std::min(1.0, t / 0.35) * (t > held ? std::exp(-(t - held) * 5) : 1.0);
    return swell *
           (std::sin(2 * kPi * f * 0.998 * t) + std::sin(2 * kPi * f * 1.002 * t) + 0.3 * std::sin(4 * kPi * f * t)) /
           2.3;
  };
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}};
  const int roots[4] = {48, 45, 41, 43};
  for (int bar = 0; bar < 4; ++bar) {
    const double at = bar * 4.0;
    for (int tone : chords[bar]) note(at, 4, tone, 0.05, 0.6, pad);
    // The broken chord: root, third, fifth, third an octave up and round again.
    const int broken[8] = {chords[bar][0] - 12, chords[bar][1] - 12, chords[bar][2] - 12, chords[bar][1],
                           chords[bar][2],      chords[bar][1],      chords[bar][2] - 12, chords[bar][1] - 12};
    for (int i = 0; i < 8; ++i) note(at + i * 0.5, 0.5, broken[i], 0.07, 0.5, pluck(4.0));
    note(at, 1.5, roots[bar], 0.28, 0.4, pluck(2.5));
    note(at + 2, 1, roots[bar], 0.22, 0.4, pluck(2.5));
    note(at + 3, 1, roots[bar] + 7, 0.18, 0.4, pluck(2.5));
  }
  // The tune, as (beat, beats, note).
  const double tune[][3] = {{0, 1, 64},     {1, 1, 67},    {2, 1.5, 72},    {3.5, 0.5, 71}, {4, 1.5, 69},
                            {5.5, 0.5, 67}, {6, 2, 64},    {8, 1, 65},      {9, 1, 69},     {10, 1, 72},
                            {11, 1, 69},    {12, 1.5, 67}, {13.5, 0.5, 65}, {14, 1.5, 62},  {15.5, 0.5, 59}};
  for (const auto& t : tune) note(t[0], t[1], static_cast<int>(t[2]), 0.22, 0.8, pluck(2.0));
  // Brought to a moderate level, well clear of clipping.
  double peak = 0;
  for (double v : mix) peak = std::max(peak, std::fabs(v));
  std::vector<float> out(length);
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<float>(mix[i] / peak * 0.5);
  return out;
}

bool write(const std::filesystem::path& dir, const std::string& name, const std::vector<float>& samples,
           int rate = kRate) {
  std::vector<std::uint8_t> bytes = engine::encode_wav(samples, rate);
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
    return static_cast<float>(
        env * (0.25 * std::sin(2 * kPi * 2900 * wobble * t) + 0.2 * std::sin(2 * kPi * 3350 * wobble * t)) +
        env * 0.1 * n.next());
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
      return static_cast<float>(
          std::clamp((0.8 * crack + 0.7 * boom + 0.6 * rumble + 0.5 * crackle) * fade, -1.0, 1.0));
    });
  }();

  // The car's engine at idle: a buzz of a few harmonics of 50 Hz over a little noise, whole cycles
  // in its second so that it loops without a click; its pitch follows the engine's rpm.
  auto engine_loop = make(1.0, [](double t, Noise& n) {
    double v = 0;
    for (int k = 1; k <= 6; ++k) v += std::sin(2 * kPi * 50 * k * t) / k;
    const double firing = 0.6 + 0.4 * std::sin(2 * kPi * 25 * t);
    return static_cast<float>(0.18 * v * firing + 0.04 * n.next());
  });
  // A bird: a few quick rising whistles, and one that trills.
  auto whistles = [](int calls, double from, double to, double trill) {
    return make(0.25 * calls + 0.2, [=](double t, Noise&) {
      const double k = std::floor(t / 0.25), u = (t - k * 0.25) / 0.16;
      if (k >= calls || u > 1) return 0.0f;
      const double f = from + (to - from) * u + trill * std::sin(2 * kPi * 30 * t);
      const double env = std::sin(kPi * u);
      return static_cast<float>(0.3 * env * env * std::sin(2 * kPi * f * t));
    });
  };

  // The stop cue: a short tone rising over a fifth as the stop comes within braking distance;
  // and a two-note chime as a stop is counted.
  auto stop_cue = make(0.35, [](double t, Noise&) {
    const double f = 660 * std::pow(1.5, t / 0.35);
    const double env = std::min(1.0, t / 0.02) * std::min(1.0, (0.35 - t) / 0.08);
    return static_cast<float>(0.3 * env * std::sin(2 * kPi * f * t));
  });
  auto stop_chime = make(0.9, [](double t, Noise&) {
    auto bell = [&](double at, double f) {
      const double u = t - at;
      return u < 0 ? 0.0 : std::exp(-u * 5) * (std::sin(2 * kPi * f * u) + 0.3 * std::sin(4 * kPi * f * u));
    };
    return static_cast<float>(0.22 * (bell(0, 784) + bell(0.16, 1047)) * std::min(1.0, (0.9 - t) / 0.1));
  });

  bool ok = write(dir, "Stopcue", stop_cue) && write(dir, "Stopchime", stop_chime) &&
            write(dir, "Engineloop", engine_loop) && write(dir, "Birdsong1", whistles(3, 2600, 3800, 0)) &&
            write(dir, "Birdsong2", whistles(2, 3400, 2800, 250)) && write(dir, "Slowloop", running(2.0, 1.0, 55)) &&
            write(dir, "Fastloop", running(1.0, 0.4, 80)) && write(dir, "Brake", brake) && write(dir, "Crash", crash) &&
            write(dir, "Horn", horn) && write(dir, "Explosion", explosion) &&
            write(dir, "Menumusic", menu_music(), engine::kMixRate);
  if (!ok) {
    std::fprintf(stderr, "make_sounds: cannot write into %s\n", dir.string().c_str());
    return 1;
  }
  return 0;
}
