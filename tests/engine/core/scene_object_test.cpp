// Transforms and the hierarchy: world and local positions, re-parenting that keeps the world
// place, look-at, turning about own axes.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;
using engine::Vec3;

class SceneObjectTest : public SceneTest {};

static void expect_near(const Vec3& a, const Vec3& b) { EXPECT_LT(glm::distance(a, b), 1e-4f) << a.x << "," << a.y << "," << a.z; }

TEST_F(SceneObjectTest, WorldTransformComposesParentRotationScaleAndPosition) {
  auto& w = rt_->world;
  engine::SceneObject* p = w.create("P");
  p->set_position({10, 0, 0});
  p->set_rotation(engine::Quat(glm::radians(Vec3(0, 90, 0))));
  p->set_local_scale({2, 2, 2});
  engine::SceneObject* c = w.create("C", p);
  c->set_local_position({0, 0, 1});
  expect_near(c->position(), {12, 0, 0});
  expect_near(c->forward(), {1, 0, 0});
  c->set_position({0, 0, 0});
  expect_near(c->local_position(), {0, 0, -5});
  expect_near(c->position(), {0, 0, 0});
}

TEST_F(SceneObjectTest, ReparentingKeepsTheWorldPlace) {
  auto& w = rt_->world;
  engine::SceneObject* a = w.create("A");
  a->set_position({1, 2, 3});
  a->set_rotation(engine::Quat(glm::radians(Vec3(0, 45, 0))));
  engine::SceneObject* b = w.create("B");
  b->set_position({-4, 0, 7});
  b->set_rotation(engine::Quat(glm::radians(Vec3(30, 0, 10))));
  b->set_parent(a);
  expect_near(b->position(), {-4, 0, 7});
  expect_near(b->forward(), engine::Quat(glm::radians(Vec3(30, 0, 10))) * Vec3(0, 0, 1));
  EXPECT_EQ(a->children().size(), 1u);
  b->set_parent(nullptr);
  expect_near(b->position(), {-4, 0, 7});
  EXPECT_TRUE(a->children().empty());
  b->set_parent(a, false);
  expect_near(b->position(), a->to_world_point(b->local_position()));
  a->set_parent(b);  // would make a loop: refused
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(SceneObjectTest, LookAtAndTurn) {
  engine::SceneObject* o = rt_->world.create("O");
  o->set_position({1, 0, 1});
  o->look_at({1, 0, 10});
  expect_near(o->forward(), {0, 0, 1});
  o->look_at({5, 0, 1});
  expect_near(o->forward(), {1, 0, 0});
  expect_near(o->up(), {0, 1, 0});
  o->look_at({1, 9, 1});  // straight up still gives a valid rotation
  expect_near(o->forward(), {0, 1, 0});
  o->set_rotation(engine::Quat(1, 0, 0, 0));
  o->turn({0, 90, 0});
  expect_near(o->forward(), {1, 0, 0});
  o->turn({-90, 0, 0});  // about its own x axis, which now points along -z
  expect_near(o->forward(), {0, 1, 0});
}

TEST_F(SceneObjectTest, FindByTagSeesActiveObjectsOnlyAndChildrenKeepTheirOrder) {
  auto& w = rt_->world;
  engine::SceneObject* p = w.create("P");
  for (const char* n : {"c1", "c2", "c3"}) w.create(n, p)->tag = "Kid";
  EXPECT_EQ(w.find_all_with_tag("Kid").size(), 3u);
  p->child("c2")->set_active(false);
  EXPECT_EQ(w.find_all_with_tag("Kid").size(), 2u);
  ASSERT_EQ(p->children().size(), 3u);
  EXPECT_EQ(p->children()[1]->name, "c2");
  p->set_active(false);
  EXPECT_EQ(w.find_with_tag("Kid"), nullptr);
}
