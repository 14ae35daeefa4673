// The rails: the route from piece to piece by current world positions (a moved piece changes it),
// the buffer stop at the end of the line, coupled sets, tyre spin tied to speed by the radius, the
// spin limit as a speed cap, the locked tyre's finite skid, and the curve shapes themselves.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/physics.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rails.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

class RailsTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
  }
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) rt_->frame(Clock::kFixedStep);
  }
  TrackPiece* piece(const std::string& name, Vec3 at, float yaw_degrees, const std::string& kind, float length,
                    float radius = 50, float angle = 0, float rise = 0) {
    SceneObject* o = rt_->world.create_unborn(name);
    o->set_position(at);
    o->set_rotation(glm::angleAxis(glm::radians(yaw_degrees), Vec3(0, 1, 0)));
    auto* t = o->add<TrackPiece>();
    t->kind = kind;
    t->length = length;
    t->radius = radius;
    t->angle = angle;
    t->rise = rise;
    t->rebuild();
    rt_->world.bring_to_life({o});
    return t;
  }
  // A set of `n` cars of `mass` each, 5 m apart, the first at `front`; the first is a tyre.
  std::vector<SceneObject*> train(Vec3 front, int n, float mass, float radius = 0.5f) {
    SceneObject* root = rt_->world.create("Set");
    root->add<RailSet>();
    std::vector<SceneObject*> cars;
    for (int i = 0; i < n; ++i) {
      SceneObject* car = rt_->world.create("Car" + std::to_string(i), root);
      car->set_position(front - Vec3(0, 0, 5.0f * i));
      auto* b = car->add<RigidBody>();
      b->mass = mass;
      b->max_angular_velocity = 50;
      auto* v = car->add<RailVehicle>();
      if (i == 0) v->radius = radius;
      cars.push_back(car);
    }
    return cars;
  }
  static RigidBody& body(SceneObject* o) { return *o->get<RigidBody>(); }
  static RailVehicle& rail(SceneObject* o) { return *o->get<RailVehicle>(); }
};

TEST_F(RailsTest, CurveShapes) {
  TrackPiece* arc = piece("Arc", {0, 0, 0}, 0, "arc", 0, 100, 90);
  EXPECT_NEAR(arc->arc_length(), 100 * 3.14159265f / 2, 0.05f);
  TrackPoint end = arc->world_at(arc->arc_length());
  EXPECT_NEAR(end.position.x, 100, 0.01f);
  EXPECT_NEAR(end.position.z, 100, 0.01f);
  EXPECT_NEAR(end.tangent.x, 1, 1e-3f);
  TrackPiece* left = piece("Left", {0, 0, 0}, 0, "arc", 0, 100, -90);
  EXPECT_NEAR(left->world_at(left->arc_length()).position.x, -100, 0.01f);
  TrackPiece* slope = piece("Slope", {0, 0, 0}, 90, "slope", 100, 50, 0, 5);
  TrackPoint top = slope->world_at(slope->arc_length());
  EXPECT_NEAR(top.position.x, 100, 0.01f);  // turned a quarter: its +z is world +x
  EXPECT_NEAR(top.position.y, 5, 0.01f);
  EXPECT_NEAR(top.tangent.y, 0, 0.02f);  // level at both ends
  EXPECT_GT(slope->world_at(slope->arc_length() / 2).tangent.y, 0.05f);
}

TEST_F(RailsTest, RouteFollowsThePieceWhoseStartLiesAtTheEndNow) {
  TrackPiece* a = piece("A", {0, 0, 0}, 0, "straight", 50);
  TrackPiece* b = piece("B", {0, 0, 50}, 0, "straight", 50);
  TrackPiece* branch = piece("Branch", {30, 0, 0}, 0, "arc", 0, 100, 20);  // lies elsewhere
  std::vector<TrackPiece*> all{a, b, branch};
  auto next = next_piece(*a, true, all);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->piece, b);
  EXPECT_TRUE(next->from_start);
  // Throwing the points: the branch is moved to the end of A, the straight away.
  b->object()->set_position({0, 0, 500});
  branch->object()->set_position({0, 0, 50});
  next = next_piece(*a, true, all);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->piece, branch);
  // Nothing before A's start: the end of the line.
  EXPECT_FALSE(next_piece(*a, false, all));
  // A piece laid the other way round joins by its end.
  TrackPiece* reversed = piece("Reversed", {0, 0, -40}, 0, "straight", 40);
  all.push_back(reversed);
  next = next_piece(*a, false, all);
  ASSERT_TRUE(next);
  EXPECT_EQ(next->piece, reversed);
  EXPECT_FALSE(next->from_start);
}

TEST_F(RailsTest, CoupledSetCrossesPiecesAndStopsAtTheBuffer) {
  piece("A", {0, 0, 0}, 0, "straight", 30);
  TrackPiece* curve = piece("Curve", {0, 0, 30}, 0, "arc", 0, 40, 90);
  auto cars = train({0, 1, 20}, 3, 100);
  step();
  for (auto* c : cars) body(c).set_velocity({0, 0, 10});
  step(100);  // 2 s at 10 m/s: 20 m on A's last 10 m, then the curve (62.8 m long)
  EXPECT_EQ(rail(cars[0]).piece.lock().get(), curve);
  // Every car stays on the curve, its height above the rail kept, facing along it.
  for (auto* c : cars) {
    float d = 0;
    curve->closest(c->position() - Vec3(0, 1, 0), &d);
    EXPECT_LT(d, 0.01f) << c->name;
    EXPECT_NEAR(c->position().y, 1, 1e-3f);
  }
  EXPECT_NEAR(glm::dot(cars[1]->forward(), curve->world_at(rail(cars[1]).s).tangent), 1,
              1e-3f);  // not the spinning tyre
  EXPECT_NEAR(body(cars[2]).speed(), 10, 1e-3f) << "the set moves as one";
  step(400);
  // The lead car stands at the end of the line, the others at their distances behind it.
  EXPECT_NEAR(rail(cars[0]).s, curve->arc_length(), 1e-3f);
  EXPECT_NEAR(rail(cars[1]).s, curve->arc_length() - 5, 1e-2f);
  EXPECT_FLOAT_EQ(body(cars[0]).speed(), 0);
}

