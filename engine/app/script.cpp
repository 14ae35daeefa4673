/*
 * Parses script lines into commands and runs them against a runtime, turning a ScriptError into an
 * exit code and a message with file and line. run parses the whole text before the first command;
 * run_stream parses and runs line by line, so earlier lines have taken effect when a later one
 * proves bad. Commands advance the game through step, which also carries a content error from the
 * runtime's callback to the line being run.
 */
#include "engine/app/script.hpp"

#include <sstream>
#include <vector>

#include "engine/app/script_commands.hpp"
#include "engine/app/script_syntax.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

ScriptRunner::ScriptRunner(Runtime& runtime, Input& input, float frame_dt, std::ostream& out)
    : runtime_(runtime), input_(input), frame_dt_(frame_dt), out_(out) {
  // The callback holds this, so the destructor has to clear it, and the runtime must outlive the
  // runner. A second error in the same frame replaces the first.
  runtime_.on_content_error = [this](const ContentError& e) { content_error_ = e.text(); };
}

ScriptRunner::~ScriptRunner() { runtime_.on_content_error = nullptr; }

void ScriptRunner::step() {
  runtime_.frame(frame_dt_);
  if (content_error_) {
    std::string text = *content_error_;
    // Cleared before the throw, so a later step does not raise the same error again.
    content_error_.reset();
    throw script::ScriptError{2, "bad content: " + text};
  }
}

namespace {

struct Line {
  int number;
  const script::Command* command;
  script::Words words;
};

// One line split and checked; nothing for a blank or comment line. Throws its fault.
std::optional<Line> parse(const std::string& raw, int number) {
  script::Words words = script::split(raw);
  if (words.words.empty()) return std::nullopt;
  const script::Command& command = script::find_command(words.words[0]);
  command.check(words);
  return Line{number, &command, std::move(words)};
}

// Every line read and checked; the first fault, with its file and line, ends the reading.
std::optional<ScriptResult> read_lines(const std::string& text, const std::string& file, std::vector<Line>& lines) {
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so the numbers match the file.
    ++number;
    try {
      if (auto line = parse(raw, number)) lines.push_back(std::move(*line));
    } catch (const script::ScriptError& f) {
      return ScriptResult{f.code, file + ":" + std::to_string(number) + ": " + f.message};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<ScriptResult> check_script(const std::string& text, const std::string& file) {
  std::vector<Line> lines;
  return read_lines(text, file, lines);
}

ScriptResult ScriptRunner::run(const std::string& text, const std::string& file) {
  std::vector<Line> lines;
  if (auto fault = read_lines(text, file, lines)) return *fault;
  script::Context context{runtime_, input_, out_, [this] { step(); }};
  for (const Line& line : lines) {
    try {
      line.command->run(context, line.words);
    } catch (const script::ScriptError& f) {
      // Code 0 is how quit unwinds out of a command: a success with no message, and the lines
      // after it do not run.
      if (f.code == 0) return {};
      return {f.code, file + ":" + std::to_string(line.number) + ": " + f.message};
    }
  }
  return {};
}

ScriptResult ScriptRunner::run_stream(std::istream& in, const std::string& file) {
  script::Context context{runtime_, input_, out_, [this] { step(); }};
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    try {
      if (auto line = parse(raw, number)) line->command->run(context, line->words);
    } catch (const script::ScriptError& f) {
      if (f.code == 0) return {};
      return {f.code, file + ":" + std::to_string(number) + ": " + f.message};
    }
  }
  return {};
}

}  // namespace engine
