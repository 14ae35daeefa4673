// The automation script: one command per line, `#` starts a comment, texts in double quotes.
// A script file is read and checked for syntax and flag names before the first command runs, so
// a typo late in a file costs no run. Standard input is instead read, checked and run a line at a
// time as it arrives, so that another program (the autopilot) can drive the game by answering
// what the script prints. Commands and expressions are listed in the README; each
// command's check and run are in script_commands, its expressions in script_expressions.
//
// Exit codes: 0 when the script ends or says `quit`; 1 when an `until` or `expect` fails; 2 for a
// bad script (syntax, unknown flag, object or field) or bad content. Each failure prints one line
// on stderr: "FILE:LINE: what went wrong".
#pragma once
#include <iosfwd>
#include <optional>
#include <string>

namespace engine {

class Runtime;
class Input;

struct ScriptResult {
  int exit_code = 0;
  std::string message;  // empty on success
};

// Reads and checks the whole script without running any of it: the first fault (exit code 2 and
// "FILE:LINE: ..."), or none. Needs no running game, only the flag registry.
std::optional<ScriptResult> check_script(const std::string& text, const std::string& file);

class ScriptRunner {
 public:
  ScriptRunner(Runtime& runtime, Input& input, float frame_dt, std::ostream& out);
  ~ScriptRunner();
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;
  // Runs the script text; `file` names it in messages.
  ScriptResult run(const std::string& text, const std::string& file);
  // Runs each line of `in` as soon as it has been read, until the stream ends or `quit`.
  ScriptResult run_stream(std::istream& in, const std::string& file);
  // Runs one frame of `frame_dt`.
  void step();

 private:
  Runtime& runtime_;
  Input& input_;
  float frame_dt_;
  std::ostream& out_;
  std::optional<std::string> content_error_;
};

}  // namespace engine
