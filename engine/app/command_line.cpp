/*
 * Turns the argument list into a CommandLine, or into an error text when something is wrong.
 * parse_command_line walks the list once from left to right and stores each value as soon as it
 * passes its check; rules about options that need or exclude each other wait until the walk is
 * over, so typing order does not matter to them. Nothing here prints or exits: help texts, errors
 * and the fallback data folder are handed to the caller.
 */
#include "engine/app/command_line.hpp"

#include <cerrno>
#include <cstdlib>

namespace engine {

const char* usage() {
  return "usage: stopline [--scene NAME] [--headless] [--script FILE|-] [--data-dir DIR] [--screen WxH]\n"
         "                [--seed N] [--frame-dt SECONDS] [--screenshot FILE] [--content DIR]\n"
         "       stopline --replay FILE [--replay-speed X] [--headless] [--screenshot FILE] [--content DIR]\n";
}

const char* options_help() {
  return "options:\n"
         "  --scene NAME        open this scene instead of the start-up scene\n"
         "  --headless          run without a window or audio device, frames as fast as the machine allows\n"
         "  --script FILE|-     run the script in FILE (- reads it from standard input), then exit\n"
         "  --data-dir DIR      keep the progress store in DIR (default $XDG_DATA_HOME/stopline, else\n"
         "                      ~/.local/share/stopline)\n"
         "  --screen WxH        the screen size in pixels (default 1280x720)\n"
         "  --seed N            seed the random numbers, 0 to 4294967295 (default 0)\n"
         "  --frame-dt SECONDS  the length of a headless frame, 0.0001 to 0.2 (default 1/60); 0.2 s is the\n"
         "                      10 physics steps a frame may run at normal speed\n"
         "  --screenshot FILE   write a PNG of the last frame before exit\n"
         "  --content DIR       use the content folder DIR instead of the game's own\n"
         "  --replay FILE       play a recorded run again (the data folder's replays/ keeps them) and\n"
         "                      say whether it went as recorded; the progress store is not touched\n"
         "  --replay-speed X    in a window, play the replay X times as fast as it was played, 0.25 to 16\n"
         "                      (default 1); what happens in it stays the same\n"
         "  --help, -h          print this help and exit\n";
}

namespace {
// Shorter frames than this make a script's `seconds` take forever; longer ones would ask for more
// physics steps than a frame runs (10 of 0.02 s), and the simulation would fall behind.
constexpr double kMinFrameDt = 0.0001;
constexpr double kMaxFrameDt = 0.2;

// Reads the whole of `s` as a decimal number from lo to hi, both included; `out` is written only
// on success. The empty text is turned away first because strtoll would give 0 for it with `end`
// already at the terminator, which looks like a full parse.
bool parse_int(const std::string& s, long long lo, long long hi, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  // errno catches numbers too large for long long, which strtoll clamps; it must be cleared before
  // the call because success does not reset it. `*end` catches trailing text, so "720p" fails at
  // the p.
  if (errno || *end || v < lo || v > hi) return false;
  out = v;
  return true;
}
}  // namespace

std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the value of option `a` and moves `i` past it, so the loop does
    // not read it as an option. It is taken whatever it looks like: in `--scene --headless` the
    // scene is named "--headless".
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      // The comma operator sets the error and then yields nullopt, so one statement does both; the
      // refusals below use the same form.
      if (v.empty()) return error = "--scene needs a scene name", std::nullopt;
      cl.scene = v;
    } else if (a == "--script") {
      if (!value(v)) return std::nullopt;
      cl.script = v;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) return error = "--data-dir needs a folder", std::nullopt;
      cl.data_dir = v;
    } else if (a == "--screen") {
      if (!value(v)) return std::nullopt;
      // Splits at the first x: "1280x720" gives "1280" and "720". In "1280x720x2" the second part
      // is "720x2", which parse_int refuses.
      auto x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string::npos || !parse_int(v.substr(0, x), 1, 16384, w) || !parse_int(v.substr(x + 1), 1, 16384, h))
        return error = "--screen expects WIDTHxHEIGHT in pixels, such as 1280x720, not \"" + v + "\"", std::nullopt;
      cl.screen_width = static_cast<int>(w);
      cl.screen_height = static_cast<int>(h);
      cl.screen_given = true;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      long long s = 0;
      if (!parse_int(v, 0, 4294967295LL, s))
        return error = "--seed expects a whole number from 0 to 4294967295, not \"" + v + "\"", std::nullopt;
      cl.seed = static_cast<std::uint32_t>(s);
    } else if (a == "--frame-dt") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      // Written as a negated range so that NaN, which strtod accepts and which fails both
      // comparisons, is refused too. A number that overflows becomes infinity and falls outside as
      // well.
      if (v.empty() || *end || !(d >= kMinFrameDt && d <= kMaxFrameDt))
        return error = "--frame-dt expects seconds from 0.0001 to 0.2, not \"" + v + "\"", std::nullopt;
      // The range was checked on the double, so 0.2 is accepted although the nearest float lies
      // slightly above it.
      cl.frame_dt = static_cast<float>(d);
      cl.frame_dt_given = true;
    } else if (a == "--screenshot") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) return error = "--screenshot needs a file name", std::nullopt;
      cl.screenshot = v;
    } else if (a == "--content") {
      if (!value(v)) return std::nullopt;
      cl.content = v;
    } else if (a == "--replay") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) return error = "--replay needs a replay file", std::nullopt;
      cl.replay = v;
    } else if (a == "--replay-speed") {
      if (!value(v)) return std::nullopt;
      char* end = nullptr;
      double d = std::strtod(v.c_str(), &end);
      if (v.empty() || *end || !(d >= 0.25 && d <= 16))
        return error = "--replay-speed expects a factor from 0.25 to 16, not \"" + v + "\"", std::nullopt;
      cl.replay_speed = static_cast<float>(d);
    } else {
      error = "unknown argument \"" + a + "\"";
      return std::nullopt;
    }
  }
  // Checked after the loop because --replay may be typed after --replay-speed. The field is
  // optional, so even `--replay-speed 1` on its own is noticed and refused.
  if (cl.replay_speed && !cl.replay) return error = "--replay-speed goes with --replay FILE", std::nullopt;
  // A replay brings its own scene, seed, screen and frame times, and keeps away from the store.
  if (cl.replay) {
    // The screen size and frame length have defaults, so their values cannot show whether the
    // option was typed; the two _given flags do. --headless, --screenshot and --content are not
    // listed and may go with a replay.
    const std::pair<bool, const char*> others[] = {
        {cl.scene.has_value(), "--scene"}, {cl.script.has_value(), "--script"},
        {cl.seed.has_value(), "--seed"},   {cl.frame_dt_given, "--frame-dt"},
        {cl.screen_given, "--screen"},     {cl.data_dir.has_value(), "--data-dir"}};
    // The error names the first match in the list's order, not the typed order: `--seed 1 --scene
    // a` reports --scene.
    for (const auto& [given, name] : others)
      if (given)
        return error = std::string("--replay plays the run as it was recorded; leave out ") + name, std::nullopt;
  }
  return cl;
}

// Looks only at the environment; a --data-dir value has to be preferred by the caller. The path is
// built but no folder is created.
std::filesystem::path default_data_dir() {
  // A variable that is set but empty counts as unset; otherwise the path would become relative to
  // the working folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "stopline";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "stopline";
  return std::filesystem::path(".stopline");
}

}  // namespace engine
