// The script's commands, one entry each: its name, the check made on every line before the
// script runs (argument count, syntax, flag names) and what it does when its line is reached.
// Keeping both halves in one entry means no command can be checked but not run, or run unchecked.
// A check may only read the line and the flag registry; the game itself is touched only by runs.
#pragma once
#include <functional>
#include <iosfwd>
#include <span>
#include <string>

#include "engine/app/script_syntax.hpp"

namespace engine {
class Runtime;
class Input;
}  // namespace engine

namespace engine::script {

// What a command's run may use.
struct Context {
  Runtime& runtime;
  Input& input;
  std::ostream& out;
  // One frame; throws a ScriptError when it met bad content.
  std::function<void()> step;
};

struct Command {
  const char* name;
  // Throws a ScriptError (code 2) for a line the run could not make sense of.
  void (*check)(const Words& line);
  // Runs a line its check passed. Throws a ScriptError: 1 for a failed check, 2 for a name that
  // does not exist in the running game, 0 to stop the script with success.
  void (*run)(Context& context, const Words& line);
};

std::span<const Command> commands();
// The command of that name; throws a ScriptError for an unknown one.
const Command& find_command(const std::string& name);

}  // namespace engine::script
