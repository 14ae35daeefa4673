/*
 * Parses keyframe clips from JSON, keeps them for the life of the process and poses objects from
 * them. ClipPlayer fetches its clips once through load_motion_clip, which tries clips registered
 * in memory before files. Each frame then moves the player's time, wraps or ends it, and pose
 * samples every track at that time and writes the result to the local transform of the object it
 * names. Clips are shared and immutable, so what belongs to one playback lives in the player.
 */
#include "engine/core/clips.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/core/time.hpp"

namespace engine {

namespace {

std::string read_key(const Json& k, ClipKey& out) {
  if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return "expected [time, [x, y, z]]";
  const Json& v = k[1];
  if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
    return "expected [time, [x, y, z]]";
  out.time = k[0].get<float>();
  out.value = Vec3(v[0].get<float>(), v[1].get<float>(), v[2].get<float>());
  // Tracks are searched by time, and a NaN would break the ordering that the search relies on.
  if (!std::isfinite(out.time) || out.time < 0) return "a key's time must be a number of seconds, 0 or more";
  return {};
}

std::string read_track(const Json& j, ClipTrack& out) {
  if (!j.is_object()) return "expected an object";
  // Unknown keys are an error, so a misspelt name is reported and not silently ignored.
  for (const auto& [key, _] : j.items())
    if (key != "object" && key != "property" && key != "keys") return "unknown key \"" + key + "\"";
  if (j.contains("object")) {
    if (!j["object"].is_string()) return "object: expected a text";
    out.object = j["object"].get<std::string>();
  }
  if (!j.contains("property") || !j["property"].is_string())
    return "property: expected \"position\", \"rotation\" or \"scale\"";
  const std::string p = j["property"].get<std::string>();
  if (p == "position")
    out.property = ClipProperty::position;
  else if (p == "rotation")
    out.property = ClipProperty::rotation;
  else if (p == "scale")
    out.property = ClipProperty::scale;
  else
    return "property: expected \"position\", \"rotation\" or \"scale\", not \"" + p + "\"";
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty()) return "keys: expected a list of keys";
  const Json& keys = j["keys"];
  for (std::size_t i = 0; i < keys.size(); ++i) {
    ClipKey k;
    if (std::string e = read_key(keys[i], k); !e.empty()) return "keys[" + std::to_string(i) + "]: " + e;
    // Equal times are allowed and make a jump: with two keys at 0.5, sampling at 0.5 or just after
    // starts from the second one's value.
    if (!out.keys.empty() && k.time < out.keys.back().time)
      return "keys[" + std::to_string(i) + "]: keys must be in time order";
    out.keys.push_back(k);
  }
  return {};
}

// Index of the last key at or before t, and the fraction of the way to the next one.
std::pair<std::size_t, float> locate_key(const std::vector<ClipKey>& keys, float t) {
  // With keys at 0, 0.6 and 1.2 and t = 0.9, this finds the key at 1.2, so the result is index 1
  // and fraction 0.5. Before the first key and from the last one on, the fraction is 0, which
  // tells the samplers not to touch a following key. The keys must not be empty.
  auto after = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const ClipKey& k) { return x < k.time; });
  if (after == keys.begin()) return {0, 0.0f};
  std::size_t i = static_cast<std::size_t>(after - keys.begin()) - 1;
  if (i + 1 >= keys.size()) return {i, 0.0f};
  const float span = keys[i + 1].time - keys[i].time;
  return {i, span > 0 ? (t - keys[i].time) / span : 1.0f};
}

// The first descendant of `root` with that name, depth first.
SceneObject* descendant(SceneObject* root, std::string_view name) {
  for (SceneObject* c : root->children()) {
    if (c->name == name) return c;
    if (SceneObject* d = descendant(c, name)) return d;
  }
  return nullptr;
}

