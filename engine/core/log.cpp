/*
 * Prints warnings to stderr, dropping repeats in warn_once through one process-wide set of texts,
 * and turns raw bytes into printable ASCII.
 */
#include "engine/core/log.hpp"

#include <cstdio>
#include <set>
#include <string>

namespace engine {
namespace {
std::set<std::string>& printed() {
  static std::set<std::string> s;
  return s;
}
}  // namespace

void warn(std::string_view message) {
  // A string_view need not end in a zero byte, so the length is passed.
  std::fprintf(stderr, "stopline: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

void warn_once(std::string_view message) {
  if (printed().emplace(message).second) warn(message);
}

void reset_warn_once() { printed().clear(); }

std::string printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    // Doubled to keep escapes unambiguous: a newline byte gives \x0a, a typed \x0a gives \\x0a.
    if (c == '\\') {
      out += "\\\\";
    } else if (u >= 0x20 && u < 0x7f) {
      out += c;
    } else {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    }
  }
  return out;
}

}  // namespace engine
