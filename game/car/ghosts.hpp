// Ghost cars: every counted lap of the player's car is replayed beside it by a see-through copy of
// a template car, put where the player's car stood at the lap's start and then driven, step by
// recorded step, through the same inputs, its pose and velocity set to the recorded ones at every
// step. A ghost removes itself after its lap. Ghosts never collide: their template's colliders are
// on a layer that meets nothing but the ground. Owns the ghosts it makes.
#pragma once
#include "engine/core/engine.hpp"
#include "game/car/car.hpp"

class JGhostCar : public JCar {
 public:
  engine::ObjectRef playback;  // the object with the JRecordRoute
  int playbackPos = 0;
  int endPos = 0;

  static void describe(engine::ClassBuilder<JGhostCar>& c);
  // Replays the stamps from `startStamp` to `endStamp`; a ghost whose first stamp is no longer
  // held (a lap longer than the recorder holds) is removed at once.
  void Activate(int startStamp, int endStamp);
  void physics_step() override;
};

class JSpawnGhosts : public engine::Behaviour {
 public:
  engine::ObjectRef original;  // the template ghost, kept inactive
  engine::ObjectRef record;    // the player's car's recorder
  int lastSaved = -1;

  static void describe(engine::ClassBuilder<JSpawnGhosts>& c);
  // A lap was counted (or the line crossed for the first time).
  void DoSpawn();

 private:
  void Spawn(int startStamp, int endStamp);
};
