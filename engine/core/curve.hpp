// A curve evaluated by value: keys of (position, value), kept sorted by position, each with an
// optional slope on either side. Between two keys the curve is a cubic Hermite piece; a side
// without a slope takes the straight line's slope to the neighbouring key, so keys without slopes
// give straight lines and keys with slopes give a smooth curve. Outside the keys the curve holds
// the first or last value. A curve with no keys is 0 everywhere. Plain value type: copies are
// independent and nothing here knows of files (class_registry.hpp reads and writes it as a field).
#pragma once
#include <initializer_list>
#include <optional>
#include <vector>

namespace engine {

struct CurveKey {
  CurveKey() = default;
  CurveKey(float at, float v) : position(at), value(v) {}
  // One slope for both sides: a smooth key.
  CurveKey(float at, float v, float slope) : position(at), value(v), slope_in(slope), slope_out(slope) {}
  CurveKey(float at, float v, std::optional<float> in, std::optional<float> out)
      : position(at), value(v), slope_in(in), slope_out(out) {}
  float position = 0;
  float value = 0;
  // Slope (value per unit of position) arriving at the key and leaving it; none: a straight line.
  std::optional<float> slope_in, slope_out;
  bool operator==(const CurveKey&) const = default;
};

class Curve {
 public:
  Curve() = default;
  // Sorted by position on the way in; keys at one position keep their order and make a step.
  Curve(std::initializer_list<CurveKey> keys);
  explicit Curve(std::vector<CurveKey> keys);

  float at(float position) const;
  const std::vector<CurveKey>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  bool operator==(const Curve&) const = default;

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace engine
