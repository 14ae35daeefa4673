// Motion that does not depend on the frame rate: forces act per second of game time whether they
// are added every frame, once, or from the physics step; what is shown (place and rotation, of free
// bodies and rail vehicles) is blended between the last two steps, and a move by hand is shown at
// once.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

// Pushes its object's body with `Force` newtons: every frame, once, or every physics step.
struct Pusher : Behaviour {
  enum class When { every_frame, once, every_step } when = When::every_frame;
  Vec3 Force{0.0f};
  bool done = false;
  RigidBody* body() { return object()->get<RigidBody>(); }
  void frame() override {
    if (when == When::every_frame || (when == When::once && !done)) body()->add_force(Force);
    done = true;
  }
  void physics_step() override {
    if (when == When::every_step) body()->add_force(Force);
  }
};

// Counts the physics steps, so that a frame meant to hold exactly one is seen to.
struct StepCounter : Behaviour {
  int steps = 0;
  void physics_step() override { ++steps; }
};

class MotionTest : public testing_support::SceneTest {
 protected:
  RigidBody* puck(const std::string& name, Vec3 at = {0, 50, 0}) {
    SceneObject* o = rt_->world.create(name);
    o->set_position(at);
    o->add<BoxCollider>();
    auto* b = o->add<RigidBody>();
    b->mass = 2;
    b->use_gravity = false;
    return b;
  }
  void run_for(double game_seconds, float dt) {
    const double until = rt_->clock.game_time() + game_seconds;
    while (rt_->clock.game_time() + 1e-9 < until) rt_->frame(dt);
  }
  // The angle between two rotations, in radians; exact for small angles too, where acos is not.
  static double angle_between(const Quat& a, const Quat& b) {
    const glm::dquat d = glm::conjugate(glm::dquat(a)) * glm::dquat(b);
    return 2 * std::atan2(glm::length(glm::dvec3(d.x, d.y, d.z)), std::fabs(d.w));
  }
  // For each leftover fraction: one frame that completes exactly one step and leaves that fraction
  // of the next, after which every object must be shown turned that fraction of the way from its
  // rotation before the step to its rotation after it (and by at least `least_turn` in the step,
  // so that neither end can pass for the blend).
  void expect_rotation_blended(const std::vector<SceneObject*>& objects, double least_turn) {
    auto* counter = rt_->world.create("Steps")->add<StepCounter>();
    for (float fraction : {0.25f, 0.5f, 0.75f}) {
      SCOPED_TRACE(testing::Message() << "a fraction of " << fraction << " past the step");
      std::vector<Quat> before;
      for (SceneObject* o : objects) before.push_back(o->rotation());
      const int steps = counter->steps;
      rt_->frame((1 - rt_->clock.physics_fraction() + fraction) * Clock::kFixedStep);
      ASSERT_EQ(counter->steps, steps + 1);
      ASSERT_NEAR(rt_->clock.physics_fraction(), fraction, 1e-4f);
      for (std::size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(objects[i]->name);
        const Quat after = objects[i]->rotation(), shown = objects[i]->shown_rotation();
        const double turn = angle_between(before[i], after);
        ASSERT_GT(turn, least_turn);
        EXPECT_NEAR(angle_between(before[i], shown), fraction * turn, 0.01 * turn) << "from the rotation before";
        EXPECT_NEAR(angle_between(shown, after), (1 - fraction) * turn, 0.01 * turn) << "to the rotation after";
      }
    }
  }
};

TEST_F(MotionTest, AForceGivesTheSameSpeedPerSecondAtEveryFrameRate) {
  struct Case {
    Pusher::When when;
    const char* what;
  } cases[] = {{Pusher::When::every_frame, "added every frame"}, {Pusher::When::every_step, "added every step"}};
  for (const Case& c : cases) {
    for (float fps : {30.0f, 60.0f, 120.0f, 144.0f}) {
      SCOPED_TRACE(std::string(c.what) + " at " + std::to_string(fps) + " frames a second");
      RigidBody* b = puck("Puck");
      auto* p = b->object()->add<Pusher>();
      p->when = c.when;
      p->Force = {4, 0, 0};  // 2 m/s per second on 2 kg
      rt_->frame(1.0f / fps);
      const float v0 = b->velocity().x;
      run_for(3, 1.0f / fps);
      // Within one frame of push either way: the frame update's push acts in the steps after it.
      EXPECT_NEAR(b->velocity().x - v0, 6, 2 / fps + 0.041f);
      rt_->world.destroy(b->object());
      rt_->frame(1.0f / fps);
    }
  }
}

TEST_F(MotionTest, APushFromOneFrameIsNeitherLostNorMultiplied) {
  // At 144 frames a second most frames hold no step; the push waits for the next one.
  for (float fps : {30.0f, 144.0f}) {
    SCOPED_TRACE(std::to_string(fps) + " frames a second");
    RigidBody* b = puck("Kicked");
    auto* p = b->object()->add<Pusher>();
    p->when = Pusher::When::once;
    p->Force = {400, 0, 0};
    run_for(1, 1.0f / fps);
    // 400 N for one frame on 2 kg.
    EXPECT_NEAR(b->velocity().x, 400 / 2.0f / fps, 1e-3f);
    rt_->world.destroy(b->object());
    rt_->frame(1.0f / fps);
  }
}

