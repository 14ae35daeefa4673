// The physics module through objects built in code: the drag law, gravity, the fixed step,
// contacts and triggers with their enter/stay/exit diffing, the layer matrix, explosion force,
// ray casts, and bodies added at run time.
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

// Runs the physics module inside a live game and checks what comes out of it against values worked
// out by hand. Each test starts from the scene "Blank", builds its objects with box() and body(),
// moves time on with step(), then reads positions, velocities or counted events. SetUp loads the
// scene before it fetches the module, and the tests share the runtime and that one pointer. Bodies
// and colliders are changed between steps, so an effect is read after at least one further step.
class PhysicsTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
    physics_ = rt_->module<Physics>();
    ASSERT_NE(physics_, nullptr);
  }
  // One frame that holds exactly one fixed step.
  void step(int n = 1) {
    // The frame is as long as the fixed step (0.02 s), so step counts turn straight into time:
    // step(50) is one second.
    for (int i = 0; i < n; ++i) rt_->frame(Clock::kFixedStep);
  }
  SceneObject* box(const std::string& name, Vec3 at, Vec3 size, bool trigger = false) {
    SceneObject* o = rt_->world.create(name);
    o->set_position(at);
    auto* c = o->add<BoxCollider>();
    c->size = size;
    c->trigger = trigger;
    return o;
  }
  // The settings are written after the component is added but before the next step, so the first
  // simulated step already uses them.
  RigidBody* body(SceneObject* o, float mass = 1, bool gravity = true) {
    auto* b = o->add<RigidBody>();
    b->mass = mass;
    b->use_gravity = gravity;
    return b;
  }
  Physics* physics_ = nullptr;
};

TEST_F(PhysicsTest, LinearDragScalesVelocityEachStep) {
  // The expected factor is 1 - drag * 0.02, held at zero. Drag 10 gives 10 * 0.8 = 8; drag 50
  // stops the body in one step; drag 200 would give a factor of -3, and the case pins that the
  // body stops instead of flying backwards.
  struct Case {
    float drag, expected_after_one_step;
  } cases[] = {{0, 10}, {1, 9.8f}, {10, 8}, {50, 0}, {200, 0}};
  for (auto c : cases) {
    SceneObject* o = box("Puck" + std::to_string(c.drag), {0, 50, 0}, {1, 1, 1});
    RigidBody* b = body(o, 1, false);
    b->drag = c.drag;
    b->set_velocity({10, 0, 0});
    step();
    EXPECT_NEAR(b->velocity().x, c.expected_after_one_step, 1e-4f) << "drag " << c.drag;
    rt_->world.destroy(o);
    // A frame passes after the destroy before the next case puts its puck in the same place.
    step();
  }
}

TEST_F(PhysicsTest, GravityAndKinematicSwitch) {
  RigidBody* falling = body(box("Falling", {0, 50, 0}, {1, 1, 1}));
  RigidBody* floating = body(box("Floating", {5, 50, 0}, {1, 1, 1}), 1, false);
  RigidBody* held = body(box("Held", {10, 50, 0}, {1, 1, 1}));
  held->kinematic = true;
  step(50);  // one second
  // Half of g over one second is 4.905 m. Summing in 0.02 s steps with speed updated first gives
  // about 5.00 m, so the tolerance has to cover the step error.
  EXPECT_NEAR(falling->object()->position().y, 50 - 0.5f * 9.81f, 0.3f);
  EXPECT_NEAR(falling->velocity().y, -9.81f, 0.05f);
  EXPECT_FLOAT_EQ(floating->object()->position().y, 50);
  EXPECT_FLOAT_EQ(held->object()->position().y, 50);
  // The switch is made on a body that is already being simulated; it must start to fall without
  // being added again.
  held->kinematic = false;
  step(10);
  EXPECT_LT(held->object()->position().y, 50);
}

