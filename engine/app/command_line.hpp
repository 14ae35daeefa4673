// The program's command line:
//   stopline [--scene NAME] [--headless] [--script FILE|-] [--data-dir DIR] [--screen WxH]
//            [--seed N] [--frame-dt SECONDS] [--screenshot FILE] [--content DIR]
//   stopline --replay FILE [--replay-speed X] [--headless] [--screenshot FILE] [--content DIR]
// A wrong argument is an error naming it; the program then exits with code 2.
#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct CommandLine {
  std::optional<std::string> scene;
  bool headless = false;
  std::optional<std::string> script;  // a file, or "-" for standard input
  std::optional<std::filesystem::path> data_dir;
  int screen_width = 1280, screen_height = 720;
  bool screen_given = false;
  std::optional<std::uint32_t> seed;
  float frame_dt = 1.0f / 60.0f;
  bool frame_dt_given = false;
  std::optional<std::string> screenshot;
  std::optional<std::filesystem::path> content;
  std::optional<std::filesystem::path> replay;
  std::optional<float> replay_speed;
  bool help = false;
};

// Parses the arguments (without the program name); on a fault, `error` says which and why.
std::optional<CommandLine> parse_command_line(const std::vector<std::string>& args, std::string& error);
// The usage line, printed after a wrong argument.
const char* usage();
// Every option with a line that says what it does, for --help after the usage line.
const char* options_help();

// The data directory: --data-dir, else $XDG_DATA_HOME/stopline, else ~/.local/share/stopline.
std::filesystem::path default_data_dir();

}  // namespace engine
