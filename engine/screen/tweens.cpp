/*
 * Keeps a list of requested animations and advances them once a frame in after_timers(). A request
 * waits out its delay, start() settles conflicts and fixes its end values, apply() writes the
 * eased value to the object, and completion methods are called once the whole walk is over. Tweens
 * refer to objects by id and look them up each tick, so an object may vanish at any time. Ended,
 * replaced and stopped tweens are only marked dead, and after_timers() erases them.
 */
#include "engine/screen/tweens.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/log.hpp"
#include "engine/core/object_alpha.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {
namespace {
Tweens* g_current = nullptr;

const char* kind_name(TweenKind k) {
  switch (k) {
    case TweenKind::MoveTo: return "move-to";
    case TweenKind::FadeTo: return "fade-to";
    case TweenKind::FadeFrom: return "fade-from";
  }
  return "tween";
}
}  // namespace

// The ends are returned directly because the curves do not all reach them: ExpoOut at 1 would give
// 1 - 2^-10, about 0.999, and leave a tween just short of its target.
float ease(Ease curve, float t) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  switch (curve) {
    case Ease::ExpoOut: return 1 - std::pow(2.0f, -10 * t);
    case Ease::ExpoIn: return std::pow(2.0f, 10 * (t - 1));
    case Ease::QuadOut: return t * (2 - t);
    // This curve swings past the target before it settles: at t 0.15 the sine is 1 and the result
    // is about 1.35.
    case Ease::ElasticOut: {
      constexpr float period = 0.3f;
      return std::pow(2.0f, -10 * t) * std::sin((t - period / 4) * 2 * std::numbers::pi_v<float> / period) + 1;
    }
  }
  return t;
}

Tweens* Tweens::current() { return g_current; }
// The newest instance becomes the current one and remembers the one before, which its destructor
// puts back.
Tweens::Tweens() : previous_(g_current) { g_current = this; }
Tweens::~Tweens() {
  if (g_current == this) g_current = previous_;
}

// During the walk of after_timers() new requests go to incoming_, since growing tweens_ could move
// its elements while the walk holds a reference to one.
void Tweens::request(SceneObject& object, const TweenArgs& args) {
  Tween t;
  t.object = object.id();
  t.args = args;
  // The alpha must be read before it is overwritten below, or the tween would return to the jump
  // value. An object without an alpha counts as 1.
  if (args.kind == TweenKind::FadeFrom) {
    // The jump shows at once; the way back to the object's own alpha waits for the delay.
    t.to = object_alpha(object).value_or(1);
    set_object_alpha(object, args.value);
  }
  (ticking_ ? incoming_ : tweens_).push_back(std::move(t));
}

// Looks at tweens_ alone, because nothing in incoming_ has started yet.
int Tweens::running(const SceneObject& object, TweenKind kind) const {
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [&](const Tween& t) {
    return t.object == object.id() && t.started && !t.dead && t.args.kind == kind;
  }));
}

std::size_t Tweens::size() const {
  auto alive = [](const Tween& t) { return !t.dead; };
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), alive) +
                                  std::count_if(incoming_.begin(), incoming_.end(), alive));
}

int Tweens::waiting(const SceneObject& object) const {
  auto pending = [&](const Tween& t) { return t.object == object.id() && !t.started && !t.dead; };
  return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), pending) +
                          std::count_if(incoming_.begin(), incoming_.end(), pending));
}

// Marks rather than erases, so the indexes of a walk in progress stay valid. A tween stopped this
// way does not call its completion method.
void Tweens::stop_all(const SceneObject& object) {
  for (auto& t : tweens_)
    if (t.object == object.id()) t.dead = true;
  for (auto& t : incoming_)
    if (t.object == object.id()) t.dead = true;
}

// Called when the delay is over, so a waiting tween disturbs nobody. Conflicts are judged by
// object and kind alone: a move along y also stops a running move along x.
void Tweens::start(Tween& t, SceneObject& o) {
  for (auto& other : tweens_) {
    if (&other == &t || other.dead || !other.started || other.object != t.object || other.args.kind != t.args.kind)
      continue;
    // All arguments count, including delay, completion method and clock; the running tween then
    // carries on undisturbed.
    if (other.args == t.args) {
      t.dead = true;
      return;
    }
    // The replaced tween stops at its present value, without its completion call, and the new one
    // sets out from there if it is a move-to or fade-to.
    other.dead = true;
  }
  t.started = true;
  // Time waited beyond the delay counts as running time: with a delay of 0.5 and 0.52 waited, the
  // tween starts 0.02 in.
  t.elapsed = t.waited - t.args.delay;
  switch (t.args.kind) {
    case TweenKind::MoveTo:
      t.from = o.position()[static_cast<int>(t.args.axis)];
      t.to = t.args.value;
      break;
    case TweenKind::FadeTo:
      t.from = object_alpha(o).value_or(1);
      t.to = t.args.value;
      break;
    // The target of a fade-from was already stored by request().
    case TweenKind::FadeFrom: t.from = t.args.value; break;
  }
  if (t.args.kind != TweenKind::MoveTo && !object_alpha(o))
    warn_once("tween " + std::string(kind_name(t.args.kind)) + " on \"" + o.name +
              "\": it shows nothing that has an alpha");
}