TEST_F(PhysicsTest, NoStepWhileTimeStandsStill) {
  RigidBody* b = body(box("Falling", {0, 50, 0}, {1, 1, 1}));
  rt_->clock.set_time_scale(0);
  step(20);
  EXPECT_FLOAT_EQ(b->object()->position().y, 50);
  rt_->clock.set_time_scale(1);
  // One step is enough to see: g * 0.02 * 0.02 moves the body about 4 mm, well above the spacing
  // of floats near 50.
  step(1);
  EXPECT_LT(b->object()->position().y, 50);
}

// Forces added between frames act for as long as the frame before lasted: here one step.
TEST_F(PhysicsTest, ContinuousForceActsOverOneStepThenClears) {
  RigidBody* b = body(box("Pushed", {0, 50, 0}, {1, 1, 1}), 2, false);
  // The force added next lasts as long as the frame before it, so this frame is needed to make
  // that length 0.02 s.
  step();
  b->add_force({4, 0, 0});  // 4 N on 2 kg for 0.02 s
  step();
  EXPECT_NEAR(b->velocity().x, 0.04f, 1e-5f);
  step();
  // The speed is the same after another step, which shows the force was used up and not applied a
  // second time.
  EXPECT_NEAR(b->velocity().x, 0.04f, 1e-5f);
  // In the body's own axes: turned a quarter about y, its +x is world -z.
  b->object()->set_rotation(glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0)));
  b->add_relative_force({4, 0, 0});
  step();
  EXPECT_NEAR(b->velocity().z, -0.04f, 1e-4f);
}

TEST_F(PhysicsTest, AngularVelocityIsLimited) {
  RigidBody* b = body(box("Spinner", {0, 50, 0}, {1, 1, 1}), 1, false);
  b->max_angular_velocity = 5;
  step();
  b->add_torque({1000, 0, 0});
  step();
  // A solid 1 kg unit cube has a moment of 1/6, so this torque would give 1000 * 6 * 0.02 = 120
  // rad/s in one step. The length is checked because the limit is on the whole vector.
  EXPECT_NEAR(glm::length(b->angular_velocity()), 5, 1e-3f);
}

TEST_F(PhysicsTest, ABodySpinsAboutItsCentreOfMassAndAWeightedOneRightsItself) {
  // Spinning freely, the centre of mass stays where it is and the object's origin circles it.
  SceneObject* o = box("Offset", {0, 50, 0}, {1, 1, 1});
  RigidBody* b = body(o, 1, false);
  b->centre_of_mass = {0, -2, 0};
  // Set far above the 2 rad/s used below, so that the limit plays no part in this spin.
  b->max_angular_velocity = 100;
  step();
  const Vec3 centre = o->to_world_point(b->centre_of_mass);
  b->set_angular_velocity({0, 0, 2});
  step(40);
  EXPECT_NEAR(glm::distance(o->to_world_point(b->centre_of_mass), centre), 0, 1e-3);
  // 40 steps at 2 rad/s turn it by up to 1.6 radians; on a circle of radius 2 that is a chord of
  // about 2.9 m, so a bound of 1 leaves room for angular drag.
  EXPECT_GT(glm::distance(o->position(), Vec3(0, 50, 0)), 1) << "the origin moved round it";
  EXPECT_NEAR(glm::distance(o->position(), centre), 2, 1e-3);

  // A tall box tipped by 40 degrees on the ground falls over, unless its weight sits low.
  box("Floor", {0, -0.5f, 0}, {100, 1, 100});
  // The post is 0.3 m from middle to side. Centred, its weight is 1 m above the base and it tips
  // over past atan(0.3 / 1), about 17 degrees; at -0.9 the weight is 0.1 m up and the limit is
  // about 72. A 40 degree lean lies between the two.
  for (const float low : {0.0f, -0.9f}) {
    SceneObject* post = box("Post" + std::to_string(low), {low == 0 ? -10.0f : 10.0f, 1.2f, 0}, {0.6f, 2, 0.6f});
    post->set_rotation(glm::angleAxis(glm::radians(40.0f), Vec3(0, 0, 1)));
    RigidBody* pb = body(post, 10);
    pb->centre_of_mass = {0, low, 0};
    step(300);
    // Rounding can push the dot product just past 1, where acos gives NaN and both comparisons
    // below would fail; the clamp prevents that.
    const float lean = glm::degrees(std::acos(std::clamp(glm::dot(post->up(), Vec3(0, 1, 0)), -1.0f, 1.0f)));
    if (low == 0)
      EXPECT_GT(lean, 80) << "centred, it lies on its side";
    else
      EXPECT_LT(lean, 5) << "weighted low, it stands up again";
  }
}

