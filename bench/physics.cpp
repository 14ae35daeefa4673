// The cost of one test-track frame (the fixed step with rails, Bullet, contacts and triggers, and
// every behaviour) beside a Bullet world stepping the same objects by hand the way the module
// does, in the same run, and the ratio of the two: what our layer costs on top of Bullet. Then a yard of 300 crates
// left alone, with bodies coming, going and switching off and on every frame, and with the whole
// world made anew every frame: what a change costs.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/state/level.hpp"
#include "game/driving/drag.hpp"
#include "game/frontend/menu.hpp"
#include "game/game.hpp"

namespace {

std::unique_ptr<engine::Runtime> testtrack() {
  engine::RuntimeOptions options;
  options.data_dir = "/tmp/stopline-bench";
  auto rt = std::make_unique<engine::Runtime>(options);
  engine::add_standard_modules(*rt);
  Menu::Trainnumber = 5;
  if (auto err = rt->load_now("Testtrack")) std::fprintf(stderr, "%s\n", err->text().c_str());
  rt->frame(engine::Clock::kFixedStep);
  controls().set_lever(DriverControls::kTravel);
  for (int i = 0; i < 300; ++i) rt->frame(engine::Clock::kFixedStep);  // under way
  return rt;
}

void BM_TesttrackFrame(benchmark::State& state) {
  auto rt = testtrack();
  for (auto _ : state) rt->frame(engine::Clock::kFixedStep);  // one fixed step per frame
}
BENCHMARK(BM_TesttrackFrame);

// A Bullet world of our own doing by hand what the module does for the same objects each step:
// every body a kinematic body, every pair through the module's own filter, every object's pose
// written before the step, and a contact test per trigger after it. What is left between this and
// the frame above is our layer: the rails, poses read from the scene objects, contact and trigger
// diffing and delivery, the behaviours and the rest of the frame. The moving objects shuttle 0.3 m
// a step (the train's top speed) over 30 m and back, so they stay among the scenery.
void BM_BulletBaselineStep(benchmark::State& state) {
  auto rt = testtrack();
  engine::Physics* physics = rt->module<engine::Physics>();
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  struct Filter : btOverlapFilterCallback {
    engine::Physics* physics = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      return physics->may_touch(*static_cast<btCollisionObject*>(a->m_clientObject),
                                *static_cast<btCollisionObject*>(b->m_clientObject));
    }
  } filter;
  filter.physics = physics;
  world.getPairCache()->setOverlapFilterCallback(&filter);

  struct Copy {
    std::unique_ptr<btCollisionObject> object;
    btTransform start;
    bool moves = false;
  };
  std::vector<Copy> copies;
  std::vector<btCollisionObject*> triggers;
  physics->visit_collision_objects([&](const engine::Physics::BulletObject& o) {
    Copy c;
    btCollisionShape* shape = const_cast<btCollisionShape*>(o.object.getCollisionShape());
    if (o.body) {
      btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
      auto rb = std::make_unique<btRigidBody>(info);
      rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      c.object = std::move(rb);
    } else {
      c.object = std::make_unique<btCollisionObject>();
      c.object->setCollisionShape(shape);
      c.object->setCollisionFlags(o.object.getCollisionFlags());
    }
    c.object->setUserPointer(o.object.getUserPointer());  // what the filter reads
    c.object->setWorldTransform(o.object.getWorldTransform());
    c.object->setActivationState(DISABLE_DEACTIVATION);
    c.start = o.object.getWorldTransform();
    c.moves = o.moves;
    if (o.body)
      world.addRigidBody(static_cast<btRigidBody*>(c.object.get()), 1, -1);
    else
      world.addCollisionObject(c.object.get(), 1, -1);
    if (o.trigger) triggers.push_back(c.object.get());
    copies.push_back(std::move(c));
  });

