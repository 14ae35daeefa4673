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

}  // namespace engine