TEST_F(PhysicsTest, ContactEnterNamesTheOtherWithItsBodyVelocityAndPoints) {
  SceneObject* ground = box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  auto* ground_counter = ground->add<Counter>();
  SceneObject* crate = box("Crate", {0, 2, 0}, {1, 1, 1});
  RigidBody* b = body(crate);
  struct Probe : Behaviour {
    Contact first;
    int enters = 0, exits = 0;
    void contact_enter(const Contact& c) override {
      if (enters++ == 0) first = c;
    }
    void contact_exit(const Contact&) override { ++exits; }
  };
  auto* probe = crate->add<Probe>();
  for (int i = 0; i < 100 && probe->enters == 0; ++i) step();
  ASSERT_EQ(probe->enters, 1);
  EXPECT_EQ(probe->first.other, ground);
  EXPECT_EQ(probe->first.other_body, nullptr);      // scenery has no body
  EXPECT_LT(probe->first.relative_velocity.y, -3);  // it was falling onto the ground
  ASSERT_FALSE(probe->first.points.empty());
  EXPECT_NEAR(probe->first.points[0].point.y, 0, 0.1f);
  EXPECT_EQ(ground_counter->ContactEnters, 1);
  step(20);
  EXPECT_EQ(probe->enters, 1);  // resting on the ground: stays, no new enter
  EXPECT_GT(ground_counter->ContactStays, 0);
  b->set_velocity({0, 10, 0});
  b->use_gravity = false;
  step(10);
  EXPECT_EQ(probe->exits, 1);
}

TEST_F(PhysicsTest, LayerMatrixDecidesWhoMeets) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});  // layer 0
  SceneObject* wreck = box("Wreck", {0, 1, 0}, {1, 1, 1});
  wreck->layer = 8;
  body(wreck);
  physics_->set_layer_collision(0, 8, false);
  // Asked with the layers the other way round from the call above: a pair has one setting,
  // whatever the order.
  EXPECT_FALSE(physics_->layers_collide(8, 0));
  EXPECT_TRUE(physics_->layers_collide(8, 8));
  step(100);
  EXPECT_LT(wreck->position().y, -3) << "layer 8 falls through layer 0";
  SceneObject* crate = box("Crate", {3, 1, 0}, {1, 1, 1});
  body(crate);
  step(100);
  EXPECT_NEAR(crate->position().y, 0.5f, 0.1f) << "layer 0 still rests on layer 0";
}

