// Keyframe clips: authored animations of the position, rotation and scale of an object's named
// descendants (or of the object itself), kept in JSON resources such as
// content/resources/Clips/Z_SUIT2.json, and the ClipPlayer component that plays them. A clip is
// sampled at the player's own clock, which runs in game time times the player's speed, so a walk
// looks the same at any frame rate and stands still at time scale 0. Owns only the clips' data and
// the local transforms of the objects a playing clip names; never touches rendering or physics.
//
// A clip file holds
//   {"clip": {"length": 1.2, "tracks": [
//     {"object": "Legleft", "property": "rotation", "keys": [[0, [25, 0, 0]], [0.6, [-25, 0, 0]]]}]}}
// where "object" names a descendant (a path "Body/Arm" for one further down, "" for the player's
// own object), "property" is "position", "rotation" (Euler degrees, as in scene files) or "scale",
// and each key is [time in seconds, value]. Keys are in time order; before the first key and after
// the last a track holds its end value. A clip's name is its file's name ("Z_SUIT2").
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/values.hpp"

namespace engine {

enum class ClipProperty { position, rotation, scale };

struct ClipKey {
  float time = 0;
  Vec3 value{0.0f};
};

struct ClipTrack {
  std::string object;  // a path of child names below the player's object; empty for the object itself
  ClipProperty property = ClipProperty::position;
  std::vector<ClipKey> keys;
};

struct MotionClip {
  std::string name;
  float length = 0;
  std::vector<ClipTrack> tracks;
};

// Reads a clip from JSON text; on a fault, the error (with its JSON path) and no clip.
std::shared_ptr<const MotionClip> parse_motion_clip(const std::string& name, const std::string& text,
                                                    std::string& error);
// The clip resource at `path` ("Clips/Z_SUIT2"), read once and kept; null (and one warning naming
// the file and place) when it is missing or broken.
std::shared_ptr<const MotionClip> load_motion_clip(const std::string& path);
// A clip made in memory (a model's clips) under a resource path of its own choosing; a player
// that names that path plays it as it would a file's.
void register_motion_clip(const std::string& path, std::shared_ptr<const MotionClip> clip);
// A track's value at time t (seconds from the clip's start); rotations as quaternions.
Vec3 sample_vector(const ClipTrack& track, float t);
Quat sample_rotation(const ClipTrack& track, float t);

class ClipPlayer : public Behaviour {
 public:
  // Authored: the clips this object can play, as resources ("Clips/Z_SUIT2").
  std::vector<ResourceRef> clips;
  // Playback speed: clip seconds per second of game time.
  float speed = 1;
  bool loop = true;
  // The clip playing, by name; empty when none. Set in a scene, the clip plays from the start.
  std::string playing;
  // Clip seconds since the clip started (wrapped into the clip when it loops).
  float time = 0;

  static void describe(ClassBuilder<ClipPlayer>& c);
  void first_frame() override;
  void frame() override;

  // Plays the named clip; one that is already playing goes on from where it is.
  void play(std::string_view name, bool looping);
  void stop();
  bool has_clip(std::string_view name) const;
  // Advances the clock by `dt` seconds of game time and poses the objects (what `frame` does).
  void advance(float dt);

 private:
  const MotionClip* current() const;
  void load_clips();
  void pose(const MotionClip& clip, float t);
  std::vector<std::shared_ptr<const MotionClip>> loaded_;
  bool clips_loaded_ = false;
};

}  // namespace engine
