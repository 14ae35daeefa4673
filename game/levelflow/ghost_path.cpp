/*
 * Turns a train's run into one line of leader poses, and turns that line back into a pose for each
 * vehicle at a given time. Recording goes through one shared Recording: begin_path empties it, the
 * first record_train with vehicles fixes the layout, later calls add samples at fixed steps, and
 * recorded_path writes it out as JSON. Playback starts at read_path, which checks the JSON and has
 * derive work out what the file leaves out. From there vehicle_pose takes the leader's travel at
 * that time, steps back by the vehicle's distance, lets line_at find that point and puts the
 * vehicle's offsets back on.
 */
#include "game/levelflow/ghost_path.hpp"

#include <algorithm>
#include <cmath>

namespace {

using engine::Quat;
using engine::Vec3;

Vec3 forward_of(const Quat& q) { return q * Vec3(0, 0, 1); }

// Both q and -q are the same rotation, so one is flipped when they point apart; otherwise the
// blend would turn the long way round. A blend of length zero cannot be normalised and gives a.
Quat nlerp(Quat a, Quat b, float f) {
  if (glm::dot(a, b) < 0) b = -b;
  const Quat q = a * (1 - f) + b * f;
  const float n = glm::length(q);
  return n > 0 ? q / n : a;
}

PathPose blend(const PathPose& a, const PathPose& b, float f) {
  return {a.position + (b.position - a.position) * f, nlerp(a.rotation, b.rotation, f)};
}

// A point of the leader's line where a vehicle with these offsets stands at `pose`.
PathPose on_line(const PathPose& pose, float side, float up) {
  // Takes off the offsets, turned into the world by the pose's rotation; vehicle_pose adds them
  // back the same way.
  return {pose.position - pose.rotation * Vec3(side, up, 0), pose.rotation};
}

// The travel and the start places behind the leader, from the samples and the vehicles.
void derive(GhostPath& p) {
  p.travel.assign(1, 0.0f);
  for (std::size_t i = 1; i < p.leader.size(); ++i) {
    const Vec3 d = p.leader[i].position - p.leader[i - 1].position;
    // Only the sign comes from the heading: a step against it counts as rolling back and lowers
    // the travel. The amount is the full distance between the samples.
    const float along = glm::dot(d, forward_of(p.leader[i].rotation));
    p.travel.push_back(p.travel.back() + (along < 0 ? -1.0f : 1.0f) * glm::length(d));
  }
  std::vector<const PathVehicle*> behind;
  // The leader, with back at 0, is among these and closes the line at travel 0; vehicles ahead of
  // it have a negative back and are left out.
  for (const PathVehicle& v : p.vehicles)
    if (v.back >= 0) behind.push_back(&v);
  // Rearmost first, so that prefix_travel rises towards the leader, as line_at expects: backs of
  // 0, 10 and 22 become -22, -10, 0.
  std::stable_sort(behind.begin(), behind.end(), [](auto* a, auto* b) { return a->back > b->back; });
  p.prefix.clear();
  p.prefix_travel.clear();
  for (const PathVehicle* v : behind) {
    p.prefix.push_back(on_line(v->start, v->side, v->up));
    p.prefix_travel.push_back(-v->back);
  }
}

struct Recording {
  bool seen = false;
  GhostPath path;
  // Not an index into path.vehicles, where the leader is moved to the front.
  std::size_t leader = 0;  // in the recorder's list of vehicles
  double last_time = 0;
  PathPose last;
};
Recording& recording() {
  static Recording r;
  return r;
}

// Adds to travel along with the sample, by the same rule as derive, so the two lists stay equally
// long.
void keep_sample(GhostPath& p, const PathPose& pose) {
  if (!p.leader.empty()) {
    const Vec3 d = pose.position - p.leader.back().position;
    const float along = glm::dot(d, forward_of(pose.rotation));
    p.travel.push_back(p.travel.back() + (along < 0 ? -1.0f : 1.0f) * glm::length(d));
  } else {
    p.travel.assign(1, 0.0f);
  }
  p.leader.push_back(pose);
}

// The train's layout from its vehicles as they stand: the leader is the foremost body that does
// not roll (a tyre's shown pose carries a spin this cannot take out exactly); the others are
// measured from it along the line through their places.
void lay_out(Recording& r, const std::vector<VehicleNow>& now) {
  // Stays at the first vehicle if every one of them rolls.
  std::size_t lead = 0;
  bool found = false;
  // The first vehicle's heading decides which way is ahead for the whole train.
  const Vec3 ahead = forward_of(now[0].pose.rotation);
  for (std::size_t i = 0; i < now.size(); ++i) {
    if (now[i].radius > 0) continue;
    if (!found || glm::dot(now[i].pose.position - now[lead].pose.position, ahead) > 0) lead = i;
    found = true;
  }
  r.leader = lead;
  const PathPose& l = now[lead].pose;
  // Turns world offsets into the leader's frame, where x is across, y is up and z is along.
  const Quat to_leader = glm::inverse(l.rotation);
  struct Placed {
    std::size_t index;
    float along;
    PathVehicle v;
  };
  std::vector<Placed> placed;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const Vec3 d = to_leader * (now[i].pose.position - l.position);
    PathVehicle v;
    v.name = now[i].name;
    v.side = i == lead ? 0 : d.x;
    v.up = i == lead ? 0 : d.y;
    v.radius = now[i].radius;
    v.start = now[i].pose;
    placed.push_back({i, i == lead ? 0 : d.z, v});
  }
  // Along the line from the leader, each vehicle one gap further than its neighbour towards it.
  std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.along > b.along; });
  // The sort has moved the entries, so the leader is found again by its index in the recorder's
  // list.
  const auto lead_at = std::find_if(placed.begin(), placed.end(), [&](const Placed& p) { return p.index == lead; });
  const std::ptrdiff_t li = lead_at - placed.begin();
  // Measured between neighbours with their offsets taken off, so on a curve the distances follow
  // the train instead of cutting straight across from the leader.
  auto gap = [&](std::ptrdiff_t a, std::ptrdiff_t b) {
    const Placed &pa = placed[static_cast<std::size_t>(a)], &pb = placed[static_cast<std::size_t>(b)];
    return glm::length(on_line(pa.v.start, pa.v.side, pa.v.up).position -
                       on_line(pb.v.start, pb.v.side, pb.v.up).position);
  };
  // The leader's back is 0 and the gaps add up from it: gaps of 10 and 12 m give 10 and 22. Each
  // step needs its neighbour's value first, hence the order.
  for (std::ptrdiff_t i = li + 1; i < static_cast<std::ptrdiff_t>(placed.size()); ++i)
    placed[static_cast<std::size_t>(i)].v.back = placed[static_cast<std::size_t>(i - 1)].v.back + gap(i - 1, i);
  // Vehicles ahead of the leader get a negative back, worked outwards in the same way.
  for (std::ptrdiff_t i = li - 1; i >= 0; --i)
    placed[static_cast<std::size_t>(i)].v.back = placed[static_cast<std::size_t>(i + 1)].v.back - gap(i + 1, i);
  r.path = GhostPath{};
  r.path.vehicles.push_back(lead_at->v);
  for (const Placed& p : placed)
    if (p.index != lead) r.path.vehicles.push_back(p.v);
  // Called here for the start places only; the single travel entry it makes without samples is
  // cleared, and keep_sample starts the list again.
  derive(r.path);
  r.path.travel.clear();
}

