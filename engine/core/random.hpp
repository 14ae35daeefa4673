// The game's random numbers: one generator for the whole process, seeded from the command line
// (`--seed`) so that a scripted run repeats exactly.
#pragma once
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static constexpr std::uint32_t kDefaultSeed = 20261223;
  explicit Random(std::uint32_t seed = kDefaultSeed) : gen_(seed) {}
  void seed(std::uint32_t s) { gen_.seed(s); }
  // Uniform in [min, max); min when the range is empty.
  int range(int min, int max_exclusive);
  // Uniform in [min, max].
  float range(float min, float max);

 private:
  std::mt19937 gen_;
};

Random& random();

}  // namespace engine
