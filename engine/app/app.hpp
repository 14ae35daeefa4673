// The program: reads the command line, sets up a Runtime with every engine module, loads the
// first scene and runs either the script or the main loop. The game calls `run_app` from main
// after registering its classes; nothing here knows the game.
#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

class Runtime;

// Adds the engine's modules (input, and the rest as they exist) to a runtime. Tests use it too.
void add_standard_modules(Runtime& runtime);

// Runs the program with these arguments (without the program name); returns the exit code.
int run_app(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace engine
