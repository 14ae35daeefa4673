// Lap timing on the car circuit: the finish line (`JFinish`, on its trigger volume) and its gates
// (`JPort`, each on a trigger volume), which must be passed in order for a crossing of the line to
// count as a lap. The line times laps from its first crossing, keeps the last and best lap, tells
// the ghost spawner of every counted crossing, and draws the lap panel. Owns the lap figures and
// the gates' answers; touches nothing else.
#pragma once
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

// Minutes, a colon, and the seconds with two decimals (a leading zero below ten): 75.5 gives
// "1:15.50", 65.25 gives "1:05.25".
std::string FmtTime(float t);

// The object carrying the rigid body that a collider on `o` (or on one of its children) belongs to.
engine::SceneObject* body_owner(engine::SceneObject& o);

class JFinish : public engine::Behaviour {
 public:
  // Authored: the panel's background texture (the skin's window), the ghost spawner, the car
  // whose laps count, and the gates in driving order.
  engine::ResourceRef guiskin;
  engine::ObjectRef spawnGhosts;
  engine::ObjectRef who;
  std::vector<engine::ObjectRef> ports;

  int round = 0;
  bool started = false;
  float startTime = 0;
  float bestTime = -1;
  float roundTime = -1;
  float passTime = 0;
  int targetPort = 0;

  static void describe(engine::ClassBuilder<JFinish>& c);
  void first_frame() override;
  void trigger_enter(engine::SceneObject& other) override;
  void gui() override;

  // Gate `nr` reports a pass: true when it is the gate due (the next one becomes due) or one
  // already passed this lap; false before the first crossing and for a gate out of order.
  bool PassPort(int nr);

  // Where the car should head: the gate due, or the line itself when none is.
  engine::Vec3 Target() const;
};

class JPort : public engine::Behaviour {
 public:
  engine::ObjectRef finish;
  int nr = 0;
  bool passed = false;

  static void describe(engine::ClassBuilder<JPort>& c);
  void trigger_enter(engine::SceneObject& other) override;
};
