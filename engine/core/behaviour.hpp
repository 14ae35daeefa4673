// The base of the game's behaviours and the calls the engine makes on them. The order of those
// calls within a frame is written down once, in runtime.hpp, and nowhere else.
//
// A behaviour gets `created` when its object is created (or first activated, if it starts
// inactive), `first_frame` in the first frame in which it is enabled on an active object, then
// `frame` every frame and `gui` every GUI pass while it stays so. `physics_step` and the contact and
// trigger calls come from the fixed physics step. Delayed calls name a method listed in the class's
// `describe` table; they keep running while the behaviour is switched off and end with the object.
#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/behaviour_lists.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/values.hpp"

namespace engine {

struct ContactPoint {
  Vec3 point;
  Vec3 normal;
};

// A solid contact as the physics reports it to both objects.
struct Contact {
  SceneObject* other = nullptr;
  Component* other_body = nullptr;  // the other object's rigid body, if it has one
  Vec3 relative_velocity{0.0f};
  std::vector<ContactPoint> points;
};

// The frame's per-behaviour calls that a class may leave alone; the passes walk only the
// behaviours whose class overrides them. The first frame is not among them: every behaviour has
// one, as it lets the other calls begin.
inline constexpr std::uint8_t kUsesPhysicsStep = 1, kUsesFrame = 2, kUsesGui = 4;
inline constexpr std::uint8_t kUsesEveryHook = kUsesPhysicsStep | kUsesFrame | kUsesGui;
template <class T>
constexpr std::uint8_t hooks_used();

class Behaviour : public Component {
 public:
  Behaviour() { behaviour_ = this; }
  virtual void created() {}
  virtual void first_frame() {}
  virtual void frame() {}
  virtual void physics_step() {}
  virtual void contact_enter(const Contact&) {}
  virtual void contact_stay(const Contact&) {}
  virtual void contact_exit(const Contact&) {}
  virtual void trigger_enter(SceneObject& /*other*/) {}
  virtual void trigger_stay(SceneObject& /*other*/) {}
  virtual void trigger_exit(SceneObject& /*other*/) {}
  virtual void gui() {}
  virtual void app_paused(bool /*paused*/) {}
  virtual void app_focus(bool /*focused*/) {}

  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  // Enabled, created and on an object that is active in the hierarchy.
  bool is_live() const;
  bool has_had_first_frame() const { return first_frame_done_; }

  // Calls this behaviour's method `name` after `delay` seconds of game time, once.
  void call_later(std::string_view name, float delay);
  // Calls it after `first_delay`, then every `period` seconds.
  void call_repeating(std::string_view name, float first_delay, float period);
  // Cancels pending calls of `name` (all of this behaviour's calls when empty).
  void cancel_calls(std::string_view name = {});
  bool has_pending_call(std::string_view name = {}) const;
  // Calls the named method now; an unknown name is reported once and ignored.
  void call_method(std::string_view name);

  // This behaviour as a shared pointer of its own class, for publishing it (`mee = self<T>()`).
  template <class T>
  std::shared_ptr<T> self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  // Starts a routine on this behaviour's object.
  void start_routine(Routine routine);
  // Ends every routine running on this behaviour's object.
  void stop_routines();

 private:
  friend class Runtime;
  friend class World;
  // Which of the World's lists this is on: none, the one waiting for first frames, or those of
  // the hooks its class uses. Kept by World::relist, never set elsewhere.
  enum class Listed : std::uint8_t { none, waiting, running };
  bool enabled_ = true;
  bool created_ = false;
  bool first_frame_done_ = false;
  Listed listed_ = Listed::none;
  bool placed_ = false;     // place_ and hooks_ are found when it is first listed
  std::uint8_t hooks_ = 0;  // kUses... bits
  ListPlace place_;
};

namespace hook_detail {
// A class overrides a hook unless naming it finds the base's own function. A hook it cannot name
// (made private on the way down) counts as overridden, which only costs a call.
template <class T>
constexpr bool inherits_physics_step = requires {
  requires std::is_same_v<decltype(&T::physics_step), void (Behaviour::*)()>;
};
template <class T>
constexpr bool inherits_frame = requires {
  requires std::is_same_v<decltype(&T::frame), void (Behaviour::*)()>;
};
template <class T>
constexpr bool inherits_gui = requires {
  requires std::is_same_v<decltype(&T::gui), void (Behaviour::*)()>;
};
}  // namespace hook_detail

template <class T>
constexpr std::uint8_t hooks_used() {
  static_assert(std::is_base_of_v<Behaviour, T>);
  return static_cast<std::uint8_t>((hook_detail::inherits_physics_step<T> ? 0 : kUsesPhysicsStep) |
                                   (hook_detail::inherits_frame<T> ? 0 : kUsesFrame) |
                                   (hook_detail::inherits_gui<T> ? 0 : kUsesGui));
}

}  // namespace engine
