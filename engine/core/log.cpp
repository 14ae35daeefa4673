/*
 * Writes messages to stderr, flushing each at once; the once-only form remembers whole texts, so
 * messages that differ in a single number each print until the reset.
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
  std::fprintf(stderr, "stopline: %.*s\n", static_cast<int>(message.size()), message.data());
  std::fflush(stderr);
}

void warn_once(std::string_view message) {
  if (printed().emplace(message).second) warn(message);
}

void reset_warn_once() { printed().clear(); }

}  // namespace engine