// The points are thrown while a train is under way, by moving the branch's parent: the train
// takes the branch, and a piece moved under a train carries the train with it at the next step.
TEST_F(RailsTest, ATrainFollowsPiecesMovedWhileItRuns) {
  piece("A", {0, 0, 0}, 0, "straight", 50);
  TrackPiece* b = piece("B", {0, 0, 50}, 0, "straight", 50);
  SceneObject* points = rt_->world.create("Points");
  points->set_position({300, 0, 0});
  TrackPiece* branch = piece("Branch", {0, 0, 0}, 0, "arc", 0, 100, 20);
  branch->object()->set_parent(points, false);
  auto cars = train({0, 1, 20}, 1, 100);
  step();
  body(cars[0]).set_velocity({0, 0, 10});
  step(50);  // 1 s on A: every piece's place has been read since
  ASSERT_NEAR(cars[0]->position().z, 30, 0.05f);
  b->object()->set_position({0, 0, 500});
  points->set_position({0, 0, 50});
  step(300);
  ASSERT_EQ(rail(cars[0]).piece.lock().get(), branch);
  float d = 0;
  branch->closest(cars[0]->position() - Vec3(0, 1, 0), &d);
  EXPECT_LT(d, 0.01f);
  EXPECT_GT(cars[0]->position().x, 1) << "it went round the curve";
  // Moving the points again carries the train standing on the branch.
  const Vec3 before = cars[0]->position();
  points->set_rotation(glm::angleAxis(glm::radians(-10.0f), Vec3(0, 1, 0)));
  step();
  branch->closest(cars[0]->position() - Vec3(0, 1, 0), &d);
  EXPECT_LT(d, 0.01f);
  EXPECT_GT(glm::distance(cars[0]->position(), before), 1);
}

TEST_F(RailsTest, TorqueOverRadiusDrivesTheWholeMassUpToTheSpinLimit) {
  piece("Long", {0, 0, 0}, 0, "straight", 2000);
  auto cars = train({0, 0.5f, 20}, 2, 1000, 0.5f);  // 2000 kg, tyre radius 0.5
  step();
  body(cars[0]).add_relative_torque({1000, 0, 0});  // 2000 N
  step();
  EXPECT_NEAR(body(cars[0]).speed(), 1 * 0.02f, 1e-5f);
  EXPECT_NEAR(rail(cars[0]).spin, body(cars[0]).speed() / 0.5f, 1e-5f);
  EXPECT_NEAR(body(cars[0]).angular_velocity().x, rail(cars[0]).spin, 1e-5f);
  for (int i = 0; i < 3000; ++i) {
    body(cars[0]).add_relative_torque({20000, 0, 0});
    step();
    ASSERT_LE(body(cars[0]).speed(), 50 * 0.5f + 1e-4f);
  }
  EXPECT_NEAR(body(cars[0]).speed(), 50 * 0.5f, 1e-4f) << "spin limit x radius caps the speed";
}

TEST_F(RailsTest, LockedTyreSkidsAtAFiniteRate) {
  piece("Long", {0, 0, 0}, 0, "straight", 2000);
  auto cars = train({0, 0.5f, 20}, 2, 1000);
  step();
  for (auto* c : cars) body(c).set_velocity({0, 0, 10});
  rail(cars[0]).skid_friction = 0.25f;
  body(cars[0]).max_angular_velocity = 0;
  step();
  const float rate = 0.25f * 9.81f;
  EXPECT_NEAR(body(cars[0]).speed(), 10 - rate * 0.02f, 1e-4f);
  EXPECT_FLOAT_EQ(rail(cars[0]).spin, 0);
  const float start = rail(cars[0]).s;
  for (int i = 0; i < 1000 && body(cars[0]).speed() > 0; ++i) step();
  EXPECT_FLOAT_EQ(body(cars[0]).speed(), 0);
  EXPECT_NEAR(rail(cars[0]).s - start, 100 / (2 * rate), 0.3f) << "v^2 / 2a";
  // Drive torque does not turn a locked tyre.
  body(cars[0]).add_relative_torque({20000, 0, 0});
  step();
  EXPECT_FLOAT_EQ(body(cars[0]).speed(), 0);
}

TEST_F(RailsTest, GravityPullsAlongASlopeAndDragHoldsIt) {
  TrackPiece* slope = piece("Slope", {0, 0, 0}, 0, "slope", 100, 50, 0, 10);
  float d = 0;
  const float s = slope->closest({0, 5, 60}, &d);
  auto cars = train(slope->world_at(s).position + Vec3(0, 1, 0), 1, 1000);
  step(50);
  EXPECT_LT(body(cars[0]).velocity().z, -0.5f) << "rolls back down";
  body(cars[0]).drag = 50;
  step(50);
  EXPECT_LT(body(cars[0]).speed(), 0.1f);
}

TEST_F(RailsTest, VehicleFarFromAnyTrackStaysPut) {
  piece("A", {0, 0, 0}, 0, "straight", 30);
  auto cars = train({50, 0, 10}, 1, 10);
  step();
  body(cars[0]).set_velocity({0, 0, 5});
  step(10);
  EXPECT_FALSE(rail(cars[0]).bound);
  EXPECT_FLOAT_EQ(cars[0]->position().z, 10);
}

}  // namespace
