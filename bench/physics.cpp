// The cost of one test-track frame (the fixed step with rails, Bullet, contacts and triggers, and
// every behaviour) beside a bare Bullet world stepping the same collision objects, in the same
// run, and the ratio of the two: what our layer costs on top of Bullet. Then a yard of 300 crates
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
  Drag::Isbrake = false;
  Drag::diffvalue = 0.2f;
  for (int i = 0; i < 300; ++i) rt->frame(engine::Clock::kFixedStep);  // under way
  return rt;
}

void BM_TesttrackFrame(benchmark::State& state) {
  auto rt = testtrack();
  for (auto _ : state) rt->frame(engine::Clock::kFixedStep);  // one fixed step per frame
}
BENCHMARK(BM_TesttrackFrame);

// The same shapes and poses in a world of our own: fixed objects stay, moving ones move 0.3 m a
// step (the train's top speed) so the broadphase works as hard as in the game.
void BM_BareBulletStep(benchmark::State& state) {
  auto rt = testtrack();
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  std::vector<std::unique_ptr<btCollisionObject>> copies;
  std::vector<btCollisionObject*> moving;
  rt->module<engine::Physics>()->visit_collision_objects([&](const btCollisionObject& o) {
    auto c = std::make_unique<btCollisionObject>();
    c->setCollisionShape(const_cast<btCollisionShape*>(o.getCollisionShape()));
    c->setWorldTransform(o.getWorldTransform());
    c->setCollisionFlags(o.getCollisionFlags());
    c->setActivationState(DISABLE_DEACTIVATION);
    if (o.isKinematicObject()) moving.push_back(c.get());
    world.addCollisionObject(c.get());
    copies.push_back(std::move(c));
  });
  for (auto _ : state) {
    for (btCollisionObject* o : moving) o->getWorldTransform().getOrigin() += btVector3(0, 0, 0.3f);
    world.stepSimulation(engine::Clock::kFixedStep, 0, engine::Clock::kFixedStep);
  }
  for (auto& c : copies) world.removeCollisionObject(c.get());
  state.counters["objects"] = static_cast<double>(copies.size());
}
BENCHMARK(BM_BareBulletStep);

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
  auto bare = reporter.per_iteration.find("BM_BareBulletStep");
  if (frame != reporter.per_iteration.end() && bare != reporter.per_iteration.end() && bare->second > 0)
    std::printf("test-track frame / bare Bullet step: %.2f\n", frame->second / bare->second);
  auto steady = reporter.per_iteration.find("BM_YardSteadyFrame");
  if (steady != reporter.per_iteration.end() && steady->second > 0) {
    for (const char* name : {"BM_YardChangingFrame", "BM_YardRemadeWholeFrame"})
      if (auto it = reporter.per_iteration.find(name); it != reporter.per_iteration.end())
        std::printf("%s / steady yard frame: %.2f\n", name, it->second / steady->second);
  }
  return 0;
}
