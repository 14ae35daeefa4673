#include "engine/core/curve.hpp"

#include <algorithm>

namespace engine {

Curve::Curve(std::initializer_list<CurveKey> keys) : Curve(std::vector<CurveKey>(keys)) {}

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
  std::stable_sort(keys_.begin(), keys_.end(),
                   [](const CurveKey& a, const CurveKey& b) { return a.position < b.position; });
}

float Curve::at(float x) const {
  if (keys_.empty()) return 0;
  // A position that is not a number reads as the start, not as whatever the comparisons give.
  if (!(x > keys_.front().position)) return keys_.front().value;
  if (x >= keys_.back().position) return keys_.back().value;
  // The first key past x; the one before it is at or before x, so the piece has length > 0.
  auto hi = std::upper_bound(keys_.begin(), keys_.end(), x, [](float p, const CurveKey& k) { return p < k.position; });
  const CurveKey& k1 = *hi;
  const CurveKey& k0 = *(hi - 1);
  const float h = k1.position - k0.position;
  const float t = (x - k0.position) / h;
  const float straight = (k1.value - k0.value) / h;
  if (!k0.slope_out && !k1.slope_in) return k0.value + (k1.value - k0.value) * t;
  const float m0 = k0.slope_out.value_or(straight) * h;
  const float m1 = k1.slope_in.value_or(straight) * h;
  const float t2 = t * t, t3 = t2 * t;
  return (2 * t3 - 3 * t2 + 1) * k0.value + (t3 - 2 * t2 + t) * m0 + (-2 * t3 + 3 * t2) * k1.value + (t3 - t2) * m1;
}

}  // namespace engine
