// A piece of track: a scene object that carries a curve in its own coordinates, starting at its
// origin heading along its local +z. Kinds: "straight" (`length`), "arc" (`radius`, `angle` in
// degrees, positive turning towards local +x) and "slope" (`length` along the ground, `rise`,
// an S-shaped climb with level ends). The curve is sampled once at start-up; where a piece lies in
// the world is read from its object at every use. That read is the object's cached world frame,
// redone only after the piece or an ancestor moved, so a piece that never moves costs nothing
// there, and moving one (a junction's thrown position) moves its rails at once. Which piece
// follows which is decided in rails.hpp.
#pragma once
#include <string>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

struct TrackPoint {
  Vec3 position{0.0f};
  Vec3 tangent{0, 0, 1};  // along increasing arc length
  Vec3 up{0, 1, 0};
};

class TrackPiece : public Component {
 public:
  std::string kind = "straight";
  float length = 10;
  float radius = 50;
  float angle = 0;
  float rise = 0;

  // Arc length of the curve in metres.
  float arc_length() const { return samples_.empty() ? 0 : samples_.back().s; }
  // The point at arc length s (clamped to the piece), in its own coordinates and in the world.
  TrackPoint local_at(float s) const;
  TrackPoint world_at(float s) const;
  // The arc length of the point of the curve closest to `world_point`, and its distance.
  float closest(const Vec3& world_point, float* distance) const;

  static void describe(ClassBuilder<TrackPiece>& c);
  // Builds the samples from the authored shape (done by `ready`; tests that build pieces in code
  // call it after setting the fields).
  void rebuild();

 private:
  struct Sample {
    float s;
    Vec3 p;
    Vec3 t;
  };
  std::vector<Sample> samples_;
  void ready() override;
  void activation_changed(bool) override;
  void detached() override;
};

}  // namespace engine