// Each part of the path may lie at any depth below the one before: "Body/Arm" finds the first Body
// under the root, then the first Arm anywhere under that Body. An empty path gives the root
// itself, and a part that is not found gives null.
SceneObject* track_target(SceneObject* root, const std::string& path) {
  SceneObject* at = root;
  std::size_t from = 0;
  while (at && from < path.size()) {
    std::size_t slash = path.find('/', from);
    if (slash == std::string::npos) slash = path.size();
    at = descendant(at, std::string_view(path).substr(from, slash - from));
    from = slash + 1;
  }
  return at;
}

std::string clip_name(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Stops at the first fault, sets error and returns null; on success error is left untouched.
// Faults inside a track gain their place on the way out, as in "clip.tracks[0]: keys[2]: ...".
std::shared_ptr<const MotionClip> parse_motion_clip(const std::string& name, const std::string& text,
                                                    std::string& error) {
  Json j;
  try {
    j = Json::parse(text);
  } catch (const Json::parse_error& e) {
    error = std::string("not JSON: ") + e.what();
    return nullptr;
  }
  if (!j.is_object() || !j.contains("clip") || !j["clip"].is_object()) {
    error = "expected {\"clip\": {...}}";
    return nullptr;
  }
  const Json& c = j["clip"];
  auto clip = std::make_shared<MotionClip>();
  clip->name = name;
  for (const auto& [key, _] : c.items())
    if (key != "length" && key != "tracks") {
      error = "clip: unknown key \"" + key + "\"";
      return nullptr;
    }
  // The length must be above 0 because a looping player divides by it in fmod. The negated test
  // also turns away NaN.
  if (!c.contains("length") || !c["length"].is_number() || !(c["length"].get<float>() > 0)) {
    error = "clip.length: expected a number of seconds above 0";
    return nullptr;
  }
  clip->length = c["length"].get<float>();
  if (!c.contains("tracks") || !c["tracks"].is_array()) {
    error = "clip.tracks: expected a list";
    return nullptr;
  }
  for (std::size_t i = 0; i < c["tracks"].size(); ++i) {
    ClipTrack t;
    if (std::string e = read_track(c["tracks"][i], t); !e.empty()) {
      error = "clip.tracks[" + std::to_string(i) + "]: " + e;
      return nullptr;
    }
    clip->tracks.push_back(std::move(t));
  }
  return clip;
}

namespace {
std::map<std::string, std::shared_ptr<const MotionClip>>& made_clips() {
  // A local static, so a clip can be registered before this file's own globals would have been set
  // up.
  static std::map<std::string, std::shared_ptr<const MotionClip>> m;
  return m;
}
}  // namespace

void register_motion_clip(const std::string& path, std::shared_ptr<const MotionClip> clip) {
  made_clips()[path] = std::move(clip);
}

std::shared_ptr<const MotionClip> load_motion_clip(const std::string& path) {
  if (path.empty()) return nullptr;
  // Registered clips come first, so one hides a file of the same path. It is not copied into the
  // cache below, so a later registration takes effect at the next load.
  if (auto it = made_clips().find(path); it != made_clips().end()) return it->second;
  const auto file = resources().locate(path, {".json"});
  if (!file) return nullptr;
  // Clips never change while the program runs; each file is read once.
  static std::map<std::string, std::shared_ptr<const MotionClip>> cache;
  // Keyed by the located file, so two resource paths that lead to one file share a clip, named
  // after the path that was loaded first.
  const std::string key = file->string();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  std::ifstream in(*file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  std::string error;
  auto clip = parse_motion_clip(clip_name(path), text.str(), error);
  if (!clip) warn(key + ": " + error);
  // A broken clip is cached as null too, so its warning comes once and the file is not parsed
  // again.
  cache[key] = clip;
  return clip;
}

Vec3 sample_vector(const ClipTrack& track, float t) {
  if (track.keys.empty()) return Vec3(0.0f);
  auto [i, f] = locate_key(track.keys, t);
  // This return also guards the line below: at the last key there is no i + 1.
  if (f <= 0) return track.keys[i].value;
  return glm::mix(track.keys[i].value, track.keys[i + 1].value, f);
}

// Blends quaternions, not the Euler angles, so each step takes the shorter way round. Keys of 0
// and 270 degrees about one axis turn 90 degrees backwards; a longer turn needs keys in between.
Quat sample_rotation(const ClipTrack& track, float t) {
  if (track.keys.empty()) return Quat(1, 0, 0, 0);
  auto [i, f] = locate_key(track.keys, t);
  const Quat a(glm::radians(track.keys[i].value));
  if (f <= 0) return a;
  return glm::slerp(a, Quat(glm::radians(track.keys[i + 1].value)), f);
}

void ClipPlayer::describe(ClassBuilder<ClipPlayer>& c) {
  c.field("clips", &ClipPlayer::clips)
      .field("speed", &ClipPlayer::speed)
      .field("loop", &ClipPlayer::loop)
      .field("playing", &ClipPlayer::playing)
      .field("time", &ClipPlayer::time);
}

void ClipPlayer::load_clips() {
  if (clips_loaded_) return;
  // Set before loading, so it happens once per player: later changes to clips are not picked up,
  // and clips that failed to load are left out without another try.
  clips_loaded_ = true;
  for (const ResourceRef& r : clips)
    if (auto clip = load_motion_clip(r.path)) loaded_.push_back(std::move(clip));
}

// Searched by name on each call, since playing is an authored field that may be set directly as
// well as through play. The pointer stays valid as long as loaded_ holds the clip.
const MotionClip* ClipPlayer::current() const {
  if (playing.empty()) return nullptr;
  for (const auto& clip : loaded_)
    if (clip->name == playing) return clip.get();
  return nullptr;
}

// Looks only at what is loaded, so it answers false until first_frame, play or advance has run.
bool ClipPlayer::has_clip(std::string_view name) const {
  for (const auto& clip : loaded_)
    if (clip->name == name) return true;
  return false;
}

void ClipPlayer::first_frame() { load_clips(); }

void ClipPlayer::play(std::string_view name, bool looping) {
  load_clips();
  // Set before the early return, so calling play again with the running clip's name can still
  // change whether it loops.
  loop = looping;
  if (playing == name) return;
  playing = std::string(name);
  time = 0;
  if (!current() && object()) warn_once(object()->name + ": ClipPlayer has no clip \"" + playing + "\"");
}

// Leaves the objects in their last pose and time where it stood; play sets time back to 0 when it
// starts a clip.
void ClipPlayer::stop() { playing.clear(); }

void ClipPlayer::frame() { advance(Runtime::current().clock.frame_time()); }

void ClipPlayer::advance(float dt) {
  // Covers a player that is advanced by hand before its first frame.
  load_clips();
  const MotionClip* clip = current();
  if (!clip || !object()) return;
  time += dt * speed;
  if (loop) {
    time = std::fmod(time, clip->length);
    // fmod keeps the sign of the time, which goes below 0 at a negative speed: with length 1.2, a
    // time of -0.2 becomes 1.0.
    if (time < 0) time += clip->length;
    pose(*clip, time);
    return;
  }
  // Once: the last pose holds and the clip ends.
  if (time >= clip->length) {
    time = clip->length;
    pose(*clip, time);
    // Cleared after the last pose, so a later play with the same name starts over from 0 and does
    // not count as already playing.
    playing.clear();
    return;
  }
  pose(*clip, std::max(time, 0.0f));
}

void ClipPlayer::pose(const MotionClip& clip, float t) {
  for (const ClipTrack& track : clip.tracks) {
    SceneObject* target = track_target(object(), track.object);
    // A track whose object is not there is skipped and the others still play. Targets are looked
    // up afresh on every pose, so objects added, removed or renamed meanwhile are taken into
    // account.
    if (!target) continue;
    switch (track.property) {
      case ClipProperty::position: target->set_local_position(sample_vector(track, t)); break;
      case ClipProperty::rotation: target->set_local_rotation(sample_rotation(track, t)); break;
      case ClipProperty::scale: target->set_local_scale(sample_vector(track, t)); break;
    }
  }
}

}  // namespace engine
