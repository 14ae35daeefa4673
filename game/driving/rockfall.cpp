/*
 * Turns the children of Objects into falling bodies when the player's train enters, then fixes
 * them in place through a delayed Freeze. Both steps read Objects themselves, so no list of rocks
 * is kept between them.
 */
#include "game/driving/rockfall.hpp"

#include "engine/physics/rigid_body.hpp"

namespace {
constexpr float kRockMass = 100000;
}

void Rockfall::describe(engine::ClassBuilder<Rockfall>& c) {
  // Freeze is registered under the same string that call_later uses, so the two names must stay
  // equal.
  c.field("Objects", &Rockfall::Objects).field("Timespan", &Rockfall::Timespan).method("Freeze", &Rockfall::Freeze);
}

void Rockfall::trigger_enter(engine::SceneObject& other) {
  if (other.tag != "Playerbody") return;
  engine::SceneObject* rocks = Objects.get();
  if (!rocks) {
    engine::warn_once(engine::scene_name() + ": Rockfall on \"" + object()->name + "\" has no Objects; nothing falls");
    return;
  }
  const auto children = rocks->children();
  for (engine::SceneObject* rock : children) {
    auto* body = rock->get<engine::RigidBody>();
    if (!body) body = rock->add<engine::RigidBody>();
    body->mass = kRockMass;
    // Requested once per rock, though one Freeze handles them all; repeats only set the same flag
    // again.
    call_later("Freeze", static_cast<float>(Timespan));
  }
}

void Rockfall::Freeze() {
  engine::SceneObject* rocks = Objects.get();
  // Objects may have gone during the delay.
  if (!rocks) return;
  for (engine::SceneObject* rock : rocks->children())
    if (auto* body = rock->get<engine::RigidBody>()) body->kinematic = true;
}
