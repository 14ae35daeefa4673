// The cost of the engine's frame over a scene of many plain behaviours, to keep the frame walk
// and the scheduler cheap as scenes grow; and how long the game takes from nothing to its first
// frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_file.hpp"
#include "game/game.hpp"
#include "game/sandbox/sandbox.hpp"

static void BM_FrameWithBehaviours(benchmark::State& state) {
  engine::Runtime rt;
  engine::add_standard_modules(rt);
  for (int i = 0; i < state.range(0); ++i) {
    engine::SceneObject* o = rt.world.create("Object" + std::to_string(i));
    o->add<Counter>();
    o->add<Stepper>();
  }
  for (auto _ : state) rt.frame(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(100)->Arg(1000);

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

int main(int argc, char** argv) {
  register_game();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
