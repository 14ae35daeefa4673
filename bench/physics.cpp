// The cost of one test-track frame (the fixed step with rails, Bullet, contacts and triggers, and
// every behaviour) beside a bare Bullet world stepping the same collision objects, in the same
// run, and the ratio of the two: what our layer costs on top of Bullet.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/physics.hpp"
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
  return 0;
}