// Reads the position afresh and changes one axis, so movement along the others by other code is
// kept.
void Tweens::apply(const Tween& t, SceneObject& o, float fraction) {
  float v = t.from + (t.to - t.from) * ease(t.args.ease, fraction);
  if (t.args.kind == TweenKind::MoveTo) {
    Vec3 p = o.position();
    p[static_cast<int>(t.args.axis)] = v;
    o.set_position(p);
  } else {
    set_object_alpha(o, v);
  }
}

void Tweens::after_timers() {
  const float game_dt = Runtime::current().clock.frame_time();
  const float real_dt = Runtime::current().clock.unscaled_frame_time();
  struct Done {
    std::uint64_t object;
    std::string method;
  };
  // Holds ids and names, not pointers, because a completion method may destroy objects or add
  // tweens.
  std::vector<Done> done;
  ticking_ = true;
  for (std::size_t i = 0; i < tweens_.size(); ++i) {
    Tween& t = tweens_[i];
    if (t.dead) continue;
    SceneObject* o = SceneObject::by_id(t.object);
    if (!o || o->destroy_pending()) {
      t.dead = true;
      continue;
    }
    // Neither the delay nor the running time advances while the object is inactive.
    if (!o->active()) continue;
    const float dt = t.args.real_time ? real_dt : game_dt;
    if (!t.started) {
      t.waited += dt;
      if (t.waited < t.args.delay) continue;
      start(t, *o);
      // start() may have dropped this tween as a duplicate, and then it must not write to the
      // object.
      if (t.dead) continue;
    } else {
      t.elapsed += dt;
    }
    bool finished = t.elapsed >= t.args.time;
    // A time of 0 goes straight to the target in the frame the tween starts, without dividing by
    // it.
    apply(t, *o, finished || t.args.time <= 0 ? 1.0f : t.elapsed / t.args.time);
    if (finished) {
      t.dead = true;
      if (!t.args.on_complete.empty()) done.push_back({t.object, t.args.on_complete});
    }
  }
  ticking_ = false;
  // Dead entries go before the new ones join, and both happen before the completion calls, whose
  // requests can therefore go straight into tweens_.
  std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
  for (auto& t : incoming_) tweens_.push_back(std::move(t));
  incoming_.clear();

  // Completion methods run after the walk; the requests they make start ticking next frame.
  for (const Done& d : done) {
    // Looked up again, since an earlier completion in this loop may have removed the object.
    SceneObject* o = SceneObject::by_id(d.object);
    if (!o) continue;
    bool found = false;
    auto comps = o->components();
    for (auto& c : comps) {
      auto* b = c->as_behaviour();
      const ClassInfo* info = c->class_info();
      // The search does not stop at the first match: each behaviour that has the method is called.
      if (!b || !info || !info->method(d.method)) continue;
      found = true;
      b->call_method(d.method);
    }
    if (!found) warn_once("tween completion: no behaviour of \"" + o->name + "\" has a method \"" + d.method + "\"");
  }
}

// Without a current Tweens module the request is dropped silently; only a null object is reported.
void move_to(SceneObject* object, Axis axis, float target, float time, float delay, Ease curve,
             const std::string& on_complete) {
  if (!object) return warn_once("move-to tween of a missing object; ignored");
  if (auto* t = Tweens::current())
    t->request(*object, {TweenKind::MoveTo, axis, target, time, delay, curve, on_complete});
}

void move_to_real_time(SceneObject* object, Axis axis, float target, float time, float delay, Ease curve) {
  if (!object) return warn_once("move-to tween of a missing object; ignored");
  // The real-time variants take no completion method, so theirs stays empty.
  TweenArgs a{TweenKind::MoveTo, axis, target, time, delay, curve, {}};
  a.real_time = true;
  if (auto* t = Tweens::current()) t->request(*object, a);
}

void fade_to_real_time(SceneObject* object, float alpha, float time, float delay, Ease curve) {
  if (!object) return warn_once("fade-to tween of a missing object; ignored");
  TweenArgs a{TweenKind::FadeTo, Axis::X, alpha, time, delay, curve, {}};
  a.real_time = true;
  if (auto* t = Tweens::current()) t->request(*object, a);
}

void fade_to(SceneObject* object, float alpha, float time, float delay, Ease curve, const std::string& on_complete) {
  if (!object) return warn_once("fade-to tween of a missing object; ignored");
  if (auto* t = Tweens::current())
    t->request(*object, {TweenKind::FadeTo, Axis::X, alpha, time, delay, curve, on_complete});
}

// Here alpha is the value to start from; the target is the alpha the object has at the call.
void fade_from(SceneObject* object, float alpha, float time, float delay, Ease curve, const std::string& on_complete) {
  if (!object) return warn_once("fade-from tween of a missing object; ignored");
  if (auto* t = Tweens::current())
    t->request(*object, {TweenKind::FadeFrom, Axis::X, alpha, time, delay, curve, on_complete});
}

}  // namespace engine
