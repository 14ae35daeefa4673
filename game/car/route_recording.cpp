/*
 * Records a car's drive samples in a fixed ring of slots and hands them back by stamp. A sample's
 * slot is its stamp modulo the capacity, so a full ring overwrites its oldest entry. The running
 * index and the held length together decide which stamps can still be read.
 */
#include "game/car/route_recording.hpp"

#include <stdexcept>
#include <string>

#include "engine/physics/rigid_body.hpp"

void JRecordRoute::describe(engine::ClassBuilder<JRecordRoute>& c) {
  c.field("maxSamples", &JRecordRoute::maxSamples)
      .field("index", &JRecordRoute::index)
      .field("len", &JRecordRoute::len);
}

void JRecordRoute::first_frame() { allocate(); }

void JRecordRoute::allocate() {
  if (maxSamples < 0) {
    engine::warn(object()->name + ": JRecordRoute's maxSamples is " + std::to_string(maxSamples) +
                 "; it records nothing");
    // Zero keeps the cast below from turning a negative count into a huge size.
    maxSamples = 0;
  }
  trail.assign(static_cast<size_t>(maxSamples), JCarPoint{});
  // Restarting at 0 makes every earlier stamp invalid, matching the blanked slots.
  index = len = 0;
}

void JRecordRoute::Add(const engine::SceneObject& go, float accel, float steer, int gear) {
  // A car may drive before the recorder's own first frame has come.
  if (trail.size() != static_cast<size_t>(std::max(maxSamples, 0))) allocate();
  // With no room there is nothing to keep, and a slot of stamp mod 0 would not exist.
  if (maxSamples == 0) {
    engine::warn_once(object()->name + ": JRecordRoute has maxSamples 0 and cannot hold a sample");
    return;
  }
  JCarPoint& p = trail[static_cast<size_t>(index % maxSamples)];
  p.pos = go.local_position();
  p.rot = go.local_rotation();
  const auto* body = go.get<engine::RigidBody>();
  p.vel = body ? body->velocity() : engine::Vec3(0.0f);
  p.accel = accel;
  p.steer = steer;
  p.gear = gear;
  // Advances after the write, so the sample's stamp is the old index. With 1000 slots, the 1001st
  // sample has stamp 1000 and lands in slot 0, leaving stamps 1 to 1000 readable.
  ++index;
  if (len < maxSamples) ++len;
}

// The reference points into the ring: its contents change once the slot is reused, so copy a
// sample that must last. With len 0 no stamp is valid, so the throw comes before the modulo.
const JCarPoint& JRecordRoute::GetHistory(int stamp) const {
  if (!IsValid(stamp))
    throw std::out_of_range("trying to read at offset " + std::to_string(stamp) + " but have only " +
                            std::to_string(len) + " elements, pos " + std::to_string(index));
  return trail[static_cast<size_t>(stamp % maxSamples)];
}
