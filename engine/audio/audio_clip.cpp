/*
 * Turns WAV bytes into mono float clips at the mixer's rate, and float samples back into 16-bit
 * WAV bytes. Decoding walks the chunks once to find the format and the samples, refuses layouts it
 * cannot read, averages each frame's channels and then resamples if the rate differs. Loading by
 * path goes through the resource lookup and a process-wide cache first, so repeated requests for
 * one file share one clip. A decoding fault comes back as null with a reason, which loading turns
 * into a warning.
 */
#include "engine/audio/audio_clip.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace engine {
namespace {

// The top byte is widened to unsigned before its shift, since a value of 128 or more shifted by 24
// would not fit a signed int.
std::uint32_t u32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Scales one little-endian sample to about -1..1. Floats are copied out with memcpy because a
// sample may sit at an unaligned address. Widths other than 8, 16 and 24 fall to the 32-bit case,
// so the caller must have checked `bits` first.
float sample_at(const std::uint8_t* p, int bits, bool is_float) {
  if (is_float) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    double d;
    std::memcpy(&d, p, 8);
    return static_cast<float>(d);
  }
  switch (bits) {
    // 8-bit WAV samples are unsigned with silence at 128; the wider ones are signed.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<std::int16_t>(u16(p)) / 32768.0f;
    case 24: {
      // The three bytes go into the top of a 32-bit word so that the shift back down copies the
      // sign: FF FF FF becomes 0xFFFFFF00, which is -256, and then -1.
      std::int32_t v = static_cast<std::int32_t>((p[0] << 8) | (p[1] << 16) | (std::uint32_t(p[2]) << 24)) >> 8;
      return v / 8388608.0f;
    }
    default: return static_cast<std::int32_t>(u32(p)) / 2147483648.0f;
  }
}

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(v & 0xff);
  out.push_back(v >> 8);
}
void put_tag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  put16(out, v & 0xffff);
  put16(out, v >> 16);
}

}  // namespace

std::shared_ptr<const AudioClip> decode_wav(const std::vector<std::uint8_t>& bytes, std::string name,
                                            std::string& error) {
  const std::size_t n = bytes.size();
  if (n < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a RIFF/WAVE file";
    return nullptr;
  }
  int format = 0, channels = 0, rate = 0, bits = 0;
  const std::uint8_t* data = nullptr;
  std::size_t data_size = 0;
  // The loop condition guarantees that a whole 8-byte chunk header can be read. Chunks of other
  // kinds are stepped over.
  for (std::size_t pos = 12; pos + 8 <= n;) {
    const std::uint8_t* chunk = bytes.data() + pos;
    std::size_t size = u32(chunk + 4);
    std::size_t avail = n - pos - 8;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (size < 16 || size > avail) {
        error = "its format chunk is cut short";
        return nullptr;
      }
      format = u16(chunk + 8);
      channels = u16(chunk + 10);
      rate = static_cast<int>(u32(chunk + 12));
      bits = u16(chunk + 22);
      if (format == 0xFFFE && size >= 40) format = u16(chunk + 32);  // extensible: the sub-format's tag
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = chunk + 8;
      data_size = std::min(size, avail);  // a truncated file keeps what it has
    }
    // Chunk bodies are padded to an even length, and the size field leaves the pad out: a body of
    // 5 bytes moves on by 8 + 5 + 1 = 14.
    pos += 8 + size + (size & 1);
  }
  if (!format) {
    error = "it has no format chunk";
    return nullptr;
  }
  if (!data) {
    error = "it has no data chunk";
    return nullptr;
  }
  const bool is_float = format == 3;
  // Passing this check also means that `frame_bytes` below cannot be zero.
  if ((format != 1 && format != 3) || channels < 1 || channels > 8 || rate < 1000 || rate > 384000 ||
      (is_float ? (bits != 32 && bits != 64) : (bits != 8 && bits != 16 && bits != 24 && bits != 32))) {
    error = "unsupported sample format (format " + std::to_string(format) + ", " + std::to_string(channels) +
            " channels, " + std::to_string(bits) + " bits, " + std::to_string(rate) + " Hz)";
    return nullptr;
  }
  const std::size_t frame_bytes = static_cast<std::size_t>(channels) * (bits / 8);
  // Rounds down, so a partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames of 4
  // bytes.
  const std::size_t frames = data_size / frame_bytes;
  std::vector<float> mono(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    float sum = 0;
    for (int c = 0; c < channels; ++c) sum += sample_at(data + i * frame_bytes + c * (bits / 8), bits, is_float);
    // The mean, not the sum, keeps several loud channels within the range of one.
    mono[i] = sum / channels;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  if (rate == kMixRate) {
    clip->samples = std::move(mono);
  } else if (frames > 0) {
    // Linear resampling is plenty for game effects and keeps loading cheap.
    const double step = static_cast<double>(rate) / kMixRate;
    // Counts the output samples whose source position does not pass the last frame. With 3 frames
    // at 22050 Hz the step is 0.5, so floor(2 / 0.5) + 1 = 5 samples, read at 0, 0.5, 1, 1.5 and
    // 2. Zero frames must not get here, as `frames - 1` would wrap; such a clip stays empty but is
    // not null.
    const std::size_t out_n = static_cast<std::size_t>(std::floor((frames - 1) / step)) + 1;
    clip->samples.resize(out_n);
    for (std::size_t i = 0; i < out_n; ++i) {
      double src = i * step;
      std::size_t a = static_cast<std::size_t>(src);
      // At the last frame there is no right-hand neighbour, so it is blended with itself.
      std::size_t b = std::min(a + 1, frames - 1);
      float t = static_cast<float>(src - a);
      clip->samples[i] = mono[a] * (1 - t) + mono[b] * t;
    }
  }
  return clip;
}

std::vector<std::uint8_t> encode_wav(const std::vector<float>& samples, int rate) {
  std::vector<std::uint8_t> out;
  out.reserve(44 + samples.size() * 2);
  const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * 2);
  put_tag(out, "RIFF");
  // The RIFF size counts everything after itself: 36 more header bytes plus the samples.
  put32(out, 36 + data_bytes);
  put_tag(out, "WAVE");
  put_tag(out, "fmt ");
  put32(out, 16);
  put16(out, 1);
  put16(out, 1);
  put32(out, static_cast<std::uint32_t>(rate));
  put32(out, static_cast<std::uint32_t>(rate * 2));
  put16(out, 2);
  put16(out, 16);
  put_tag(out, "data");
  put32(out, data_bytes);
  for (float s : samples) {
    // Clamped first, since a louder sample would wrap round in 16 bits. 0.5 becomes 16383.5 and is
    // rounded to 16384.
    float c = std::clamp(s, -1.0f, 1.0f);
    put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767.0f))));
  }
  return out;
}

std::shared_ptr<const AudioClip> load_clip(const std::string& path) {
  static std::map<std::string, std::shared_ptr<const AudioClip>> cache;
  if (path.empty()) return nullptr;
  auto file = resources().locate(path, {".wav"});
  if (!file) return nullptr;
  // Keyed by the located file, not by the requested path, so two paths that lead to the same file
  // share a clip, which keeps the name it was first asked for by. Failures are not stored: a
  // broken file is read again on each request.
  const std::string key = file->string();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::ifstream in(*file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string error;
  auto clip = decode_wav(bytes, path, error);
  if (!clip) {
    warn_once(key + ": sound clip not loaded: " + error);
    return nullptr;
  }
  cache[key] = clip;
  return clip;
}

}  // namespace engine
