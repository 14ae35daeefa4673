// A 64-bit FNV-1a hash, fed bytes, values and texts, written out as 16 hex digits: what the
// content's version and the replays' world hashes are made of. Not for anything an attacker
// chooses: it tells apart, it does not protect.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

struct Fnv {
  std::uint64_t h = 14695981039346656037ull;
  void bytes(const void* p, std::size_t n) {
    const auto* b = static_cast<const unsigned char*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  void text(const std::string& s) {
    value(s.size());
    bytes(s.data(), s.size());
  }
  std::string hex() const {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
  }
};

}  // namespace engine
