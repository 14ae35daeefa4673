/*
 * Replays stretches of a recorded route with copies of a template car. The spawner remembers the
 * stamp of the last crossing and, at the next one, starts a copy on the stretch between the two.
 * The copy then reads one recorded point per physics step and destroys itself when the stretch
 * ends or its data is gone.
 */
#include "game/car/ghosts.hpp"

#include "engine/physics/rigid_body.hpp"
#include "game/car/route_recording.hpp"

void JGhostCar::describe(engine::ClassBuilder<JGhostCar>& c) {
  describe_car(c);
  c.field("playback", &JGhostCar::playback)
      .field("playbackPos", &JGhostCar::playbackPos)
      .field("endPos", &JGhostCar::endPos);
}

namespace {
const JRecordRoute* recorder(const engine::ObjectRef& o) { return o ? o->get<JRecordRoute>() : nullptr; }

// Switches on the whole subtree, so children that were switched off themselves wake too.
void activate_all(engine::SceneObject& o) {
  o.set_active(true);
  for (engine::SceneObject* c : o.children()) activate_all(*c);
}
}  // namespace

void JGhostCar::Activate(int startStamp, int endStamp) {
  playbackPos = startStamp;
  endPos = endStamp;
  const JRecordRoute* route = recorder(playback);
  // Checked before GetHistory, which is only asked for stamps still held.
  if (!route || !route->IsValid(startStamp)) {
    engine::destroy(object());
    return;
  }
  const JCarPoint& p = route->GetHistory(startStamp);
  object()->set_local_position(p.pos);
  object()->set_local_rotation(p.rot);
  activate_all(*object());
}

void JGhostCar::physics_step() {
  const JRecordRoute* route = recorder(playback);
  if (!route) return;
  // The end stamp itself is played: stamps 100 to 250 take 151 steps.
  if (playbackPos > endPos) {
    engine::destroy(object());
    return;
  }
  // Overwritten while it waited (a replay cannot outrun the recorder it follows, so only a
  // ghost left standing could meet this): it goes rather than read what is gone.
  if (!route->IsValid(playbackPos)) {
    engine::destroy(object());
    return;
  }
  const JCarPoint& p = route->GetHistory(playbackPos++);
  object()->set_local_position(p.pos);
  object()->set_local_rotation(p.rot);
  if (auto* body = object()->get<engine::RigidBody>()) body->set_velocity(p.vel);
  // At most one gear each way per step, and subject to the shift delay, so the ghost's gear can
  // trail the recorded one.
  if (currentGear < p.gear) ShiftUp();
  if (currentGear > p.gear) ShiftDown();
  HandleMotor(p.steer, p.accel);
}

void JSpawnGhosts::describe(engine::ClassBuilder<JSpawnGhosts>& c) {
  c.field("original", &JSpawnGhosts::original)
      .field("record", &JSpawnGhosts::record)
      .field("lastSaved", &JSpawnGhosts::lastSaved);
}

void JSpawnGhosts::DoSpawn() {
  const JRecordRoute* route = recorder(record);
  if (!route) {
    engine::warn_once(engine::scene_name() + ": JSpawnGhosts on \"" + object()->name + "\" has no recorder; no ghosts");
    return;
  }
  const int end = route->GetPos();
  // At -1 there is no earlier crossing, so the first only sets the mark. Crossings at stamps 40
  // and 900 then replay 40 to 900.
  if (lastSaved >= 0) Spawn(lastSaved, end);
  lastSaved = end;
}

void JSpawnGhosts::Spawn(int startStamp, int endStamp) {
  if (!original) {
    engine::warn_once(engine::scene_name() + ": JSpawnGhosts on \"" + object()->name + "\" has no template ghost");
    return;
  }
  engine::SceneObject* ghost = engine::copy(*original.get());
  if (!ghost) return;
  // A copy without a JGhostCar could neither replay nor remove itself, so it is destroyed here.
  if (auto* car = ghost->get<JGhostCar>())
    car->Activate(startStamp, endStamp);
  else
    engine::destroy(ghost);
}