// With places at 100, 12.3456 becomes 12.35.
double rounded(double v, double places) { return std::round(v * places) / places; }

// The rotation is written x, y, z, w; read_pose takes the numbers in this order.
nlohmann::json pose_json(const PathPose& p) {
  const Quat q = glm::normalize(p.rotation);
  return {rounded(p.position.x, 100), rounded(p.position.y, 100), rounded(p.position.z, 100), rounded(q.x, 1e4),
          rounded(q.y, 1e4),          rounded(q.z, 1e4),          rounded(q.w, 1e4)};
}

// A missing key is no error and leaves out at its default.
bool read_number(const nlohmann::json& o, const char* key, float& out, std::string& error, const std::string& where) {
  if (!o.contains(key)) return true;
  if (!o[key].is_number() || !std::isfinite(o[key].get<double>())) {
    error = where + ": \"" + key + "\" is not a number";
    return false;
  }
  out = o[key].get<float>();
  return true;
}

bool read_pose(const nlohmann::json& j, PathPose& out, std::string& error, const std::string& where) {
  if (!j.is_array() || j.size() != 7) {
    error = where + " is not a pose of 7 numbers";
    return false;
  }
  float v[7];
  for (std::size_t i = 0; i < 7; ++i) {
    if (!j[i].is_number() || !std::isfinite(j[i].get<double>())) {
      error = where + " has something other than a number";
      return false;
    }
    v[i] = j[i].get<float>();
  }
  // The quaternion's constructor takes w first, while the file has it last.
  const Quat q(v[6], v[3], v[4], v[5]);
  // Rotations too short to normalise are refused; written this way round, the test also refuses a
  // length that is not a number.
  if (!(glm::length(q) > 1e-3f)) {
    error = where + " has no rotation";
    return false;
  }
  out = {Vec3(v[0], v[1], v[2]), glm::normalize(q)};
  return true;
}

