// Transforms and the hierarchy: world and local positions, re-parenting that keeps the world
// place, look-at, turning about own axes.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "tests/support/scene_fixture.hpp"

using engine::Vec3;
using testing_support::SceneTest;

// Small hierarchies are built in the fixture's running world, changed, and read back in world
// space. Most expected points are worked out by hand; the test of cached transforms compares with
// from_locals, which computes the same thing afresh from local values. That test has to read every
// object before the change, or there would be no cached value to go stale. The last test deals
// with the shown pose, a second pose for display that leaves the simulated one alone.
class SceneObjectTest : public SceneTest {};

// Compares by distance, so the tolerance of 1e-4 is for the whole vector and not for each axis.
// Only a is printed, so the value under test goes first.
static void expect_near(const Vec3& a, const Vec3& b) {
  EXPECT_LT(glm::distance(a, b), 1e-4f) << a.x << "," << a.y << "," << a.z;
}

TEST_F(SceneObjectTest, WorldTransformComposesParentRotationScaleAndPosition) {
  auto& w = rt_->world;
  engine::SceneObject* p = w.create("P");
  p->set_position({10, 0, 0});
  p->set_rotation(engine::Quat(glm::radians(Vec3(0, 90, 0))));
  p->set_local_scale({2, 2, 2});
  engine::SceneObject* c = w.create("C", p);
  c->set_local_position({0, 0, 1});
  // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees about y to (2, 0, 0) and
  // moved by 10 along x.
  expect_near(c->position(), {12, 0, 0});
  expect_near(c->forward(), {1, 0, 0});
  c->set_position({0, 0, 0});
  // The same steps backwards: the world origin is (-10, 0, 0) from the parent, (0, 0, -10) once
  // the turn is undone, and (0, 0, -5) after dividing by the scale.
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
  // Keeping the world place is the default, so the local values are worked out anew under A.
  b->set_parent(a);
  expect_near(b->position(), {-4, 0, 7});
  expect_near(b->forward(), engine::Quat(glm::radians(Vec3(30, 0, 10))) * Vec3(0, 0, 1));
  EXPECT_EQ(a->children().size(), 1u);
  b->set_parent(nullptr);
  expect_near(b->position(), {-4, 0, 7});
  EXPECT_TRUE(a->children().empty());
  // With false the local values stay as they are, here the (-4, 0, 7) that B had at the top, and
  // are now read relative to A.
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
  // Back to no rotation, so that the two turns below start from forward = +z.
  o->set_rotation(engine::Quat(1, 0, 0, 0));
  o->turn({0, 90, 0});
  // Forward now lies along the world's x axis. A turn about that axis would leave it unchanged, so
  // the next check can tell own axes from world axes.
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
  // Switching c2 off hides it from the search but leaves it in its place among the children.
  EXPECT_EQ(p->children()[1]->name, "c2");
  // c1 and c3 are still switched on themselves; an inactive parent is enough to hide them.
  p->set_active(false);
  EXPECT_EQ(w.find_with_tag("Kid"), nullptr);
}

namespace {
// What an object's world transform must be, worked out from the local transforms alone.
struct Expected {
  // The defaults are those of an object that changes nothing, so a plain Expected serves as the
  // parent of a top object.
  engine::Mat4 matrix{1.0f};
  engine::Quat rotation{1, 0, 0, 0};
  Vec3 scale{1.0f};
};
// Goes up to the top object by recursion and combines on the way back, using none of the world
// values under test. Rotation and scale are carried beside the matrix, because an uneven scale
// above a turned child shears the matrix and neither could be read back from it cleanly.
Expected from_locals(const engine::SceneObject& o) {
  Expected parent = o.parent() ? from_locals(*o.parent()) : Expected{};
  Expected e;
  // Read from right to left: a point is scaled, then turned, then moved, and only then put through
  // the parent.
  e.matrix = parent.matrix * glm::translate(engine::Mat4(1.0f), o.local_position()) *
             glm::mat4_cast(o.local_rotation()) * glm::scale(engine::Mat4(1.0f), o.local_scale());
  e.rotation = glm::normalize(parent.rotation * o.local_rotation());
  e.scale = parent.scale * o.local_scale();
  return e;
}
// Reads position, direction, scale and a transformed point, since each could go stale without the
// others. The reading also leaves the object's world values computed, which the test below relies
// on before it makes a change.
void expect_fresh(const engine::SceneObject& o) {
  SCOPED_TRACE(o.name);
  Expected e = from_locals(o);
  expect_near(o.position(), Vec3(e.matrix[3]));
  expect_near(o.forward(), e.rotation * Vec3(0, 0, 1));
  expect_near(o.lossy_scale(), e.scale);
  expect_near(o.to_world_point({1, 2, 3}), Vec3(e.matrix * glm::vec4(1, 2, 3, 1)));
}
}  // namespace

