// The way a run's train went, kept so that a later run can show it as a ghost. A coupled train
// moves every vehicle the same distance along the rails, so the path holds one vehicle's pose (the
// leading one's, as the player saw it) every `kPathStep` seconds of scene time, and for every
// vehicle only where it stood at the start: how far behind the leader along the rails, and across
// and above it. A vehicle's pose at any time is then the leader's at that distance behind, along
// the way the leader went (rolling back included): a file holds one pose a sample however long
// the train, and a 400 s run stays under 200 KB. Owns this run's recording (one at a
// time, begun by `begin_path`) and the reading of recorded paths; it touches no scene object.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/values.hpp"

constexpr float kPathStep = 0.1f;

struct PathPose {
  engine::Vec3 position{0};
  engine::Quat rotation{1, 0, 0, 0};
};

// A vehicle as the recorder sees it: its name, its pose (a tyre's without its spin) and its
// rolling radius (0 for a body that does not roll).
struct VehicleNow {
  std::string name;
  PathPose pose;
  float radius = 0;
};

// A vehicle of a recorded train.
struct PathVehicle {
  std::string name;
  float back = 0;          // metres behind the leader along the rails, 0 for the leader
  float side = 0, up = 0;  // its place across and above the leader's line, in the leader's frame
  float radius = 0;        // a tyre turns by the distance covered over this
  PathPose start;          // where it stood as the recording began
};

struct GhostPath {
  std::vector<PathVehicle> vehicles;  // the leader first
  std::vector<PathPose> leader;       // sample i is at scene time i * kPathStep
  // Filled by `read_path` and the recorder: the leader's signed distance along its way at each
  // sample (forward positive), and the start places of the vehicles behind it as points of that
  // way, from the rearmost to the leader.
  std::vector<float> travel;
  std::vector<PathPose> prefix;
  std::vector<float> prefix_travel;
};

// Begins this run's path afresh; nothing is kept until the train is first seen.
void begin_path();
// The train at scene time `t`, its vehicles in the same order every frame. The first call fixes
// the train's layout; a sample is kept for every step the scene time passed since the last call,
// the leader's pose blended between the two calls' poses, so the samples do not depend on the
// frame rate.
void record_train(double t, const std::vector<VehicleNow>& vehicles);
// This run's path so far as JSON (an empty object before the train was seen): numbers rounded to
// centimetres and to 4 places of a quaternion.
nlohmann::json recorded_path();

// A path read from JSON; nothing (and `error` says what is wrong) for a damaged one or one with
// no vehicle or no sample.
std::optional<GhostPath> read_path(const nlohmann::json& path, std::string& error);

// The leader's signed distance along its way at scene time `t`: held at the first sample before
// it and at the last after it.
float travel_at(const GhostPath& path, double t);
// Where vehicle `index` was at scene time `t` (a tyre turned by the distance covered).
PathPose vehicle_pose(const GhostPath& path, std::size_t index, double t);
