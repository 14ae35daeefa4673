// Changes to bodies and colliders while the game runs: each must leave physics doing what a world
// built from scratch would do (checked by what then falls, rests, triggers and is hit by rays, and
// against a run in which the whole world is rebuilt right after the change), and must leave the
// contacts, trigger pairs and rail runs of untouched objects exactly as they were.
#include <functional>
#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/track_piece.hpp"
#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

// Runs small physics scenes in a blank world, changes a body, collider, layer or rail vehicle
// between steps, and checks what follows. The table-driven test sends each case through setup,
// settling steps, the change and 100 more steps, twice, and compares the final positions of the
// two runs. The other two tests leave something running undisturbed, a resting crate and sensor or
// a moving train, and demand that changes do not disturb it. All of them build on the same
// helpers, which look objects up by name because every restart replaces the world and leaves
// earlier object pointers stale.
class ProxiesTest : public testing_support::SceneTest {
 public:
  void SetUp() override {
    SceneTest::SetUp();
    ASSERT_TRUE(load("Blank"));
    physics_ = rt_->module<Physics>();
    ASSERT_NE(physics_, nullptr);
  }
  // A fresh game, for a second run of the same case.
  void restart() {
    // The order matters: the old game goes first, and SetUp then fetches physics_ again, since the
    // pointer from the previous game must not be used. Object pointers held by a caller are just
    // as stale after this.
    TearDown();
    SetUp();
  }
  void step(int n = 1) {
    // Each frame is handed exactly one fixed step of 0.02 s, so counts convert directly to time:
    // 50 steps are 1 s.
    for (int i = 0; i < n; ++i) rt_->frame(Clock::kFixedStep);
  }
  SceneObject* box(const std::string& name, Vec3 at, Vec3 size = Vec3(1.0f), bool trigger = false,
                   SceneObject* parent = nullptr) {
    SceneObject* o = rt_->world.create(name, parent);
    // Positions are world positions even when a parent is given, so a child of a cart at height
    // 0.5 is itself placed at 0.5, not at 0.
    o->set_position(at);
    auto* c = o->add<BoxCollider>();
    c->size = size;
    c->trigger = trigger;
    return o;
  }
  RigidBody* body(SceneObject* o, bool gravity = true) {
    auto* b = o->add<RigidBody>();
    b->use_gravity = gravity;
    return b;
  }
  World& world() { return rt_->world; }
  // Finds switched-off objects too, which the cases rely on to switch them back on, and gives null
  // once an object is destroyed.
  SceneObject* named(const std::string& name) { return rt_->world.find_any(name); }
  // The object must exist, as the result of the lookup is used unchecked.
  float y(const std::string& name) { return named(name)->position().y; }
  // The name of what a ray straight down at (x, z) hits first, and where.
  std::string ray_down(float x, float z = 0, float* hit_y = nullptr) {
    // The ray runs from height 20 down to -80. For a collider that belongs to a body the hit names
    // the body's object, otherwise the collider's own, so the checks can tell which of them owns a
    // shape.
    auto hit = physics_->ray_cast({x, 20, z}, {0, -1, 0}, 100);
    // A miss gives -1000, far below anything the ray can reach, so it cannot pass for a real
    // height.
    if (hit_y) *hit_y = hit ? hit->point.y : -1000;
    return hit ? hit->object->name : "";
  }
  // The box is 1 high and centred at -0.5, so its top lies at height 0 and a unit box rests on it
  // with its centre at 0.5.
  SceneObject* ground() { return box("Ground", {0, -0.5f, 0}, {20, 1, 20}); }

  Physics* physics_ = nullptr;
};

struct ChangeCase {
  const char* name;
  int settle;  // steps before the change; 150 lets resting bodies fall asleep
  // The three run in this order with steps between them, and share nothing but the world, so each
  // finds its objects by name.
  std::function<void(ProxiesTest&)> setup, change, check;
};