// The leader's line at `a` along it, searched from sample segment `from` towards the samples
// behind (or ahead, `forwards`) that pass `a`: the latest pass behind, the next one ahead.
PathPose line_at(const GhostPath& p, float a, std::size_t from, bool forwards) {
  const std::size_t n = p.leader.size();
  auto in_segment = [&](std::size_t j, PathPose& out) {
    const float t0 = p.travel[j], t1 = p.travel[j + 1];
    // Travel falls while the train rolls back, so either end of a segment may be the lower one.
    if (a < std::min(t0, t1) || a > std::max(t0, t1)) return false;
    // While the train stands, both ends have the same travel and the division would be by zero;
    // the earlier sample is taken.
    out = blend(p.leader[j], p.leader[j + 1], t1 != t0 ? (a - t0) / (t1 - t0) : 0.0f);
    return true;
  };
  PathPose out;
  if (n >= 2) {
    if (forwards) {
      for (std::size_t j = from; j + 1 < n; ++j)
        if (in_segment(j, out)) return out;
      // Beyond where the leader went: on along its last heading.
      const PathPose& last = p.leader.back();
      return {last.position + forward_of(last.rotation) * (a - p.travel.back()), last.rotation};
    }
    // Counts down from the segment `from` itself to 0; the test comes before the decrement, so the
    // unsigned index does not wrap inside the loop.
    for (std::size_t j = from + 1; j-- > 0;)
      if (in_segment(j, out)) return out;
  } else if (forwards || p.prefix.empty()) {
    const PathPose& only = p.leader.front();
    return {only.position + forward_of(only.rotation) * (a - p.travel.front()), only.rotation};
  }
  // Behind where the leader started: between the start places of the vehicles behind it.
  for (std::size_t m = p.prefix.size(); m-- > 1;) {
    const float t0 = p.prefix_travel[m - 1], t1 = p.prefix_travel[m];
    if (a >= t0 && a <= t1) return blend(p.prefix[m - 1], p.prefix[m], t1 > t0 ? (a - t0) / (t1 - t0) : 0.0f);
  }
  // Further back than the rearmost start place, the line runs straight on along that place's
  // heading.
  const PathPose& rear = p.prefix.empty() ? p.leader.front() : p.prefix.front();
  const float rear_travel = p.prefix.empty() ? p.travel.front() : p.prefix_travel.front();
  return {rear.position + forward_of(rear.rotation) * (a - rear_travel), rear.rotation};
}

}  // namespace

void begin_path() { recording() = Recording{}; }

void record_train(double t, const std::vector<VehicleNow>& vehicles) {
  Recording& r = recording();
  if (vehicles.empty()) return;
  if (!r.seen) {
    lay_out(r, vehicles);
    r.seen = true;
    // The train stood where it is first seen from the scene's start.
    const PathPose& now = vehicles[r.leader].pose;
    // The time of the next sample comes from the number already kept, so no error adds up. First
    // seen at 0.25 s, the train gets three samples, at 0, 0.1 and 0.2 s.
    for (double s = 0; s <= t + 1e-9; s = static_cast<double>(r.path.leader.size()) * kPathStep)
      keep_sample(r.path, now);
    r.last_time = t;
    r.last = now;
    return;
  }
  // Time that has not moved on adds nothing, which also keeps the division by t - last_time below
  // from being by zero.
  if (r.leader >= vehicles.size() || t <= r.last_time) return;
  const PathPose& now = vehicles[r.leader].pose;
  // One call may keep several samples or none. Between calls at 0.25 and 0.45 s it keeps those for
  // 0.3 and 0.4 s, blended at 0.25 and 0.75 of the way.
  for (double s = static_cast<double>(r.path.leader.size()) * kPathStep; s <= t + 1e-9;
       s = static_cast<double>(r.path.leader.size()) * kPathStep)
    keep_sample(r.path, blend(r.last, now, static_cast<float>((s - r.last_time) / (t - r.last_time))));
  r.last_time = t;
  r.last = now;
}

nlohmann::json recorded_path() {
  const Recording& r = recording();
  if (!r.seen) return nlohmann::json::object();
  nlohmann::json vehicles = nlohmann::json::array();
  for (const PathVehicle& v : r.path.vehicles)
    vehicles.push_back({{"name", v.name},
                        {"back", rounded(v.back, 100)},
                        {"side", rounded(v.side, 100)},
                        {"up", rounded(v.up, 100)},
                        {"radius", rounded(v.radius, 1000)},
                        {"start", pose_json(v.start)}});
  nlohmann::json leader = nlohmann::json::array();
  for (const PathPose& p : r.path.leader) leader.push_back(pose_json(p));
  return {{"step", kPathStep}, {"vehicles", std::move(vehicles)}, {"leader", std::move(leader)}};
}

