// Tweens: animations of one property of one scene object, ticked by the Tweens module after the
// delayed calls and routines (step 5 of the frame), in game time, so they stretch under a slowed
// time scale and stand still at 0.
//   move-to: the world position along x, y or z (viewport units for screen elements);
//   fade-to: the object's alpha (core/object_alpha.hpp) to a target;
//   fade-from: the alpha jumps to a value when requested and returns to the alpha the object had
//   then, once the delay is over.
// A request starts after its delay and runs from the value at its start to its target, then calls
// its completion method by name on the tweened object's behaviours. When a request starts while
// another of the same kind (move-to, fade-to, fade-from) runs on the same object, the running one
// stops, unless both have identical arguments, in which case the new one is dropped. Requests
// still waiting for their delay do not count as running. Tweens of an inactive object wait; those
// of a destroyed one are dropped. Requests made while the tweens tick join after the walk.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/module.hpp"

namespace engine {

class SceneObject;

enum class TweenKind { MoveTo, FadeTo, FadeFrom };
enum class Axis { X, Y, Z };
enum class Ease { ExpoOut, ExpoIn, QuadOut, ElasticOut };

// The eased fraction for a time fraction t in 0..1; every curve gives 0 at 0 and exactly 1 at 1.
float ease(Ease curve, float t);

struct TweenArgs {
  TweenKind kind = TweenKind::MoveTo;
  Axis axis = Axis::X;  // move-to only
  float value = 0;      // move-to: the target; fade-to: the target alpha; fade-from: the alpha to start from
  float time = 0;
  float delay = 0;
  Ease ease = Ease::ExpoOut;
  std::string on_complete;  // a method of the object's behaviours, empty for none
  // On the frames' own time, not the game's: it runs on while the game is slowed or stopped (a
  // menu over a stopped game).
  bool real_time = false;
  bool operator==(const TweenArgs&) const = default;
};

class Tweens : public Module {
 public:
  static Tweens* current();
  Tweens();
  ~Tweens() override;

  void request(SceneObject& object, const TweenArgs& args);
  // Requests of this kind on the object that have started and not ended.
  int running(const SceneObject& object, TweenKind kind) const;
  // Requests on the object still waiting for their delay.
  int waiting(const SceneObject& object) const;
  void stop_all(const SceneObject& object);
  // Requests kept, running or waiting, on any object (the dead ones go after each tick).
  std::size_t size() const;

  void after_timers() override;

 private:
  struct Tween {
    std::uint64_t object = 0;
    TweenArgs args;
    bool started = false, dead = false;
    float waited = 0, elapsed = 0;
    float from = 0, to = 0;
  };
  void start(Tween& t, SceneObject& o);
  void apply(const Tween& t, SceneObject& o, float fraction);

  std::vector<Tween> tweens_, incoming_;
  bool ticking_ = false;
  Tweens* previous_ = nullptr;
};

// The requests as behaviours make them; a null object is a content fault, reported and ignored.
void move_to(SceneObject* object, Axis axis, float target, float time, float delay, Ease curve,
             const std::string& on_complete = {});
void fade_to(SceneObject* object, float alpha, float time, float delay, Ease curve,
             const std::string& on_complete = {});
void fade_from(SceneObject* object, float alpha, float time, float delay, Ease curve,
               const std::string& on_complete = {});
// As move_to and fade_to, on the frames' own time (TweenArgs::real_time).
void move_to_real_time(SceneObject* object, Axis axis, float target, float time, float delay, Ease curve);
void fade_to_real_time(SceneObject* object, float alpha, float time, float delay, Ease curve);

}  // namespace engine
