// The cost of the engine's frame over a scene of many plain behaviours, to keep the frame walk
// and the scheduler cheap as scenes grow.
#include <benchmark/benchmark.h>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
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

int main(int argc, char** argv) {
  register_game();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
