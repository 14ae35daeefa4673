// The circuit's helpers beside the laps: the arrow that points the car to the next gate, the
// teleports, the key that puts a toppled car back on its wheels, and the props that fly off when
// the car hits them. Each owns only what it moves.
#pragma once
#include "engine/core/engine.hpp"

// On the arrow: turns it, relative to the car, towards the gate due (level, ignoring height).
class JShowDirection : public engine::Behaviour {
 public:
  engine::ObjectRef finish;  // the object with the JFinish
  engine::ObjectRef car;

  static void describe(engine::ClassBuilder<JShowDirection>& c);
  void frame() override;
};

// On a trigger volume: whatever body enters is moved to `dest`'s x and z, a little above its
// own height.
class JTeleport : public engine::Behaviour {
 public:
  engine::ObjectRef dest;

  static void describe(engine::ClassBuilder<JTeleport>& c);
  void trigger_enter(engine::SceneObject& other) override;
};

// On the car: "r" stops it, stands it upright 1 m higher on its heading (turned by 5 degrees
// with the steering held) and lets it drop back onto its wheels.
class JFlipBack : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<JFlipBack>&) {}
  void frame() override;
};

// On a prop with a kinematic body: the first hit harder than `impactFactor` lifts it by
// `yOffset`, lets physics have it and throws it with the hit, once.
class JCollateralDamage : public engine::Behaviour {
 public:
  float forceFactor = 20;
  float yOffset = 0.5f;
  float impactFactor = 5;

  static void describe(engine::ClassBuilder<JCollateralDamage>& c);
  void contact_enter(const engine::Contact& contact) override;
};
