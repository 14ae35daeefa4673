/*
 * Registers the game, then passes the arguments after the program name to the engine, whose result
 * becomes the exit code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "game/game.hpp"

int main(int argc, char** argv) {
  register_game();
  return engine::run_app(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
