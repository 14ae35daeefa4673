// The test program registers the game's classes once, as the real program does.
#include <gtest/gtest.h>

#include "game/game.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  register_game();
  return RUN_ALL_TESTS();
}