std::optional<GhostPath> read_path(const nlohmann::json& j, std::string& error) {
  if (!j.is_object()) {
    error = "the path is not an object";
    return std::nullopt;
  }
  // A path without a step is taken to have the usual one; the small tolerance allows for kPathStep
  // being a float.
  if (j.contains("step") && !(j["step"].is_number() && std::abs(j["step"].get<double>() - kPathStep) < 1e-6)) {
    error = "the path's \"step\" is not " + std::to_string(kPathStep).substr(0, 3);
    return std::nullopt;
  }
  if (!j.contains("vehicles") || !j["vehicles"].is_array() || j["vehicles"].empty()) {
    error = "the path has no \"vehicles\"";
    return std::nullopt;
  }
  if (!j.contains("leader") || !j["leader"].is_array() || j["leader"].empty()) {
    error = "the path has no \"leader\" samples";
    return std::nullopt;
  }
  GhostPath p;
  for (std::size_t i = 0; i < j["vehicles"].size(); ++i) {
    const nlohmann::json& o = j["vehicles"][i];
    const std::string where = "vehicle " + std::to_string(i);
    if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) {
      error = where + " has no name";
      return std::nullopt;
    }
    PathVehicle v;
    v.name = o["name"].get<std::string>();
    if (!read_number(o, "back", v.back, error, where) || !read_number(o, "side", v.side, error, where) ||
        !read_number(o, "up", v.up, error, where) || !read_number(o, "radius", v.radius, error, where))
      return std::nullopt;
    if (!o.contains("start") || !read_pose(o["start"], v.start, error, where + "'s \"start\"")) {
      if (error.empty()) error = where + " has no \"start\"";
      return std::nullopt;
    }
    p.vehicles.push_back(std::move(v));
  }
  for (std::size_t i = 0; i < j["leader"].size(); ++i) {
    PathPose pose;
    if (!read_pose(j["leader"][i], pose, error, "sample " + std::to_string(i))) return std::nullopt;
    p.leader.push_back(pose);
  }
  // Travel and start places are not in the file and are worked out from the rounded poses, once
  // all vehicles and samples are in.
  derive(p);
  return p;
}

float travel_at(const GhostPath& p, double t) {
  if (p.travel.empty()) return 0;
  const double s = t / kPathStep;
  // Covers times at or before the first sample, and a time that is not a number, before the cast
  // to an unsigned index.
  if (!(s > 0)) return p.travel.front();
  const std::size_t i = static_cast<std::size_t>(s);
  if (i + 1 >= p.travel.size()) return p.travel.back();
  const float f = static_cast<float>(s - static_cast<double>(i));
  // At 0.25 s this is halfway between samples 2 and 3.
  return p.travel[i] + (p.travel[i + 1] - p.travel[i]) * f;
}

PathPose vehicle_pose(const GhostPath& p, std::size_t index, double t) {
  if (p.leader.empty() || index >= p.vehicles.size()) return {};
  const PathVehicle& v = p.vehicles[index];
  const double s = t / kPathStep;
  // A segment joins two samples, so the last one starts at the last sample but one; later times
  // search from there.
  const std::size_t last_segment = p.leader.size() >= 2 ? p.leader.size() - 2 : 0;
  const std::size_t segment = s > 0 ? std::min(static_cast<std::size_t>(s), last_segment) : 0;
  // With the leader at 100 m, a vehicle 12 m behind is looked up at 88 m. A negative back gives a
  // point beyond the leader, which line_at then seeks in the later samples.
  const float now = travel_at(p, t), a = now - v.back;
  PathPose at = line_at(p, a, segment, a > now);
  at.position += at.rotation * Vec3(v.side, v.up, 0);
  if (v.radius > 0) {
    // Turned from where it stood by as much as the train has covered since.
    const float turn =
        static_cast<float>(std::fmod(static_cast<double>(now - p.travel.front()) / v.radius, 6.283185307179586));
    // Multiplied on the right, so the tyre turns about its own sideways axis whatever its heading.
    // At a radius of 0.5 m, 10 m covered is 20 radians, or about 1.15 after whole turns are
    // dropped.
    at.rotation = at.rotation * glm::angleAxis(turn, Vec3(1, 0, 0));
  }
  return at;
}
