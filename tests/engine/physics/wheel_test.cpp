// Wheels on a free body: a four-wheeled car settles on its springs at the height they give, level,
// and stays; held by its brakes on a slope it does not creep; drive moves it with the wheels'
// rpm matching the ground speed, brakes stop it, steering turns it to the side of its sign; a
// wheel in the air touches nothing and spins as its torque and inertia say; the same drive at
// 30, 60 and 144 frames a second ends in the same place; and a scene file can build one.
#include <fstream>

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

#include "engine/core/scene_file.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/wheel.hpp"
#include "engine/screen/input.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

constexpr float kMass = 1000, kRadius = 0.3f, kTravel = 0.2f, kSpring = 35000, kTarget = 0.5f, kMountY = -0.3f;
constexpr float kGravity = 9.81f;

struct Car {
  SceneObject* body = nullptr;
  RigidBody* rb = nullptr;
  Wheel* wheels[4] = {};  // front right, front left, back right, back left
};

// Drives its car from the named axes in every physics step, as a car's controls would.
class AxisDriver : public Behaviour {
 public:
  Car car;
  float torque = 400, steer = 20;
  void physics_step() override {
    const Input* in = Input::current();
    for (int i = 0; i < 2; ++i) {
      car.wheels[i]->motor_torque = torque * in->axis("Vertical");
      car.wheels[i]->steer_angle = steer * in->axis("Horizontal");
    }
  }
};

class WheelTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
  }
  void step_seconds(float s, int fps = 50) {
    const int n = static_cast<int>(s * static_cast<float>(fps) + 0.5f);
    for (int i = 0; i < n; ++i) rt_->frame(1.0f / static_cast<float>(fps));
  }
  // A wide flat box whose top passes through the origin, turned by `tilt`.
  SceneObject* ground(const Quat& tilt = Quat(1, 0, 0, 0)) {
    SceneObject* g = rt_->world.create("Ground");
    g->set_rotation(tilt);
    g->set_position(tilt * Vec3(0, -0.5f, 0));
    g->add<BoxCollider>()->size = Vec3(400, 1, 400);
    return g;
  }
  Car car(const Vec3& at, const Quat& rotation = Quat(1, 0, 0, 0)) {
    Car c;
    c.body = rt_->world.create("Car");
    c.body->set_position(at);
    c.body->set_rotation(rotation);
    c.body->add<BoxCollider>()->size = Vec3(1.8f, 0.5f, 4);
    c.rb = c.body->add<RigidBody>();
    c.rb->mass = kMass;
    const Vec2 places[4] = {{0.8f, 1.3f}, {-0.8f, 1.3f}, {0.8f, -1.3f}, {-0.8f, -1.3f}};
    for (int i = 0; i < 4; ++i) {
      SceneObject* w = rt_->world.create("Wheel" + std::to_string(i), c.body);
      w->set_local_position(Vec3(places[i].x, kMountY, places[i].y));
      Wheel* wheel = w->add<Wheel>();
      wheel->radius = kRadius;
      wheel->suspension_travel = kTravel;
      wheel->spring = kSpring;
      wheel->damper = 4500;
      wheel->spring_target = kTarget;
      wheel->mass = 20;
      c.wheels[i] = wheel;
    }
    return c;
  }
  static float rpm_for(float speed) { return speed / (glm::two_pi<float>() * kRadius) * 60; }
  static float angle_between(const Quat& a, const Quat& b) {
    return glm::degrees(glm::angle(glm::normalize(glm::inverse(a) * b)));
  }
};

TEST_F(WheelTest, ACarDroppedOnTheGroundSettlesLevelAtItsSpringsRestHeightAndStays) {
  ground();
  Car c = car(Vec3(0, 1.5f, 0));
  step_seconds(0.1f);
  for (Wheel* w : c.wheels) EXPECT_FALSE(w->grounded()) << "still falling";
  step_seconds(3);
  // Each spring carries a quarter of the weight beyond its relaxed point.
  const float compression = kTarget * kTravel + kMass * kGravity / (4 * kSpring);
  const float rest_height = kRadius + kTravel - compression - kMountY;
  EXPECT_NEAR(c.body->position().y, rest_height, 0.001f);
  EXPECT_LT(angle_between(c.body->rotation(), Quat(1, 0, 0, 0)), 0.05f) << "level";
  for (Wheel* w : c.wheels) {
    EXPECT_TRUE(w->grounded());
    EXPECT_NEAR(w->contact_point().y, 0, 1e-4f);
    EXPECT_NEAR(w->contact_normal().y, 1, 1e-5f);
  }
  const Vec3 settled = c.body->position();
  const Quat turned = c.body->rotation();
  step_seconds(10);
  EXPECT_LT(glm::distance(c.body->position(), settled), 0.0005f) << "no drift over 10 s";
  EXPECT_LT(angle_between(c.body->rotation(), turned), 0.01f);
  EXPECT_LT(c.rb->speed(), 1e-3f);
}