const ChangeCase kChanges[] = {
    {"a body added to scenery falls", 5,
     [](ProxiesTest& t) {
       t.ground();
       t.box("Crate", {0, 3, 0});
     },
     [](ProxiesTest& t) { t.body(t.named("Crate")); },
     [](ProxiesTest& t) {
       // The fall of 2.5 m takes about 0.7 s, or 36 steps, which leaves most of the 100 steps for
       // coming to rest.
       EXPECT_NEAR(t.y("Crate"), 0.5f, 0.05f);
       EXPECT_EQ(t.ray_down(0), "Crate");
     }},
    {"a body removed from under another lets it fall", 150,
     [](ProxiesTest& s) {
       s.ground();
       s.body(s.box("Bottom", {0, 0.5f, 0}));
       s.body(s.box("Top", {0, 1.5f, 0}));
     },
     [](ProxiesTest& t) { t.world().destroy(t.named("Bottom")); },
     [](ProxiesTest& t) {
       EXPECT_EQ(t.named("Bottom"), nullptr);
       // Top has had 150 steps to fall asleep, and a sleeping body is not moved by Bullet, so it
       // comes down from 1.5 only if losing its support wakes it.
       EXPECT_NEAR(t.y("Top"), 0.5f, 0.05f);
     }},
    {"a body's subtree switched off drops what rests on it", 150,
     [](ProxiesTest& s) {
       s.ground();
       SceneObject* cart = s.world().create("Cart");
       cart->set_position({0, 0.5f, 0});
       s.body(cart);
       // The two boxes cover x from -1.1 to -0.1 and from 0.1 to 1.1. Top, 1 wide, bridges the
       // gap, and a ray at 0.9 passes beside Top and meets the right box alone.
       s.box("Left", {-0.6f, 0.5f, 0}, Vec3(1.0f), false, cart);
       s.box("Right", {0.6f, 0.5f, 0}, Vec3(1.0f), false, cart);
       s.body(s.box("Top", {0, 1.5f, 0}));
     },
     [](ProxiesTest& t) { t.named("Cart")->set_active(false); },
     [](ProxiesTest& t) {
       EXPECT_NEAR(t.y("Top"), 0.5f, 0.05f);
       EXPECT_EQ(t.ray_down(0.9f), "Ground");
     }},
    {"a body's subtree switched back on catches what falls", 5,
     [](ProxiesTest& s) {
       s.ground();
       SceneObject* cart = s.world().create("Cart");
       cart->set_position({0, 0.5f, 0});
       s.body(cart);
       s.box("Left", {-0.6f, 0.5f, 0}, Vec3(1.0f), false, cart);
       s.box("Right", {0.6f, 0.5f, 0}, Vec3(1.0f), false, cart);
       // Switched off before the first step, so the cart's body and boxes first have to take part
       // in the simulation when the change comes.
       cart->set_active(false);
       s.body(s.box("Top", {0, 4, 0}));
     },
     [](ProxiesTest& t) { t.named("Cart")->set_active(true); },
     [](ProxiesTest& t) {
       EXPECT_NEAR(t.y("Top"), 1.5f, 0.05f);
       EXPECT_EQ(t.ray_down(0.9f), "Cart");
     }},
    {"scenery switched back on catches what falls", 5,
     [](ProxiesTest& s) {
       s.ground();
       SceneObject* shelf = s.world().create("Shelf");
       s.box("Board", {0, 2, 0}, {4, 1, 4}, false, shelf);
       shelf->set_active(false);
       s.body(s.box("Top", {0, 6, 0}));
     },
     [](ProxiesTest& t) { t.named("Shelf")->set_active(true); },
     [](ProxiesTest& t) {
       // The board's top is at 2.5, so a unit box on it has its centre at 3.0. The ray at 1.5
       // clears the box but still meets the 4 wide board.
       EXPECT_NEAR(t.y("Top"), 3.0f, 0.05f);
       EXPECT_EQ(t.ray_down(1.5f), "Board");
     }},
    {"a body moved to a layer that does not meet the ground falls through", 5,
     [](ProxiesTest& s) {
       s.ground();
       // This alone changes nothing, since both objects are still on layer 0. The pair stops
       // colliding only when one of them moves to layer 8.
       s.physics_->set_layer_collision(0, 8, false);
       s.body(s.box("Crate", {0, 0.5f, 0}));
     },
     [](ProxiesTest& t) { t.named("Crate")->layer = 8; }, [](ProxiesTest& t) { EXPECT_LT(t.y("Crate"), -3); }},
    {"the ground moved to a layer that does not meet a body lets it through", 150,
     [](ProxiesTest& s) {
       s.ground();
       s.physics_->set_layer_collision(0, 8, false);
       s.body(s.box("Crate", {0, 0.5f, 0}));
     },
     [](ProxiesTest& t) { t.named("Ground")->layer = 8; },
     [](ProxiesTest& t) {
       EXPECT_LT(t.y("Crate"), -3);
       EXPECT_EQ(t.ray_down(5), "Ground") << "scenery on layer 8 is still hit by rays";
     }},
    {"the layer matrix changed under a resting pair", 150,
     [](ProxiesTest& s) {
       s.ground();
       s.named("Ground")->layer = 3;
       s.body(s.box("Crate", {0, 0.5f, 0}))->object()->layer = 4;
     },
     [](ProxiesTest& t) { t.physics_->set_layer_collision(3, 4, false); },
     [](ProxiesTest& t) { EXPECT_LT(t.y("Crate"), -3); }},
    {"a body flying on through its own remaking keeps its speed and spin", 5,
     [](ProxiesTest& s) {
       RigidBody* b = s.body(s.box("Flyer", {-8, 5, 0}), false);
       // With no gravity and no spin damping the motion stays constant, so any loss in the
       // remaking shows up in the result.
       b->angular_drag = 0;
       b->set_velocity({5, 0, 0});
       b->set_angular_velocity({0, 2, 0});
     },
     [](ProxiesTest& t) { t.named("Flyer")->layer = 6; },
     [](ProxiesTest& t) {
       // The time is 5 steps before the change and 100 after it, so x ends at -8 + 10.5 = 2.5.
       // Losing even one step of travel would put it 0.1 off, a hundred times the tolerance.
       EXPECT_NEAR(t.named("Flyer")->position().x, -8 + 5 * 105 * 0.02f, 1e-3f);
       EXPECT_NEAR(t.named("Flyer")->get<RigidBody>()->angular_velocity().y, 2, 1e-4f);
     }},
    {"a kinematic body let go falls", 5,
     [](ProxiesTest& s) {
       s.ground();
       s.body(s.box("Held", {0, 3, 0}))->kinematic = true;
     },
     [](ProxiesTest& t) { t.named("Held")->get<RigidBody>()->kinematic = false; },
     [](ProxiesTest& t) { EXPECT_NEAR(t.y("Held"), 0.5f, 0.05f); }},
    {"a falling body made kinematic stops where it is", 5,
     [](ProxiesTest& s) {
       s.ground();
       s.body(s.box("Caught", {0, 8, 0}));
     },
     [](ProxiesTest& t) { t.named("Caught")->get<RigidBody>()->kinematic = true; },
     [](ProxiesTest& t) {
       // Five steps of falling cover about 0.06 m, so it should hang near 7.94. Had it kept
       // falling, it would be on the ground by now.
       EXPECT_GT(t.y("Caught"), 7.5f);
       EXPECT_LT(t.y("Caught"), 8);
     }},
    {"a collider moved under another body goes with it", 5,
     [](ProxiesTest& s) {
       s.ground();
       SceneObject* floater = s.world().create("Floater");
       floater->set_position({5, 10, 0});
       s.body(floater, false);
       s.box("Plank", {5, 10, 0}, Vec3(1.0f), false, floater);
       s.body(s.box("Faller", {-5, 3, 0}));
     },
     [](ProxiesTest& t) {
       SceneObject* plank = t.named("Plank");
       plank->set_parent(t.named("Faller"), false);
       // One unit above the faller's centre puts the plank directly on top of its box. With the
       // faller at rest at 0.5, the plank's centre is at 1.5 and its top at 2.
       plank->set_local_position({0, 1, 0});
     },
     [](ProxiesTest& t) {
       float top = 0;
       EXPECT_EQ(t.ray_down(-5, 0, &top), "Faller");
       EXPECT_NEAR(top, 2, 0.05f) << "the plank stands on the faller's box";
       EXPECT_EQ(t.ray_down(5), "Ground") << "nothing is left where the plank was";
       EXPECT_FLOAT_EQ(t.y("Floater"), 10);
     }},
    {"a RigidBody added above colliders and a sensor takes them along", 5,
     [](ProxiesTest& s) {
       s.ground();
       SceneObject* rack = s.world().create("Rack");
       rack->set_position({0, 3, 0});
       s.box("A", {-0.6f, 3, 0}, Vec3(1.0f), false, rack);
       s.box("B", {0.6f, 3, 0}, Vec3(1.0f), false, rack);
       s.box("Sensor", {0, 3, 0}, Vec3(0.2f), true, rack)->add<Counter>();
       // The zone spans heights 0 to 1, well below the sensor at 3, so there is no overlap until
       // the rack falls. The sensor then comes to rest at 0.5, inside it, giving one enter and no
       // exit.
       s.box("Zone", {0, 0.5f, 0}, {4, 1, 4}, true);
     },
     [](ProxiesTest& t) { t.body(t.named("Rack")); },
     [](ProxiesTest& t) {
       EXPECT_NEAR(t.y("A"), 0.5f, 0.05f);
       EXPECT_NEAR(t.y("B"), 0.5f, 0.05f);
       EXPECT_EQ(t.ray_down(0.9f), "Rack");
       const auto* sensor = t.named("Sensor")->get<Counter>();
       EXPECT_EQ(sensor->TriggerEnters, 1) << "the sensor rode down into the zone";
       EXPECT_EQ(sensor->TriggerExits, 0);
     }},
    {"a RigidBody added between a held body and its collider drops the collider alone", 5,
     [](ProxiesTest& s) {
       s.ground();
       SceneObject* holder = s.world().create("Holder");
       holder->set_position({0, 6, 0});
       s.body(holder)->kinematic = true;
       SceneObject* mid = s.world().create("Mid", holder);
       mid->set_position({0, 3, 0});
       s.box("Brick", {0, 3, 0}, Vec3(1.0f), false, mid);
     },
     [](ProxiesTest& t) { t.body(t.named("Mid")); },
     [](ProxiesTest& t) {
       EXPECT_NEAR(t.y("Brick"), 0.5f, 0.05f);
       EXPECT_FLOAT_EQ(t.y("Holder"), 6);
       EXPECT_EQ(t.ray_down(0), "Mid");
     }},
};

