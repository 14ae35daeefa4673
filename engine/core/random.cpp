#include "engine/core/random.hpp"

namespace engine {

int Random::range(int min, int max_exclusive) {
  if (max_exclusive <= min) return min;
  // Our own mapping rather than std::uniform_int_distribution, whose results differ between
  // standard libraries: a run must repeat everywhere. Rejection keeps it uniform.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max_exclusive) - min);
  const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
  std::uint64_t x;
  do x = gen_();
  while (x >= limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(x % span));
}

float Random::range(float min, float max) {
  const double unit = static_cast<double>(gen_()) / 4294967296.0;
  return static_cast<float>(min + (max - min) * unit);
}

Random& random() {
  static Random r;
  return r;
}

}  // namespace engine
