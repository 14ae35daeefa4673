// The cost of the engine's frame as scenes grow: plain objects, objects with behaviours that run
// delayed calls and routines, deep hierarchies read every frame, and unloading a scene full of
// scheduled work. Each is run at sizes ten times apart, so a cost that grows faster than the
// number of objects shows as a step larger than ten (the table at the end prints each step of
// the frames' costs; linear within 1.5 times is a step of at most 15). And how long the game takes
// from nothing to its first frame.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_file.hpp"
#include "game/game.hpp"
#include "game/sandbox/sandbox.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void sizes(benchmark::internal::Benchmark* b) {
  for (int n : {10, 100, 1000, 10000}) b->Arg(n);
}

// Objects with nothing on them, some of them children, as scenery is.
void BM_FramePlainObjects(benchmark::State& state) {
  engine::Runtime rt;
  engine::add_standard_modules(rt);
  engine::SceneObject* parent = nullptr;
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject* o = rt.world.create("Object" + std::to_string(i), i % 4 ? parent : nullptr);
    o->set_local_position({1, 0, 0});
    if (i % 4 == 0) parent = o;
  }
  for (auto _ : state) rt.frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FramePlainObjects)->Apply(sizes);

// Ticker comes from the registry: its delayed calls name methods of its class table.
// Each object counts every call, runs two routines (one waiting a second, one every frame) and
// two delayed calls (one once, one repeating).
void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Runtime rt;
  engine::add_standard_modules(rt);
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject* o = rt.world.create("Object" + std::to_string(i));
    o->add<Counter>();
    o->add<Stepper>();
    static_cast<Ticker*>(o->add_component(engine::classes().make("Ticker")))->Delay = 1000;
  }
  for (auto _ : state) rt.frame(kFrame);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBehaviours)->Apply(sizes);

// Reading the world pose of every object of chains eight deep, where only the roots move: what a
// frame's rendering and physics syncing ask of the transforms.
void BM_ReadDeepTransforms(benchmark::State& state) {
  engine::Runtime rt;
  std::vector<engine::SceneObject*> roots, all;
  for (int i = 0; i < state.range(0); i += 8) {
    engine::SceneObject* o = rt.world.create("Root" + std::to_string(i));
    roots.push_back(o);
    all.push_back(o);
    for (int d = 1; d < 8 && i + d < state.range(0); ++d) {
      o = rt.world.create("Link", o);
      o->set_local_position({0, 0, 1});
      o->set_local_rotation(engine::Quat(glm::radians(engine::Vec3(0, 10, 0))));
      all.push_back(o);
    }
  }
  float x = 0;
  for (auto _ : state) {
    x += 0.01f;
    for (engine::SceneObject* r : roots) r->set_position({x, 0, 0});
    engine::Vec3 sum(0.0f);
    for (engine::SceneObject* o : all) sum += o->position() + o->forward();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadDeepTransforms)->Apply(sizes);

// Unloading a scene whose objects each have routines and delayed calls pending.
void BM_UnloadScene(benchmark::State& state) {
  engine::Runtime rt;
  engine::add_standard_modules(rt);
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < state.range(0); ++i) {
      engine::SceneObject* o = rt.world.create("Object" + std::to_string(i));
      o->add<Stepper>();
      o->add_component(engine::classes().make("Ticker"));
    }
    rt.frame(kFrame);  // first frames start the routines and schedule the calls
    state.ResumeTiming();
    rt.load_now("Blank");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UnloadScene)->Apply(sizes)->Unit(benchmark::kMicrosecond);

}  // namespace

// Headless, from nothing to the end of the first test-track frame: the Runtime and its modules, the
// scene and its templates read from disk (the cache of templates emptied each time), one frame.
static void BM_StartToFirstFrame(benchmark::State& state) {
  for (auto _ : state) {
    engine::clear_template_cache();
    engine::RuntimeOptions options;
    options.data_dir = "/tmp/stopline-bench";
    auto rt = std::make_unique<engine::Runtime>(options);
    engine::add_standard_modules(*rt);
    if (auto err = rt->load_now("Testtrack")) state.SkipWithError(err->text().c_str());
    rt->frame(1.0f / 60.0f);
    state.PauseTiming();
    rt.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

namespace {

// Keeps each run's time per iteration (in seconds) to print the steps from size to size.
class StepReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> per_iteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.iterations > 0)
        per_iteration[r.benchmark_name()] = r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  register_game();
  benchmark::Initialize(&argc, argv);
  StepReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bool header = false;
  for (const char* name : {"BM_FramePlainObjects", "BM_FrameWithBehaviours"}) {
    double before = 0;
    for (int n : {10, 100, 1000, 10000}) {
      auto it = reporter.per_iteration.find(std::string(name) + "/" + std::to_string(n));
      if (it == reporter.per_iteration.end()) continue;
      if (!header) {
        std::printf("\n%-24s %8s %12s %12s %10s\n", "frame", "objects", "time", "per object", "step");
        header = true;
      }
      const double t = it->second;
      std::printf("%-24s %8d %9.2f us %9.1f ns", name + 3, n, t * 1e6, t / n * 1e9);
      if (before > 0)
        std::printf(" %10.1f\n", t / before);
      else
        std::printf("\n");
      before = t;
    }
  }
  return 0;
}