TEST_F(ProxiesTest, ChangesWhileRunningActAsAWorldBuiltAfresh) {
  for (const ChangeCase& c : kChanges) {
    SCOPED_TRACE(c.name);
    // The same case twice: the change as it comes, then with the whole world rebuilt after it.
    std::vector<std::pair<std::string, Vec3>> poses[2];
    for (int run = 0; run < 2; ++run) {
      restart();
      c.setup(*this);
      step(c.settle);
      c.change(*this);
      // Called after the change and before any step, so both runs reach the same state by
      // different routes.
      if (run == 1) physics_->scene_loaded();
      step(100);
      c.check(*this);
      // Both runs create their objects in the same order, so the lists can be compared entry by
      // entry; the names confirm that the entries match.
      for (SceneObject* o : rt_->world.objects()) poses[run].emplace_back(o->name, o->position());
    }
    // Stops here on a difference in length, because the loop below indexes both lists by the first
    // one's size.
    ASSERT_EQ(poses[0].size(), poses[1].size());
    for (std::size_t i = 0; i < poses[0].size(); ++i) {
      EXPECT_EQ(poses[0][i].first, poses[1][i].first);
      EXPECT_LT(glm::length(poses[0][i].second - poses[1][i].second), 0.05f) << poses[0][i].first;
    }
  }
}