TEST_F(WheelTest, ACarOnALooseCrateStandsOnItAndPressesItDown) {
  ground();
  SceneObject* crate = rt_->world.create("Crate");
  crate->set_position(Vec3(0, 0.25f, 0));
  crate->add<BoxCollider>()->size = Vec3(6, 0.5f, 6);
  RigidBody* crate_body = crate->add<RigidBody>();
  crate_body->mass = 300;
  Car c = car(Vec3(0, 1.5f, 0));
  step_seconds(5);
  const float compression = kTarget * kTravel + kMass * kGravity / (4 * kSpring);
  EXPECT_NEAR(c.body->position().y, 0.5f + kRadius + kTravel - compression - kMountY, 0.001f);
  EXPECT_NEAR(crate->position().y, 0.25f, 0.001f) << "pressed onto the ground, not flung off it";
  EXPECT_LT(crate_body->speed(), 1e-3f);
  EXPECT_LT(c.rb->speed(), 1e-3f);
}

TEST_F(WheelTest, BrakedOnASlopeItHoldsStillAndUnbrakedItRollsDown) {
  struct Case {
    const char* what;
    Vec3 axis;  // the slope turns about it
    bool braked;
    float least, most;  // how far it may go in 10 s once settled
  } cases[] = {
      {"nose up, braked", {1, 0, 0}, true, 0, 0.001f},
      {"side on, braked", {0, 0, 1}, true, 0, 0.001f},
      // Rolling freely it runs down at nearly g sin 15 degrees: 127 m in 10 s.
      {"nose up, free", {1, 0, 0}, false, 110, 130},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    ASSERT_TRUE(load("Blank"));
    const Quat tilt = glm::angleAxis(glm::radians(15.0f), k.axis);
    ground(tilt);
    Car c = car(tilt * Vec3(0, 0.8f, 0), tilt);
    for (Wheel* w : c.wheels) w->brake_torque = 3000;
    step_seconds(3);
    for (Wheel* w : c.wheels) {
      ASSERT_TRUE(w->grounded());
      w->brake_torque = k.braked ? 3000 : 0;
    }
    const Vec3 settled = c.body->position();
    step_seconds(10);
    const float moved = glm::distance(c.body->position(), settled);
    EXPECT_GE(moved, k.least);
    EXPECT_LE(moved, k.most);
  }
}

TEST_F(WheelTest, TorqueDrivesItWithRpmMatchingGroundSpeedAndBrakesStopIt) {
  ground();
  Car c = car(Vec3(0, 0.8f, 0));
  step_seconds(2);
  c.wheels[0]->motor_torque = c.wheels[1]->motor_torque = 400;
  step_seconds(3);
  const float speed = c.rb->velocity().z;
  EXPECT_GT(speed, 3.0f);
  EXPECT_GT(c.body->position().z, 4.0f);
  EXPECT_NEAR(c.body->position().x, 0, 0.01f) << "straight ahead";
  for (Wheel* w : c.wheels) EXPECT_NEAR(w->rpm(), rpm_for(speed), rpm_for(speed) * 0.01f) << "driven and rolling alike";

  c.wheels[0]->motor_torque = c.wheels[1]->motor_torque = 0;
  for (Wheel* w : c.wheels) w->brake_torque = 3000;
  const float braking_from = c.body->position().z;
  step_seconds(3);
  EXPECT_LT(c.rb->speed(), 0.01f);
  for (Wheel* w : c.wheels) EXPECT_EQ(w->rpm(), 0.0f) << "held by its brake";
  // From about 6 m/s, stopping at no more than the grip allows (1 g) and no less than half of it.
  const float stopped_in = c.body->position().z - braking_from;
  EXPECT_GT(stopped_in, speed * speed / (2 * kGravity) * 0.95f);
  EXPECT_LT(stopped_in, speed * speed / kGravity);
  const Vec3 stopped = c.body->position();
  step_seconds(3);
  EXPECT_LT(glm::distance(c.body->position(), stopped), 0.001f);

  // Backwards the rpm turns negative.
  for (Wheel* w : c.wheels) w->brake_torque = 0;
  c.wheels[2]->motor_torque = c.wheels[3]->motor_torque = -300;
  step_seconds(2);
  EXPECT_LT(c.rb->velocity().z, -1.0f);
  EXPECT_NEAR(c.wheels[0]->rpm(), rpm_for(c.rb->velocity().z), std::abs(rpm_for(c.rb->velocity().z)) * 0.01f);
}

TEST_F(WheelTest, SteeringTurnsItToTheSideOfTheSteerSign) {
  for (float steer : {20.0f, -20.0f}) {
    SCOPED_TRACE(steer);
    ASSERT_TRUE(load("Blank"));
    ground();
    Car c = car(Vec3(0, 0.8f, 0));
    step_seconds(2);
    for (int i = 0; i < 2; ++i) {
      c.wheels[i]->motor_torque = 300;
      c.wheels[i]->steer_angle = steer;
    }
    step_seconds(3);
    const Vec3 heading = c.body->forward();
    EXPECT_GT(heading.x * steer, 0.2f * std::abs(steer)) << "heading " << heading.x << ", " << heading.z;
    EXPECT_GT(c.body->position().x * steer, 0) << "and has gone that way";
    EXPECT_LT(angle_between(Quat(glm::vec3(0, std::atan2(heading.x, heading.z), 0)), c.body->rotation()), 3.0f)
        << "turning, not rolling over";
  }
}

