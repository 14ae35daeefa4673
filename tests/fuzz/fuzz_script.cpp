// libFuzzer target for the script reader: each input is split, parsed and checked line by line
// as a script file is before it runs, against the game's flag registry. Nothing is run.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/app/script.hpp"
#include "game/game.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  register_game();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)engine::check_script(text, "fuzz.script");
  return 0;
}
