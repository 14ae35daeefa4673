// Binary glTF files written byte by byte in a test, so that a model's every field is the test's
// own choice (and a damaged one can be made on purpose): little-endian words, raw arrays, and the
// file's header and chunks around a JSON text and a binary buffer.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<unsigned char>;

inline void put_u32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

template <class T>
void put(Bytes& b, const std::vector<T>& values) {
  const std::size_t at = b.size();
  b.resize(at + values.size() * sizeof(T));
  std::memcpy(b.data() + at, values.data(), values.size() * sizeof(T));
}

// A .glb of `json` and the binary chunk `bin` (both padded to four bytes, as the format asks; no
// binary chunk when `bin` is empty).
inline Bytes glb(std::string json, Bytes bin) {
  while (json.size() % 4) json += ' ';
  while (bin.size() % 4) bin.push_back(0);
  Bytes out;
  put_u32(out, 0x46546C67);  // "glTF"
  put_u32(out, 2);
  put_u32(out, static_cast<std::uint32_t>(12 + 8 + json.size() + (bin.empty() ? 0 : 8 + bin.size())));
  put_u32(out, static_cast<std::uint32_t>(json.size()));
  put_u32(out, 0x4E4F534A);  // "JSON"
  out.insert(out.end(), json.begin(), json.end());
  if (!bin.empty()) {
    put_u32(out, static_cast<std::uint32_t>(bin.size()));
    put_u32(out, 0x004E4942);  // "BIN"
    out.insert(out.end(), bin.begin(), bin.end());
  }
  return out;
}

}  // namespace testing_support
