// Rail vehicles: a train's bodies and tyres, bound to the track pieces they stand on when the
// physics first sees them and moved along the rails by our own integrator (rails.hpp), never
// by Bullet (which only sees their kinematic bodies, for contacts and triggers). Every rail
// vehicle below one RailSet object moves as one coupled set; a vehicle with no RailSet above it
// is a set of its own. Each needs a RigidBody on its object (one is added when missing).
#pragma once
#include <memory>

#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

class TrackPiece;

class RailVehicle : public Component {
 public:
  // Rolling radius of a tyre; 0 for a body that does not roll. A tyre's spin is its speed along
  // the track over this radius, and its spin limit caps the whole set's speed.
  float radius = 0;
  // Sliding friction of a tyre that cannot turn as fast as the train goes (locked: limit 0):
  // the set then slows by this times g.
  float skid_friction = 0.25f;

  // Where it stands: on which piece, at which arc length, facing along (+1) or against (-1) the
  // piece's direction, and its offset from the rail centre line (right, up).
  std::weak_ptr<TrackPiece> piece;
  float s = 0;
  int dir = 1;
  float lateral = 0, height = 0;
  bool bound = false;
  // The set's speed along the vehicles' forward, m/s (signed), and this tyre's spin (rad/s) and angle.
  float speed = 0;
  float spin = 0, spin_angle = 0;

  // The rails' note of the frame (place and axes) they last worked out for it and of everything it
  // came from, so that the next step starts from it while none of that changed (rails.cpp).
  struct Frame {
    Vec3 position{0.0f}, forward{0.0f}, up{0.0f}, right{0.0f};
  };
  struct FrameNote {
    const TrackPiece* piece = nullptr;
    float s = 0;
    int dir = 0;
    float lateral = 0, height = 0;
    Vec3 piece_at{0.0f};
    Quat piece_turn{1, 0, 0, 0};
    Frame frame;
  } frame_note;

  static void describe(ClassBuilder<RailVehicle>& c);

 private:
  void ready() override;
  void activation_changed(bool) override;
  void detached() override;
};

// Marks the root of a coupled set (a whole train).
class RailSet : public Component {
 public:
  static void describe(ClassBuilder<RailSet>&) {}

 private:
  void activation_changed(bool) override;
};

}  // namespace engine
