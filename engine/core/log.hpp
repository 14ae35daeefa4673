// Messages for the maintainer on stderr. The player never sees them; every content or data fault
// prints one clear line naming what and where. `warn_once` keeps a fault that repeats every frame
// (an unknown method name, a missing resource) to a single line.
#pragma once
#include <string>
#include <string_view>

namespace engine {

void warn(std::string_view message);
void warn_once(std::string_view message);
// Forgets which messages were printed; a new scene may report its own faults again.
void reset_warn_once();

// Text from outside (a config value, a key, a scene name) as a message may show it: printable
// ASCII as it is, a backslash doubled, every other byte as \xNN. A NUL would end the line early and
// a control byte could garble the terminal, so neither reaches stderr as it is.
std::string printable(std::string_view text);

}  // namespace engine
