/*
 * Screens an address, passes it to the opener's `hand_on`, and records it only if that succeeds.
 * The desktop opener starts one child process per address and keeps its pid until `reap` finds it
 * ended. Its success means that the program started, not that a page was shown.
 */
#include "engine/platform/web_address.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.hpp"

extern char** environ;

namespace engine {

std::string refused_web_address(std::string_view address) {
  std::string_view rest;
  for (std::string_view scheme : {"https://", "http://"})
    if (address.substr(0, scheme.size()) == scheme) rest = address.substr(scheme.size());
  if (rest.data() == nullptr) return "only http:// and https:// addresses are opened";
  if (rest.empty() || rest.front() == '/') return "the address names no host";
  constexpr std::string_view kShellCharacters = ";&|$`'\"<>()\\{}*!";
  for (char c : address) {
    // As a signed char, a UTF-8 byte of 0x80 or more would be negative and be refused as a control
    // character.
    const auto u = static_cast<unsigned char>(c);
    if (u <= ' ' || u == 0x7f) return "the address holds a space or a control character";
    if (kShellCharacters.find(c) != std::string_view::npos)
      return std::string("the address holds the character '") + c + "'";
  }
  return {};
}

bool WebOpener::open(const std::string& address) {
  if (const std::string why = refused_web_address(address); !why.empty()) {
    warn("not opening the web address \"" + printable(address) + "\": " + why);
    return false;
  }
  if (!hand_on(address)) return false;
  opened_.push_back(address);
  return true;
}

DesktopWebOpener::~DesktopWebOpener() { reap(); }

void DesktopWebOpener::reap() {
  std::erase_if(children_, [](int pid) {
    int status = 0;
    // 0 means still running and keeps the pid; the pid itself, or -1 for an error, drops it.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

bool DesktopWebOpener::hand_on(const std::string& address) {
  reap();
  std::string program = "xdg-open", argument = address;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // The error comes back as the return value, not in errno.
  if (const int e = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ); e != 0) {
    warn("cannot run xdg-open to open \"" + address + "\": " + std::strerror(e));
    return false;
  }
  children_.push_back(pid);
  return true;
}

}  // namespace engine