// A crate resting on the ground and a sensor resting in a zone, while other objects come, go and
// change far away: their pairs neither end nor start again, and Bullet keeps the crate's contact
// points from step to step (it warm-starts its solver from them).
TEST_F(ProxiesTest, UntouchedPairsCarryOnThroughChangesElsewhere) {
  ground();
  SceneObject* crate = box("Crate", {0, 0.5f, 0});
  body(crate);
  auto* crate_counter = crate->add<Counter>();
  SceneObject* zone = box("Zone", {-6, 1, -6}, {3, 2, 3}, true);
  auto* zone_counter = zone->add<Counter>();
  SceneObject* holder = rt_->world.create("Holder");
  holder->set_position({-6, 1, -6});
  // Kinematic, so the sensor stays in the middle of the zone and nothing but a disturbed pair
  // could end the overlap.
  body(holder)->kinematic = true;
  box("Sensor", {-6, 1, -6}, Vec3(0.5f), true, holder);
  SceneObject* far = box("Far", {8, 0.5f, 8});
  body(far);
  SceneObject* yard = rt_->world.create("Yard");
  box("Stack", {-8, 0.5f, 8}, Vec3(1.0f), false, yard);
  body(box("OnStack", {-8, 1.5f, 8}, Vec3(1.0f), false, yard));
  SceneObject* loose = box("Loose", {8, 0.5f, -8});
  step(30);
  ASSERT_EQ(crate_counter->ContactEnters, 1);
  ASSERT_EQ(zone_counter->TriggerEnters, 1);
  // How much the age of the crate's contact grows in a step with no change anywhere.
  const int before_quiet = physics_->contact_age(*crate, *named("Ground"));
  step();
  const int per_step = physics_->contact_age(*crate, *named("Ground")) - before_quiet;
  ASSERT_GT(per_step, 0);

  // The order is part of the test, since later changes build on earlier ones: New is destroyed
  // after being added, the yard comes back after going off, and the matrix entry concerns the
  // layer Far has just been given.
  const std::pair<const char*, std::function<void()>> elsewhere[] = {
      {"a body added",
       [&] {
         body(box("New", {8, 5, 0}));
       }},
      {"a body destroyed", [&] { rt_->world.destroy(named("New")); }},
      {"a subtree switched off", [&] { yard->set_active(false); }},
      {"a subtree switched back on", [&] { yard->set_active(true); }},
      {"a body's layer changed", [&] { far->layer = 5; }},
      {"the matrix changed for another layer", [&] { physics_->set_layer_collision(5, 6, false); }},
      {"a body made kinematic", [&] { far->get<RigidBody>()->kinematic = true; }},
      {"a collider moved under a body", [&] { loose->set_parent(far, true); }},
      {"a RigidBody added above colliders", [&] { body(yard); }},
  };
  for (const auto& [what, change] : elsewhere) {
    SCOPED_TRACE(what);
    // Read again in each round because the age keeps growing. If it stands at 30 and grows by 1 a
    // step, it must be 31 after the change; a contact made anew would have started counting again.
    const int age = physics_->contact_age(*crate, *named("Ground"));
    ASSERT_GE(age, 0);
    change();
    step();
    EXPECT_EQ(physics_->contact_age(*crate, *named("Ground")), age + per_step) << "Bullet kept the crate's contact";
    EXPECT_EQ(crate_counter->ContactEnters, 1);
    EXPECT_EQ(crate_counter->ContactExits, 0);
    EXPECT_EQ(zone_counter->TriggerEnters, 1);
    EXPECT_EQ(zone_counter->TriggerExits, 0);
  }
  EXPECT_NEAR(crate->position().y, 0.5f, 0.01f);
}