// Every case changes one thing in a hierarchy whose cached transforms have all been read just
// before; every object must then read as its local transforms say.
TEST_F(SceneObjectTest, CachedWorldTransformsFollowEveryChangeAboveThem) {
  using engine::SceneObject;
  struct Case {
    const char* what;
    // A plain function pointer, so the lambdas may capture nothing and get the objects passed in.
    // D is not among them: it is the one that must follow without being touched.
    void (*change)(SceneObject* g, SceneObject* p, SceneObject* c, SceneObject* other);
    bool keeps_world;  // the grandchild stays where it was in the world
  };
  const Case cases[] = {
      {"grandparent moved",
       [](SceneObject* g, SceneObject*, SceneObject*, SceneObject*) {
         g->set_position({5, -1, 2});
       },
       false},
      {"grandparent turned",
       [](SceneObject* g, SceneObject*, SceneObject*, SceneObject*) {
         g->turn({0, 30, 10});
       },
       false},
      {"grandparent looks elsewhere",
       [](SceneObject* g, SceneObject*, SceneObject*, SceneObject*) {
         g->look_at({-9, 4, 0});
       },
       false},
      {"grandparent scaled",
       [](SceneObject* g, SceneObject*, SceneObject*, SceneObject*) {
         // Uneven on purpose: P is turned below it, so the expected scale is the product of the
         // local scales and not something measured from the matrix.
         g->set_local_scale({2, 3, 0.5f});
       },
       false},
      {"parent moved locally",
       [](SceneObject*, SceneObject* p, SceneObject*, SceneObject*) {
         p->set_local_position({0, 7, 0});
       },
       false},
      {"parent scaled",
       [](SceneObject*, SceneObject* p, SceneObject*, SceneObject*) {
         p->set_local_scale({0.5f, 0.5f, 0.5f});
       },
       false},
      {"parent to the top, keeping its world pose",
       [](SceneObject*, SceneObject* p, SceneObject*, SceneObject*) { p->set_parent(nullptr, true); }, true},
      {"parent to the top, keeping its local pose",
       [](SceneObject*, SceneObject* p, SceneObject*, SceneObject*) { p->set_parent(nullptr, false); }, false},
      {"parent under another, keeping its world pose",
       [](SceneObject*, SceneObject* p, SceneObject*, SceneObject* other) { p->set_parent(other, true); }, true},
      {"parent under another, keeping its local pose",
       [](SceneObject*, SceneObject* p, SceneObject*, SceneObject* other) { p->set_parent(other, false); }, false},
      {"parent under another that moved unread",
       [](SceneObject*, SceneObject* p, SceneObject*, SceneObject* other) {
         // Other was read before this move and not since, so P must not take over its outdated
         // world values on joining it.
         other->set_position({0, 0, 40});
         p->set_parent(other, false);
       },
       false},
      {"child under the grandparent, then the grandparent moved",
       [](SceneObject* g, SceneObject*, SceneObject* c, SceneObject*) {
         // C leaves P first, so the move of G has to reach C and D by the new link.
         c->set_parent(g, false);
         g->set_position({1, 1, 1});
       },
       false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    auto& w = rt_->world;
    SceneObject* g = w.create("G");
    g->set_position({10, 0, 0});
    g->set_rotation(engine::Quat(glm::radians(Vec3(0, 90, 0))));
    SceneObject* p = w.create("P", g);
    p->set_local_position({0, 0, 3});
    p->set_local_rotation(engine::Quat(glm::radians(Vec3(20, 0, 0))));
    p->set_local_scale({2, 2, 2});
    SceneObject* c = w.create("C", p);
    c->set_local_position({1, 0, 0});
    SceneObject* d = w.create("D", c);
    d->set_local_position({0, 1, 1});
    d->set_local_rotation(engine::Quat(glm::radians(Vec3(0, 0, 45))));
    SceneObject* other = w.create("Other");
    other->set_position({-3, 2, 1});
    // G and Other are turned but not scaled, so P can keep its world pose exactly when it leaves
    // the one or joins the other.
    other->set_rotation(engine::Quat(glm::radians(Vec3(0, -60, 0))));
    for (SceneObject* o : {g, p, c, d, other}) expect_fresh(*o);
    // D is the lowest object, so every change in the list has to pass through at least one link to
    // reach it.
    const Vec3 d_before = d->position();
    k.change(g, p, c, other);
    for (SceneObject* o : {g, p, c, d, other}) expect_fresh(*o);
    if (k.keeps_world)
      expect_near(d->position(), d_before);
    else
      EXPECT_GT(glm::distance(d->position(), d_before), 0.1f) << "the change was meant to move D";
    for (SceneObject* o : {g, other}) w.destroy(o);
    w.end_of_frame();
  }
}

// Physics sets the shown pose of bodies once a frame; what rides on them is shown where they are
// shown, and a move by hand ends a blend for the whole subtree.
TEST_F(SceneObjectTest, ShownPoseOfAChildFollowsItsParentsShownPose) {
  auto& w = rt_->world;
  engine::SceneObject* body = w.create("Body");
  body->set_position({0, 0, 10});
  engine::SceneObject* lamp = w.create("Lamp", body);
  lamp->set_local_position({0, 1, 0});
  engine::SceneObject* bulb = w.create("Bulb", lamp);
  bulb->set_local_position({0, 0, 1});
  expect_near(bulb->shown_position(), {0, 1, 11});

  const engine::Quat quarter(glm::radians(Vec3(0, 90, 0)));
  body->set_shown_pose({0, 0, 9}, quarter);
  // The quarter turn carries the bulb's (0, 0, 1) to (1, 0, 0); the lamp's (0, 1, 0) lies on the
  // axis and stays, which gives (1, 1, 9).
  expect_near(bulb->shown_position(), {1, 1, 9});
  expect_near(bulb->shown_forward(), {1, 0, 0});
  expect_near(bulb->position(), {0, 1, 11});    // the simulated pose is untouched
  body->set_shown_pose({0, 0, 9.5f}, quarter);  // the next frame's blend
  expect_near(bulb->shown_position(), {1, 1, 9.5f});
  expect_near(Vec3(bulb->shown_world_matrix()[3]), {1, 1, 9.5f});

  body->set_local_scale({2, 2, 2});  // a blend keeps the object's scale
  // Both offsets double: 2 up for the lamp and 2 along x for the bulb. Setting the scale does not
  // end the blend, as setting the position does below.
  expect_near(bulb->shown_position(), {2, 2, 9.5f});
  body->set_local_scale({1, 1, 1});

  // A pose of its own wins over the parent's, and stays when the parent's blend changes.
  lamp->set_shown_pose({5, 5, 5}, engine::Quat(1, 0, 0, 0));
  body->set_shown_pose({0, 0, 8}, engine::Quat(1, 0, 0, 0));
  expect_near(lamp->shown_position(), {5, 5, 5});
  // The bulb has no shown pose of its own and follows the nearest one above it, the lamp's: (5, 5,
  // 5) plus (0, 0, 1).
  expect_near(bulb->shown_position(), {5, 5, 6});

  // The body was last shown at z = 8; a pose kept here would make a moved object appear in its old
  // place.
  body->set_position({0, 0, 20});  // by hand: the body shows where it is at once
  EXPECT_FALSE(body->has_shown_pose());
  expect_near(body->shown_position(), {0, 0, 20});
  expect_near(bulb->shown_position(), {5, 5, 6});  // the lamp keeps its own blend
  lamp->clear_shown_pose();
  // Without its own pose the lamp follows the body again: 20 + 1 along z and 1 up. The shown
  // quarter turn never entered the body's real rotation, so no turn is left in the result.
  expect_near(bulb->shown_position(), {0, 1, 21});

  // Re-parenting ends the blend too.
  lamp->set_shown_pose({5, 5, 5}, engine::Quat(1, 0, 0, 0));
  engine::SceneObject* stand = w.create("Stand");
  stand->set_position({-4, 0, 0});
  // The lamp keeps its local (0, 1, 0) under the stand, which puts the bulb at (-4, 1, 1).
  lamp->set_parent(stand, false);
  EXPECT_FALSE(lamp->has_shown_pose());
  expect_near(bulb->shown_position(), {-4, 1, 1});
  // The new parent's shown pose reaches the bulb through the lamp, so the link to the stand counts
  // for display as well.
  stand->set_shown_pose({-4, 0, 3}, engine::Quat(1, 0, 0, 0));
  expect_near(bulb->shown_position(), {-4, 1, 4});
}