TEST_F(MotionTest, NoPushBuildsUpWhileTimeStandsStill) {
  RigidBody* b = puck("Paused");
  auto* p = b->object()->add<Pusher>();
  p->Force = {4, 0, 0};
  rt_->frame(1.0f / 60);
  rt_->clock.set_time_scale(0);
  for (int i = 0; i < 600; ++i) rt_->frame(1.0f / 60);
  const float before = b->velocity().x;
  p->Force = Vec3(0.0f);
  rt_->clock.set_time_scale(1);
  run_for(1, 1.0f / 60);
  EXPECT_NEAR(b->velocity().x, before, 0.15f) << "ten paused seconds pushed nothing";
}

TEST_F(MotionTest, ShownPoseIsBlendedBetweenStepsAndAMoveByHandShowsAtOnce) {
  RigidBody* b = puck("Glider");
  b->set_velocity({10, 0, 0});
  SceneObject* o = b->object();
  SceneObject* child = rt_->world.create("Lamp", o);
  child->set_local_position({0, 1, 0});
  rt_->frame(0.02f);
  rt_->frame(0.02f);
  // Half a step past the last one: shown half way between the last two simulated places.
  rt_->frame(0.01f);
  const float simulated = o->position().x;
  EXPECT_NEAR(o->shown_position().x, simulated - 0.1f, 1e-4f);
  EXPECT_NEAR(child->shown_position().x, simulated - 0.1f, 1e-4f) << "children ride on the shown pose";
  EXPECT_NEAR(child->shown_position().y, 51, 1e-4f);
  EXPECT_NEAR(child->position().x, simulated, 1e-4f) << "behaviours read the simulated pose";

  o->set_position({-100, 50, 0});
  EXPECT_FLOAT_EQ(o->shown_position().x, -100);
  rt_->frame(0.01f);  // completes a step from the new place
  EXPECT_GT(o->shown_position().x, -100.0001f) << "never blended back towards the old place";
  EXPECT_LT(o->shown_position().x, -99.7f);

  b->interpolate = false;
  rt_->frame(0.01f);
  EXPECT_FLOAT_EQ(o->shown_position().x, o->position().x);
}

TEST_F(MotionTest, ShownRotationOfASpinningBodyIsBlendedBetweenSteps) {
  RigidBody* b = puck("Top");
  b->set_angular_velocity({0, 5, 0});  // 0.1 rad a step
  rt_->frame(0.02f);
  rt_->frame(0.02f);
  expect_rotation_blended({b->object()}, 0.09);
  EXPECT_LT(glm::length(b->object()->shown_position() - Vec3(0, 50, 0)), 1e-5f) << "it turns on the spot";
}

TEST_F(MotionTest, ShownRotationOfRailVehiclesIsBlendedBetweenSteps) {
  ASSERT_TRUE(load("Blank"));
  struct Piece {
    const char* name;
    Vec3 at;
    const char* kind;
    float length, radius, angle;
  };
  for (const Piece& p :
       {Piece{"Straight", {0, 0, 0}, "straight", 30, 0, 0}, Piece{"Curve", {0, 0, 30}, "arc", 0, 20, 90}}) {
    SceneObject* o = rt_->world.create_unborn(p.name);
    o->set_position(p.at);
    auto* t = o->add<TrackPiece>();
    t->kind = p.kind;
    t->length = p.length;
    t->radius = p.radius;
    t->angle = p.angle;
    t->rebuild();
    rt_->world.bring_to_life({o});
  }
  // A tyre, which spins about its axle as it rolls, and a car behind it, which turns only with the
  // curve.
  SceneObject* set = rt_->world.create("Set");
  set->add<RailSet>();
  std::vector<SceneObject*> cars;
  for (int i = 0; i < 2; ++i) {
    SceneObject* car = rt_->world.create(i == 0 ? "Tyre" : "Car", set);
    car->set_position({0, 1, 20 - 5.0f * i});
    auto* body = car->add<RigidBody>();
    body->mass = 100;
    body->max_angular_velocity = 50;
    auto* v = car->add<RailVehicle>();
    if (i == 0) v->radius = 0.5f;
    cars.push_back(car);
  }
  rt_->frame(Clock::kFixedStep);
  for (SceneObject* car : cars) car->get<RigidBody>()->set_velocity({0, 0, 10});
  for (int i = 0; i < 100; ++i) rt_->frame(Clock::kFixedStep);
  const auto piece = cars[1]->get<RailVehicle>()->piece.lock();
  ASSERT_TRUE(piece);
  ASSERT_EQ(piece->object()->name, "Curve");
  // 10 m/s on a 20 m radius: the car turns 0.01 rad a step; the tyre spins 0.4 rad as well.
  expect_rotation_blended(cars, 0.009);
}

}  // namespace