TEST_F(PhysicsTest, TriggerEnterAndExitFollowRealOverlap) {
  SceneObject* volume = box("Volume", {0, 0, 10}, {4, 4, 4}, true);
  auto* volume_counter = volume->add<Counter>();
  SceneObject* mover = rt_->world.create("Mover");
  RigidBody* b = body(mover, 1, false);
  // Kinematic, so the body goes where set_position puts it and nothing pushes it off its path.
  b->kinematic = true;
  SceneObject* sensor = box("Sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  sensor->set_parent(mover);
  auto* sensor_counter = sensor->add<Counter>();
  auto* mover_counter = mover->add<Counter>();
  SceneObject* scenery = box("Scenery", {0, 0, 10}, {1, 1, 1});  // scenery inside scenery: nothing
  auto* scenery_counter = scenery->add<Counter>();
  // Goes from z = 0 to 20 in half metre moves with a step after each. The sensor first overlaps
  // the volume (z 8 to 12) at 8 and the scenery (9.5 to 10.5) at 9.5, and is clear of both by
  // 12.5.
  for (int i = 0; i <= 40; ++i) {
    mover->set_position({0, 0, i * 0.5f});
    step();
  }
  EXPECT_EQ(sensor_counter->TriggerEnters, 2);  // the volume, and the scenery inside it
  EXPECT_EQ(sensor_counter->TriggerExits, 2);
  EXPECT_EQ(mover_counter->TriggerEnters, 2) << "the body the sensor rides on hears it too";
  // One, although the scenery box also lies inside the volume: neither of those two rides on a
  // body.
  EXPECT_EQ(volume_counter->TriggerEnters, 1);
  EXPECT_EQ(volume_counter->TriggerExits, 1);
  EXPECT_EQ(scenery_counter->TriggerEnters, 1);
  EXPECT_EQ(scenery_counter->ContactEnters, 0);
  // The sensor was inside the 4 m volume (plus its own half size) for about 9 steps of 0.5 m.
  EXPECT_NEAR(sensor_counter->TriggerStays, 8 + 1, 2);
  // Moving the volume away from a sensor inside it is an exit too.
  mover->set_position({0, 0, 10});
  step();
  EXPECT_EQ(volume_counter->TriggerEnters, 2);
  volume->set_position({0, 100, 0});
  step();
  EXPECT_EQ(volume_counter->TriggerExits, 2);
}

TEST_F(PhysicsTest, ExplosionThrowsUpwardsAndFallsOff) {
  RigidBody* near = body(box("Near", {2, 0, 0}, {1, 1, 1}), 0.1f, false);
  RigidBody* far = body(box("Far", {200, 0, 0}, {1, 1, 1}), 0.1f, false);
  step();
  near->add_explosion_force(30, near->object()->position(), 100, 5);
  far->add_explosion_force(30, Vec3(0.0f), 100, 5);
  step();
  EXPECT_GT(near->velocity().y, 2);
  // The blast is centred on the body, and lifting by 5 acts as if it came from 5 m below. That
  // leaves 1 - 5 / 100 of the force: 28.5 N on 0.1 kg for 0.02 s is 5.7 m/s.
  EXPECT_NEAR(glm::length(near->velocity()), 30 * (1 - 5.0f / 100) / 0.1f * 0.02f, 0.01f);
  // 200 m away is outside the radius of 100, so the force is exactly zero and not just small.
  EXPECT_FLOAT_EQ(glm::length(far->velocity()), 0);
}

TEST_F(PhysicsTest, RayCastFindsTheNearestSolidOnTheMaskedLayers) {
  box("Ground", {0, -0.5f, 0}, {20, 1, 20});
  SceneObject* high = box("High", {0, 5, 0}, {2, 2, 2});
  high->layer = 3;
  box("Ghost", {0, 10, 0}, {2, 2, 2}, true);
  auto hit = physics_->ray_cast({0, 20, 0}, {0, -1, 0}, 100);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, high);
  // From y = 20 to the top of High at 6. The trigger Ghost, whose top is at 11, is nearer but does
  // not count as solid.
  EXPECT_NEAR(hit->distance, 14, 1e-3f);
  // The mask has a bit for each layer to be hit; clearing bit 3 lets the ray pass through High.
  hit = physics_->ray_cast({0, 20, 0}, {0, -1, 0}, 100, ~(1u << 3));
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object->name, "Ground");
  EXPECT_NEAR(hit->point.y, 0, 1e-3f);
  // Five metres reach down to y = 15, above everything here, so the result is empty.
  EXPECT_FALSE(physics_->ray_cast({0, 20, 0}, {0, -1, 0}, 5));
}

