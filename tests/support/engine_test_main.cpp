// The engine's test program registers the sandbox's behaviours, which its scenes use, and knows
// nothing of the game.
#include <gtest/gtest.h>

#include "game/sandbox/sandbox.hpp"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  register_sandbox_classes();
  return RUN_ALL_TESTS();
}
