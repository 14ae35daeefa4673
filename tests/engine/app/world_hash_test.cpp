// The world's hash, which a replay compares at every stop, tells apart two worlds that differ in
// any one number of one body's pose or velocity: a free body's, and a rail vehicle's (a tyre on a
// track, moved by the rails). Each case changes one number alone (a rotation's by turning the sign
// of one of its four parts, which keeps it a rotation), and putting it back gives the hash again.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/replay.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {

using engine::Quat;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vec3;
using Values = std::array<float, 4>;

struct Quantity {
  const char* name;
  int size;
  std::function<Values(SceneObject*)> get;
  std::function<void(SceneObject*, const Values&)> set;
};

Values of(const Vec3& v) { return {v.x, v.y, v.z, 0}; }
Vec3 vec(const Values& v) { return {v[0], v[1], v[2]}; }

const Quantity kQuantities[] = {
    {"position", 3, [](SceneObject* o) { return of(o->position()); },
     [](SceneObject* o, const Values& v) { o->set_position(vec(v)); }},
    {"rotation", 4,
     [](SceneObject* o) {
       const Quat q = o->rotation();
       return Values{q.w, q.x, q.y, q.z};
     },
     [](SceneObject* o, const Values& v) { o->set_rotation(Quat(v[0], v[1], v[2], v[3])); }},
    {"velocity", 3, [](SceneObject* o) { return of(o->get<RigidBody>()->velocity()); },
     [](SceneObject* o, const Values& v) { o->get<RigidBody>()->set_velocity(vec(v)); }},
    {"angular velocity", 3, [](SceneObject* o) { return of(o->get<RigidBody>()->angular_velocity()); },
     [](SceneObject* o, const Values& v) { o->get<RigidBody>()->set_angular_velocity(vec(v)); }},
};

class WorldHashTest : public testing_support::SceneTest {};

TEST_F(WorldHashTest, OneNumberOfOneBodysPoseOrVelocityChangesIt) {
  ASSERT_TRUE(load("Blank"));
  SceneObject* track = rt_->world.create_unborn("Track");
  auto* piece = track->add<engine::TrackPiece>();
  piece->kind = "straight";
  piece->length = 200;
  piece->rebuild();
  rt_->world.bring_to_life({track});
  SceneObject* crate = rt_->world.create("Crate");
  crate->set_position({6, 3, 20});
  crate->add<RigidBody>()->use_gravity = false;
  SceneObject* tyre = rt_->world.create("Tyre");
  tyre->set_position({0, 0.5f, 20});
  tyre->add<RigidBody>()->max_angular_velocity = 50;
  tyre->add<engine::RailVehicle>()->radius = 0.5f;
  frames(2);
  crate->get<RigidBody>()->set_velocity({1, 2, 3});
  crate->get<RigidBody>()->set_angular_velocity({0.5f, 0.25f, 0.75f});
  tyre->get<RigidBody>()->set_velocity({0, 0, 4});
  frames(3);
  ASSERT_NE(tyre->get<engine::RailVehicle>()->piece.lock(), nullptr) << "the tyre is on the track";
  ASSERT_GT(tyre->get<RigidBody>()->velocity().z, 1) << "and rolls along it";
  // What each number is set from: where the bodies are now, and a rotation every part of which
  // differs from 0, so that turning its sign changes the rotation. Setting a rotation normalises
  // it, so each case sets its changed rotation from this one, and puts it back by setting this.
  std::vector<std::vector<Values>> from;
  for (SceneObject* o : {crate, tyre}) {
    from.emplace_back();
    for (const Quantity& q : kQuantities)
      from.back().push_back(q.size == 4 ? Values{0.9f, 0.1f, -0.2f, 0.3f} : q.get(o));
    for (std::size_t k = 0; k < std::size(kQuantities); ++k) kQuantities[k].set(o, from.back()[k]);
  }

  const std::string base = engine::world_state_hash();
  ASSERT_EQ(engine::world_state_hash(), base) << "the same world, the same hash";
  std::size_t n = 0;
  for (SceneObject* o : {crate, tyre}) {
    for (std::size_t k = 0; k < std::size(kQuantities); ++k) {
      const Quantity& q = kQuantities[k];
      const Values& was = from[n][k];
      for (std::size_t i = 0; i < static_cast<std::size_t>(q.size); ++i) {
        SCOPED_TRACE(o->name + "'s " + q.name + ", part " + std::to_string(i));
        Values changed = was;
        changed[i] = q.size == 4 ? -was[i] : was[i] + 0.25f;
        q.set(o, changed);
        EXPECT_NE(engine::world_state_hash(), base);
        q.set(o, was);
        EXPECT_EQ(engine::world_state_hash(), base);
      }
    }
    ++n;
  }
}

}  // namespace
