#include "engine/physics/rails.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene_object.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"

namespace engine {
namespace {

// How close the start of one piece must lie to the end of another to join it, and how well
// their directions must agree.
constexpr float kJoinDistance = 0.1f;
// A cosine: directions up to about 45 degrees apart still join.
constexpr float kJoinAlignment = 0.7f;
constexpr float kBindDistance = 3.0f;

using Frame = RailVehicle::Frame;

Frame frame_at(const RailVehicle& v, const TrackPiece& piece) {
  Frame f{};
  TrackPoint tp = piece.world_at(v.s);
  f.forward = tp.tangent * static_cast<float>(v.dir);
  f.up = tp.up;
  f.right = glm::normalize(glm::cross(f.up, f.forward));
  f.position = tp.position + f.right * v.lateral + f.up * v.height;
  return f;
}

// The frame at the vehicle's place, taken from its note while the place and the piece's pose are
// what they were when it was worked out (the same inputs give the same frame, to the bit).
Frame noted_frame(RailVehicle& v, const TrackPiece& piece) {
  RailVehicle::FrameNote& n = v.frame_note;
  const SceneObject* po = piece.object();
  if (!po) return frame_at(v, piece);
  const Vec3 at = po->position();
  const Quat turn = po->rotation();
  if (n.piece == &piece && n.s == v.s && n.dir == v.dir && n.lateral == v.lateral && n.height == v.height &&
      n.piece_at == at && n.piece_turn == turn)
    return n.frame;
  n = {&piece, v.s, v.dir, v.lateral, v.height, at, turn, frame_at(v, piece)};
  return n.frame;
}

Frame frame_of(const RailVehicle& v) {
  auto piece = v.piece.lock();
  return piece ? frame_at(v, *piece) : Frame{};
}

// `standing`: its set did not move this step. A vehicle that stands where it stood (a train held
// or at rest) is not put there again, which would only mark its whole subtree moved: putting it
// there gives the place it has. One whose set moved is put at once, unread.
void place_at(RailVehicle& v, const Frame& f, bool standing = false) {
  SceneObject* o = v.object();
  Quat q = glm::quat_cast(glm::mat3(f.right, f.up, f.forward));
  if (v.radius > 0) q = q * glm::angleAxis(v.spin_angle, Vec3(1, 0, 0));
  if (!standing || o->position() != f.position) o->set_position(f.position);
  if (!standing || o->rotation() != q) o->set_rotation(q);
}

}  // namespace

// Leaving along +z joins a start whose tangent is +z, or an end whose tangent is -z, since that
// piece is then run backwards. At equal distance a start wins over an end.
std::optional<Continuation> next_piece(const TrackPiece& from, bool at_end, const std::vector<TrackPiece*>& pieces) {
  TrackPoint edge = from.world_at(at_end ? from.arc_length() : 0);
  const Vec3 outward = at_end ? edge.tangent : -edge.tangent;
  std::optional<Continuation> best;
  float best_d = kJoinDistance;
  for (TrackPiece* q : pieces) {
    if (q == &from) continue;
    TrackPoint start = q->world_at(0);
    float d = glm::length(start.position - edge.position);
    if (d <= best_d && glm::dot(start.tangent, outward) > kJoinAlignment) {
      best_d = d;
      best = Continuation{q, true};
    }
    TrackPoint end = q->world_at(q->arc_length());
    d = glm::length(end.position - edge.position);
    if (d < best_d && glm::dot(-end.tangent, outward) > kJoinAlignment) {
      best_d = d;
      best = Continuation{q, false};
    }
  }
  return best;
}

bool bind_vehicle(RailVehicle& v, const std::vector<TrackPiece*>& pieces) {
  SceneObject* o = v.object();
  if (!o) return false;
  const Vec3 p = o->position();
  TrackPiece* best = nullptr;
  // The search starts at the limit and needs a smaller distance, so a vehicle exactly 3 m away
  // stays unbound and unchanged.
  float best_d = kBindDistance, best_s = 0;
  for (TrackPiece* piece : pieces) {
    float d = 0;
    float s = piece->closest(p, &d);
    if (d < best_d) {
      best_d = d;
      best_s = s;
      best = piece;
    }
  }
  if (!best) return false;
  v.piece = std::static_pointer_cast<TrackPiece>(best->shared_from_this());
  v.s = best_s;
  TrackPoint tp = best->world_at(best_s);
  v.dir = glm::dot(o->forward(), tp.tangent) >= 0 ? 1 : -1;
  // Offsets are zeroed first so that frame_of gives the rail centre line, from which the real ones
  // are then measured. Any distance along forward is dropped.
  v.lateral = v.height = 0;
  Frame f = frame_of(v);
  v.lateral = glm::dot(p - f.position, f.right);
  v.height = glm::dot(p - f.position, f.up);
  v.bound = true;
  return true;
}

// From s 8 on a 10 m piece with dir 1, a move of 5 covers 2 to the edge and carries 3 over. If the
// next 10 m piece is entered at its end, s becomes 10, dir -1, and the vehicle stops at 7.
float advance(RailVehicle& v, float distance, const std::vector<TrackPiece*>& pieces) {
  auto piece = v.piece.lock();
  if (!piece || distance == 0) return 0;
  float covered = 0;
  float rest = distance;
  // One call makes at most 64 passes; any distance then left is missing from the result.
  for (int guard = 0; guard < 64 && rest != 0; ++guard) {
    const float len = piece->arc_length();
    const float target = v.s + rest * static_cast<float>(v.dir);
    if (target >= 0 && target <= len) {
      v.s = target;
      covered += rest;
      rest = 0;
      break;
    }
    const bool at_end = target > len;
    const float to_edge = at_end ? len - v.s : v.s;
    const float sign = rest > 0 ? 1.0f : -1.0f;
    auto next = next_piece(*piece, at_end, pieces);
    // Set before the join is tested, so at the end of the line the vehicle rests exactly on the
    // edge.
    v.s = at_end ? len : 0;
    covered += sign * to_edge;
    if (!next) break;  // the end of the line
    rest -= sign * to_edge;
    piece = std::static_pointer_cast<TrackPiece>(next->piece->shared_from_this());
    v.piece = piece;
    v.s = next->from_start ? 0 : piece->arc_length();
    const int moving = next->from_start ? 1 : -1;  // sense of motion along the new piece
    // Reversing (sign -1) into a piece's end moves against that piece, yet the vehicle faces along
    // it: -1 times -1 gives dir 1.
    v.dir = moving * static_cast<int>(sign);
  }
  return covered;
}

void place_vehicle(RailVehicle& v) {
  if (!v.object() || !v.bound || v.piece.expired()) return;
  place_at(v, frame_of(v));
}

void step_rail_group(RailGroup& group, float dt, const Vec3& gravity, const std::vector<TrackPiece*>& pieces) {
  if (group.vehicles.empty()) return;
  float mass = 0, force = 0;
  float speed = group.vehicles.front()->speed;
  float cap = std::numeric_limits<float>::infinity();
  float skid = 0;
  float keep = 1;  // what drag leaves of the speed
  bool held = false;
  for (std::size_t k = 0; k < group.vehicles.size(); ++k) {
    RailVehicle* v = group.vehicles[k];
    RigidBody* b = group.bodies[k];
    const float m = b ? std::max(b->mass, 1e-4f) : 1.0f;
    mass += m;
    if (!b) continue;
    const auto piece = v->piece.lock();
    const Frame f = piece ? noted_frame(*v, *piece) : Frame{};
    if (b->kinematic) held = true;
    if (b->velocity_written_) {
      speed = glm::dot(b->velocity_, f.forward);
      b->velocity_written_ = false;
    }
    force += glm::dot(b->pending_force_, f.forward);
    if (b->use_gravity) force += m * glm::dot(gravity, f.forward);
    if (v->radius > 0) {
      force += glm::dot(b->pending_torque_, f.right) / v->radius;
      const float limit = std::max(b->max_angular_velocity, 0.0f) * v->radius;
      if (limit < cap) {
        cap = limit;
        skid = v->skid_friction * glm::length(gravity);
      }
    }
    keep *= std::max(0.0f, 1 - b->drag * dt);
  }

  float next = speed + force / mass * dt;
  if (held) next = 0;
  if (std::abs(next) > cap) {
    if (std::abs(speed) <= cap + 1e-5f) {
      // The tyre cannot spin any faster: the drive saturates at its limit.
      next = std::copysign(cap, next);
    } else {
      // Faster than the tyre may turn (locked, or the limit was lowered): it slides, and the set
      // slows at the sliding rate until the tyre can roll again.
      next = std::copysign(std::max(cap, std::abs(speed) - skid * dt), speed);
    }
  }
  next *= keep;

  // Buffer stop: the set moves only as far as its most constrained vehicle can. Each vehicle is
  // advanced on trial; when every one of them covered the whole way, that is where they stay
  // (advancing again from where they were would come to the same places), otherwise all go back
  // and move by what the most constrained one could.
  float want = next * dt;
  if (want != 0) {
    std::vector<RailGroup::Place>& saved = group.trial;
    saved.clear();
    float allowed = want;
    for (RailVehicle* v : group.vehicles) {
      saved.push_back({v->piece, v->s, v->dir});
      if (v->piece.expired()) continue;
      float got = advance(*v, want, pieces);
      if (std::abs(got) < std::abs(allowed)) allowed = got;
    }
    if (allowed != want) {
      for (std::size_t k = 0; k < group.vehicles.size(); ++k) {
        RailVehicle* v = group.vehicles[k];
        v->piece = saved[k].piece;
        v->s = saved[k].s;
        v->dir = saved[k].dir;
      }
      if (std::abs(allowed) + 1e-6f < std::abs(want)) next = 0;
      for (RailVehicle* v : group.vehicles) advance(*v, allowed, pieces);
    }
  }

  for (std::size_t k = 0; k < group.vehicles.size(); ++k) {
    RailVehicle* v = group.vehicles[k];
    RigidBody* b = group.bodies[k];
    v->speed = next;
    if (v->radius > 0) {
      float rate = next / v->radius;
      if (b) {
        const float limit = std::max(b->max_angular_velocity, 0.0f);
        rate = std::clamp(rate, -limit, limit);
      }
      v->spin = rate;
      v->spin_angle = std::fmod(v->spin_angle + rate * dt, 6.28318531f);
    }
    auto piece = v->piece.lock();
    // A vehicle whose piece went stands where it is, still, until the rails are regrouped.
    const Frame f = piece ? noted_frame(*v, *piece) : Frame{};
    if (piece && v->bound) place_at(*v, f, want == 0);
    if (b) {
      b->velocity_ = f.forward * next;
      b->angular_velocity_ = v->radius > 0 ? f.right * v->spin : Vec3(0.0f);
    }
  }
}

}  // namespace engine