TEST_F(WheelTest, AWheelInTheAirTouchesNothingAndSpinsAsItsTorqueSays) {
  ground();
  Car c = car(Vec3(0, 20, 0));
  c.rb->use_gravity = false;  // held up where no ray reaches the ground
  Wheel& w = *c.wheels[0];
  w.motor_torque = 50;
  step_seconds(1);
  const float inertia = 0.5f * w.mass * kRadius * kRadius;
  EXPECT_FALSE(w.grounded());
  EXPECT_NEAR(w.spin(), 50 / inertia * 1, 1e-2f);
  EXPECT_GT(w.rpm(), 0);
  EXPECT_LT(c.rb->speed(), 1e-6f) << "a wheel in the air pushes nothing";
  // The brake takes the spin away at its own rate and then holds it at 0.
  w.motor_torque = 0;
  w.brake_torque = 10;
  step_seconds(0.5f);
  EXPECT_NEAR(w.spin(), (50 - 10 * 0.5f) / inertia, 1e-2f);
  w.brake_torque = 1000;
  step_seconds(0.2f);
  EXPECT_EQ(w.spin(), 0.0f);
}

TEST_F(WheelTest, TheSameDriveEndsInTheSamePlaceAt30_60And144FramesASecond) {
  Vec3 ends[3];
  const int rates[3] = {30, 60, 144};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(load("Blank"));
    ground();
    Car c = car(Vec3(0, 0.8f, 0));
    auto driver = std::make_shared<AxisDriver>();
    driver->car = c;
    c.body->add_component(driver);
    step_seconds(1, rates[i]);
    input_->feed_key("up", true);
    input_->feed_key("right", true);
    step_seconds(2, rates[i]);
    input_->feed_key("right", false);
    step_seconds(2, rates[i]);
    input_->feed_key("up", false);
    step_seconds(1, rates[i]);
    ends[i] = c.body->position();
  }
  EXPECT_GT(glm::length(ends[0]), 10.0f) << "it went somewhere";
  EXPECT_GT(ends[0].x, 5.0f) << "and turned right on the way";
  // What is left is the keys being read once a frame: 5 cm in 30 m.
  EXPECT_LT(glm::distance(ends[0], ends[1]), 0.1f)
      << ends[0].x << " " << ends[0].z << " / " << ends[1].x << " " << ends[1].z;
  EXPECT_LT(glm::distance(ends[1], ends[2]), 0.1f)
      << ends[1].x << " " << ends[1].z << " / " << ends[2].x << " " << ends[2].z;
}

TEST_F(WheelTest, ASceneFileBuildsWheelsWithTheirFields) {
  const std::filesystem::path file = data_->path() / "Wheels.json";
  std::ofstream(file) << R"({"objects": [
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"class": "BoxCollider", "size": [50, 1, 50]}]},
    {"name": "Cart", "position": [0, 1, 0], "components": [
       {"class": "BoxCollider", "size": [1, 0.4, 2]}, {"class": "RigidBody", "mass": 200}],
     "children": [
       {"name": "W0", "position": [0.5, -0.2, 0.8], "components": [{"class": "Wheel", "radius": 0.25,
         "mass": 5, "suspension_travel": 0.15, "spring": 12000, "damper": 1500, "spring_target": 0.3,
         "forward_stiffness": 0.9, "side_stiffness": 0.8, "motor_torque": 0, "brake_torque": 0, "steer_angle": 0}]},
       {"name": "W1", "position": [-0.5, -0.2, 0.8], "components": [{"class": "Wheel", "radius": 0.25}]},
       {"name": "W2", "position": [0.5, -0.2, -0.8], "components": [{"class": "Wheel", "radius": 0.25}]},
       {"name": "W3", "position": [-0.5, -0.2, -0.8], "components": [{"class": "Wheel", "radius": 0.25}]}]}]})";
  BuildResult r = build_scene_file(rt_->world, file);
  ASSERT_TRUE(r.ok()) << r.error->text();
  rt_->world.bring_to_life(r.made);
  const Wheel* w0 = obj("W0")->get<Wheel>();
  ASSERT_TRUE(w0);
  EXPECT_EQ(w0->spring_target, 0.3f);
  EXPECT_EQ(w0->side_stiffness, 0.8f);
  step_seconds(2);
  for (const char* name : {"W0", "W1", "W2", "W3"}) EXPECT_TRUE(obj(name)->get<Wheel>()->grounded()) << name;
  EXPECT_GT(obj("Cart")->position().y, 0.2f + 0.25f) << "held up on its wheels";
}

}  // namespace