// A train under way whose own Bullet object is rebuilt, or whose rail groups are recomputed
// because track and vehicles come and go elsewhere, runs exactly as one left alone.
TEST_F(ProxiesTest, RailVehiclesKeepTheirRunWhenRebuiltOrRegrouped) {
  // A change may take steps of its own; it returns how many, and the run takes that many fewer.
  using Change = std::function<int(SceneObject * train)>;
  auto run = [&](const Change& change) {
    restart();
    // Created unborn so that the length is set before the piece comes to life.
    SceneObject* piece = rt_->world.create_unborn("Long");
    piece->add<TrackPiece>()->length = 500;
    rt_->world.bring_to_life({piece});
    SceneObject* train = rt_->world.create("Set");
    train->add<RailSet>();
    for (int i = 0; i < 2; ++i) {
      SceneObject* car = rt_->world.create("Car" + std::to_string(i), train);
      car->set_position({0, 1, 40 - 5.0f * i});
      car->add<RigidBody>()->mass = 1000;
      car->add<RailVehicle>();
      box("Sensor" + std::to_string(i), car->position(), Vec3(0.5f), true, car);
    }
    // The vehicles get one step on the track before they are given their speed.
    step();
    for (SceneObject* car : train->children()) car->get<RigidBody>()->set_velocity({0, 0, 8});
    step(20);
    // The change runs first, as part of working out the argument. Every run thus has 20 + 50 = 70
    // steps under way, whether or not the change used some of them.
    step(50 - change(train));
    std::vector<float> places;
    for (SceneObject* car : train->children()) {
      // Each car adds two values, its place along the rail and then its speed, so alone[0] is the
      // first car's place.
      places.push_back(car->get<RailVehicle>()->s);
      places.push_back(car->get<RigidBody>()->speed());
    }
    return places;
  };
  const auto alone = run([](SceneObject*) { return 0; });
  // Shows that the reference train really moved: 8 m/s for 1.4 s is 11.2 m, from 40 to 51.2.
  // Otherwise two trains standing still would compare as equal.
  ASSERT_NEAR(alone[0], 40 + 8 * 70 * 0.02f, 0.2f);
  const std::pair<const char*, Change> changes[] = {
      {"a car's layer changed",
       [](SceneObject* train) {
         train->children()[0]->layer = 2;
         return 0;
       }},
      {"a car's sensor switched off and on",
       [&](SceneObject* train) {
         SceneObject* sensor = train->children()[1]->child("Sensor1");
         sensor->set_active(false);
         // The sensor stays off for a whole step, so the car is stepped without it before it
         // returns; the 1 returned accounts for that step.
         step();
         sensor->set_active(true);
         return 1;
       }},
      {"the whole train switched off and on within a frame",
       [](SceneObject* train) {
         train->set_active(false);
         // No step passes between the two switches, so the train must keep its place and speed
         // through them.
         train->set_active(true);
         return 0;
       }},
      {"a track piece added elsewhere",
       [&](SceneObject*) {
         SceneObject* other = rt_->world.create_unborn("Siding");
         other->set_position({50, 0, 0});
         other->add<TrackPiece>()->length = 30;
         rt_->world.bring_to_life({other});
         return 0;
       }},
      {"another rail vehicle added, then switched off",
       [&](SceneObject*) {
         SceneObject* car = rt_->world.create("Other");
         // On the same long piece but some 250 m ahead, so it joins the rails without the train
         // ever reaching it.
         car->set_position({0, 1, 300});
         car->add<RailVehicle>();
         step();
         car->set_active(false);
         return 1;
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    // Compared exactly, with no tolerance: a rebuild or regrouping must not alter even the
    // rounding of places and speeds.
    EXPECT_EQ(run(change), alone);
  }
}

}  // namespace