  struct Overlaps : btCollisionWorld::ContactResultCallback {
    engine::Physics* physics = nullptr;
    const btCollisionObject* self = nullptr;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
    bool needsCollision(btBroadphaseProxy* other) const override {
      return physics->may_touch(*self, *static_cast<btCollisionObject*>(other->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() >= 0) return 0;
      const bool self_first = w0->getCollisionObject() == self;
      hits.emplace_back(self_first ? w1->getCollisionObject() : w0->getCollisionObject(), self_first ? i1 : i0);
      return 0;
    }
  };
  std::size_t found = 0;
  long step = 0;
  for (auto _ : state) {
    const long phase = step++ % 200;
    const float along = 0.3f * static_cast<float>(phase < 100 ? phase : 200 - phase);
    for (Copy& c : copies) {
      btTransform t = c.start;
      if (c.moves) t.getOrigin() += btVector3(0, 0, along);
      c.object->setWorldTransform(t);
    }
    world.stepSimulation(engine::Clock::kFixedStep, 0, engine::Clock::kFixedStep);
    for (btCollisionObject* t : triggers) {
      Overlaps test;
      test.physics = physics;
      test.self = t;
      world.contactTest(t, test);
      found += test.hits.size();
    }
  }
  benchmark::DoNotOptimize(found);
  for (Copy& c : copies) world.removeCollisionObject(c.object.get());
  state.counters["objects"] = static_cast<double>(copies.size());
  state.counters["triggers"] = static_cast<double>(triggers.size());
}
BENCHMARK(BM_BulletBaselineStep);

engine::SceneObject* crate(engine::World& world, const engine::Vec3& at) {
  engine::SceneObject* o = world.create("Crate");
  o->set_position(at);
  o->add<engine::BoxCollider>();
  o->add<engine::RigidBody>();
  return o;
}

struct Yard {
  std::unique_ptr<engine::Runtime> rt;
  std::vector<engine::SceneObject*> crates;
};

// 300 crates in rows 1.5 m apart, resting (and soon asleep) on the ground.
Yard yard() {
  engine::RuntimeOptions options;
  options.data_dir = "/tmp/stopline-bench";
  Yard y{std::make_unique<engine::Runtime>(options), {}};
  engine::add_standard_modules(*y.rt);
  if (auto err = y.rt->load_now("Blank")) std::fprintf(stderr, "%s\n", err->text().c_str());
  engine::SceneObject* ground = y.rt->world.create("Ground");
  ground->set_position({0, -0.5f, 0});
  ground->add<engine::BoxCollider>()->size = {100, 1, 100};
  for (int i = 0; i < 300; ++i)
    y.crates.push_back(crate(y.rt->world, {(i % 20 - 10) * 1.5f, 0.5f, (i / 20 - 7) * 1.5f}));
  for (int i = 0; i < 150; ++i) y.rt->frame(engine::Clock::kFixedStep);
  return y;
}

void BM_YardSteadyFrame(benchmark::State& state) {
  Yard y = yard();
  for (auto _ : state) y.rt->frame(engine::Clock::kFixedStep);
  state.counters["objects"] = static_cast<double>(y.rt->module<engine::Physics>()->collision_object_count());
}
BENCHMARK(BM_YardSteadyFrame);

// Each frame one crate is added (dropped beside the rows), the one added before is destroyed,
// one crate of the rows is switched off and the one switched off before is switched back on.
void BM_YardChangingFrame(benchmark::State& state) {
  Yard y = yard();
  engine::SceneObject* added = nullptr;
  std::size_t off = 0;
  for (auto _ : state) {
    y.crates[off]->set_active(true);
    off = (off + 7) % y.crates.size();
    y.crates[off]->set_active(false);
    if (added) y.rt->world.destroy(added);
    added = crate(y.rt->world, {0, 3, -20});
    y.rt->frame(engine::Clock::kFixedStep);
  }
}
BENCHMARK(BM_YardChangingFrame);

// The same yard with every Bullet object made anew each frame, as any change once did.
void BM_YardRemadeWholeFrame(benchmark::State& state) {
  Yard y = yard();
  engine::Physics* physics = y.rt->module<engine::Physics>();
  for (auto _ : state) {
    physics->scene_loaded();
    y.rt->frame(engine::Clock::kFixedStep);
  }
}
BENCHMARK(BM_YardRemadeWholeFrame);

// Keeps the time per iteration of each benchmark to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> per_iteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.iterations > 0) per_iteration[r.benchmark_name()] = r.GetAdjustedCPUTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  register_game();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto frame = reporter.per_iteration.find("BM_TesttrackFrame");
  auto base = reporter.per_iteration.find("BM_BulletBaselineStep");
  if (frame != reporter.per_iteration.end() && base != reporter.per_iteration.end() && base->second > 0) {
    // Adjusted times are in each benchmark's own unit, nanoseconds here.
    std::printf("\n%-34s %10s\n", "one fixed step", "time");
    std::printf("%-34s %7.2f us\n", "test-track frame (ours)", frame->second / 1000);
    std::printf("%-34s %7.2f us\n", "Bullet by hand, same work", base->second / 1000);
    std::printf("%-34s %10.2f\n\n", "ratio", frame->second / base->second);
  }
  auto steady = reporter.per_iteration.find("BM_YardSteadyFrame");
  if (steady != reporter.per_iteration.end() && steady->second > 0) {
    for (const char* name : {"BM_YardChangingFrame", "BM_YardRemadeWholeFrame"})
      if (auto it = reporter.per_iteration.find(name); it != reporter.per_iteration.end())
        std::printf("%s / steady yard frame: %.2f\n", name, it->second / steady->second);
  }
  return 0;
}
