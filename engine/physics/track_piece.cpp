/*
 * Turns a piece's shape into points with arc lengths, then answers where an arc length lies and
 * which arc length is nearest to a point. rebuild must run first, and again after a shape field
 * changes. Samples stay in the object's own axes and its pose is read on each query, so a moved
 * piece needs no resampling.
 */
#include "engine/physics/track_piece.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"

namespace engine {

void TrackPiece::describe(ClassBuilder<TrackPiece>& c) {
  c.field("kind", &TrackPiece::kind)
      .field("length", &TrackPiece::length)
      .field("radius", &TrackPiece::radius)
      .field("angle", &TrackPiece::angle)
      .field("rise", &TrackPiece::rise);
}

void TrackPiece::ready() {
  rebuild();
  if (Physics* p = physics(); p && object()) p->mark_rails_changed(*object());
}
void TrackPiece::activation_changed(bool) {
  if (Physics* p = physics(); p && object()) p->mark_rails_changed(*object());
}
void TrackPiece::detached() {
  if (Physics* p = physics(); p && object()) p->mark_rails_changed(*object());
}

void TrackPiece::rebuild() {
  // Points of the shape at parameter u in 0..1, before arc lengths are known.
  std::function<Vec3(float)> at;
  float approx = length;
  if (kind == "arc") {
    const float a = glm::radians(angle);
    const float r = std::max(radius, 0.01f);
    approx = std::abs(a) * r;
    // The arc starts at the origin heading along +z, and a positive angle bends it towards +x: 90
    // degrees at radius 10 ends at (10, 0, 10).
    at = [a, r](float u) {
      float phi = std::abs(a) * u;
      float side = a >= 0 ? 1.0f : -1.0f;
      return Vec3(side * r * (1 - std::cos(phi)), 0, r * std::sin(phi));
    };
  } else if (kind == "slope") {
    const float l = std::max(length, 0.01f), h = rise;
    approx = std::sqrt(l * l + h * h);
    // The height curve is flat at both ends, so a slope meets level track without a kink.
    at = [l, h](float u) { return Vec3(0, h * (3 * u * u - 2 * u * u * u), l * u); };
  } else {
    if (kind != "straight")
      warn((object() ? object()->name : std::string("?")) + ": track piece kind \"" + kind +
           "\" is not straight, arc or slope; laid as a straight");
    const float l = std::max(length, 0.01f);
    approx = l;
    at = [l](float u) { return Vec3(0, 0, l * u); };
  }
  // Intervals of about 0.25 m, at least 8: a 10 m straight gets 40 intervals and 41 points.
  const int n = std::max(8, static_cast<int>(std::ceil(approx / 0.25f)));
  samples_.assign(n + 1, Sample{});
  float s = 0;
  for (int i = 0; i <= n; ++i) {
    Vec3 p = at(static_cast<float>(i) / n);
    // Lengths are summed from the chords because equal steps of u are not equal distances on a
    // slope.
    if (i > 0) s += glm::length(p - samples_[i - 1].p);
    samples_[i] = Sample{s, p, Vec3(0, 0, 1)};
  }
  for (int i = 0; i <= n; ++i) {
    // Tangents need both neighbours, hence the second pass; the two end points use their single
    // neighbour.
    Vec3 d = samples_[std::min(i + 1, n)].p - samples_[std::max(i - 1, 0)].p;
    samples_[i].t = glm::normalize(d);
  }
}

TrackPoint TrackPiece::local_at(float s) const {
  TrackPoint tp;
  if (samples_.empty()) return tp;
  s = std::clamp(s, 0.0f, arc_length());
  // Finds the first sample beyond s. With samples 0.25 apart, s 0.6 finds the one at 0.75 and
  // blends 0.4 of the way from 0.5. At the full length none lies beyond, so the last interval is
  // used.
  auto it = std::upper_bound(samples_.begin(), samples_.end(), s, [](float v, const Sample& x) { return v < x.s; });
  std::size_t i = it == samples_.begin() ? 1 : static_cast<std::size_t>(it - samples_.begin());
  if (i >= samples_.size()) i = samples_.size() - 1;
  const Sample& a = samples_[i - 1];
  const Sample& b = samples_[i];
  float f = b.s > a.s ? (s - a.s) / (b.s - a.s) : 0;
  tp.position = glm::mix(a.p, b.p, f);
  tp.tangent = glm::normalize(glm::mix(a.t, b.t, f));
  // Up is square to the tangent, in the plane of the tangent and the piece's own up.
  Vec3 right = glm::cross(Vec3(0, 1, 0), tp.tangent);
  // On a vertical tangent the cross product vanishes and could not be normalized, so x stands in.
  if (glm::length(right) < 1e-4f) right = Vec3(1, 0, 0);
  tp.up = glm::normalize(glm::cross(tp.tangent, glm::normalize(right)));
  return tp;
}

TrackPoint TrackPiece::world_at(float s) const {
  TrackPoint tp = local_at(s);
  if (!object()) return tp;
  Quat q = object()->rotation();
  // Only rotation and translation are applied, so arc lengths measure the same in the world.
  tp.position = object()->position() + q * tp.position;
  tp.tangent = q * tp.tangent;
  tp.up = q * tp.up;
  return tp;
}

float TrackPiece::closest(const Vec3& world_point, float* distance) const {
  if (samples_.empty() || !object()) {
    if (distance) *distance = 1e30f;
    return 0;
  }
  const Quat inv = glm::inverse(object()->rotation());
  const Vec3 p = inv * (world_point - object()->position());
  float best = 1e30f, best_s = 0;
  for (std::size_t i = 1; i < samples_.size(); ++i) {
    const Vec3 a = samples_[i - 1].p, b = samples_[i].p;
    const Vec3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Clamped to the segment, so a point past the end of the piece gets the end's arc length and
    // its distance to that end.
    float f = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    float d = glm::length(p - (a + ab * f));
    if (d < best) {
      best = d;
      best_s = samples_[i - 1].s + f * (samples_[i].s - samples_[i - 1].s);
    }
  }
  if (distance) *distance = best;
  return best_s;
}

}  // namespace engine