TEST_F(PhysicsTest, BodyAddedAtRunTimeToScenery) {
  SceneObject* crate = box("Crate", {0, 5, 0}, {1, 1, 1});
  step(10);
  EXPECT_FLOAT_EQ(crate->position().y, 5);
  RigidBody* b = body(crate, 0.1f);
  b->interpolate = true;
  step(10);
  EXPECT_LT(crate->position().y, 5);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, DestroyingOrSwitchingOffAVolumeIsAnExitForWhatIsInside) {
  for (bool destroy : {false, true}) {
    SCOPED_TRACE(destroy ? "destroyed" : "switched off");
    SceneObject* volume = box("Volume", {0, 0, 0}, {4, 4, 4}, true);
    SceneObject* mover = rt_->world.create("Mover");
    body(mover, 1, false)->kinematic = true;
    SceneObject* sensor = box("Sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
    sensor->set_parent(mover);
    // Held by a shared pointer here because the count is read again after the sensor that carries
    // it has been destroyed.
    auto counter = std::make_shared<Counter>();
    sensor->add_component(counter);
    step(3);
    ASSERT_EQ(counter->TriggerEnters, 1);
    if (destroy)
      rt_->world.destroy(volume);
    else
      volume->set_active(false);
    step(3);
    EXPECT_EQ(counter->TriggerExits, 1) << "the sensor heard the volume go";
    rt_->world.destroy(mover);
    // A volume that was switched off still exists, so it is removed here before the next round
    // builds its own.
    if (!destroy) rt_->world.destroy(volume);
    step(1);
    EXPECT_EQ(counter->TriggerExits, 1) << "a leaving object hears nothing of its own going";
  }
}

TEST_F(PhysicsTest, AColliderMovedOffABodyStaysWhereItWasLeft) {
  box("Ground", {0, -0.5f, 0}, {200, 1, 200});
  SceneObject* cart = rt_->world.create("Cart");
  cart->set_position({0, 50, 0});
  RigidBody* b = body(cart, 1, false);
  SceneObject* crate = box("Crate", {0, 50, 0}, {1, 1, 1});
  crate->set_parent(cart);
  step(2);
  crate->set_parent(nullptr, true);  // unloaded: the cart drives off without it
  b->set_velocity({20, 0, 0});
  step(50);
  EXPECT_GT(cart->position().x, 15);
  // The ray ends at y = 40, far above the ground, so it can hit only something left at the old
  // height. While the crate belonged to the cart's body, a hit would have named the cart.
  auto hit = physics_->ray_cast({0, 60, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, crate) << "the crate's collider stayed with the crate";
}

// A behaviour that hears a trigger and adds behaviours to its own object while it is called: the
// object's list of components grows (and moves) under the delivery, which goes on over what the
// object had when it began; the new ones hear the stays from the next step on.
TEST_F(PhysicsTest, BehavioursAddedWhileATriggerIsDeliveredHearTheNextStep) {
  struct Grower : Behaviour {
    std::vector<Counter*> added;
    int enters = 0;
    void trigger_enter(SceneObject&) override {
      ++enters;
      for (int i = 0; i < 16; ++i) added.push_back(object()->add<Counter>());
    }
  };
  box("Volume", {0, 0, 0}, {4, 4, 4}, true);
  SceneObject* mover = rt_->world.create("Mover");
  body(mover, 1, false)->kinematic = true;
  SceneObject* sensor = box("Sensor", {0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
  sensor->set_parent(mover);
  auto* grower = sensor->add<Grower>();
  auto* before = sensor->add<Counter>();  // after the grower in the object's list
  step(1);                                // their first frames, then the step in which the sensor meets the volume
  ASSERT_EQ(grower->enters, 1);
  ASSERT_EQ(grower->added.size(), 16u);
  EXPECT_EQ(before->TriggerEnters, 1) << "the one it had before the list grew";
  for (Counter* c : grower->added) EXPECT_EQ(c->TriggerEnters + c->TriggerStays, 0);
  step(3);
  for (Counter* c : grower->added) {
    EXPECT_EQ(c->TriggerEnters, 0);
    EXPECT_EQ(c->TriggerStays, 3) << "from the step after their first frame on";
  }
  EXPECT_EQ(grower->enters, 1);
}

}  // namespace
