// The cost of a replay as its tape grows: reading the file (parsing, every check, the tape
// decoded) and stepping the input model through the tape frame by frame, the part of playing it
// that depends on the tape. Tapes of 10^5 and 10^6 events, spread over a fifth as many frames as
// a run feeds them, or all fed before the first frame (the longest wait a tape can make, each
// finger's taps and the pointer's clicks taken one a frame). The cost per event should stay flat
// from one size to the next: a step of ten in the figure per event is a cost that grows with the
// square of the tape.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/app/replay.hpp"
#include "engine/screen/input.hpp"
#include "game/game.hpp"

namespace {

namespace fs = std::filesystem;

// A tape of `events` events over a fifth as many frames: the pointer moving and clicking, two
// fingers tapping and dragging, keys pressed and let go, a controller's stick. `bunched` feeds
// them all before the first frame.
nlohmann::json tape(std::size_t events, bool bunched) {
  const std::size_t frames = events / 5;
  nlohmann::json list = nlohmann::json::array();
  for (std::size_t k = 0; k < events; ++k) {
    const std::size_t frame = bunched ? 0 : k * frames / events;
    const float x = static_cast<float>(k % 1280), y = static_cast<float>(k % 720);
    switch (k % 10) {
      case 0: list.push_back({frame, "down", x, y}); break;
      case 1: list.push_back({frame, "up"}); break;
      case 2: list.push_back({frame, "touch", 1, 0, x, y}); break;
      case 3: list.push_back({frame, "touch", 1, 1, x + 1, y}); break;
      case 4: list.push_back({frame, "touch", 1, 3, x + 1, y}); break;
      case 5: list.push_back({frame, "touch", 2, k % 20 == 5 ? 0 : 3, x, y}); break;
      case 6: list.push_back({frame, "key", "up", k % 20 == 6 ? 1 : 0}); break;
      case 7: list.push_back({frame, "axis", 0, "lefty", static_cast<float>(k % 100) / 100}); break;
      default: list.push_back({frame, "move", x, y}); break;
    }
  }
  char times[48];
  std::snprintf(times, sizeof times, "0.016666668*%zu", frames);
  return {{"frame_times", times}, {"events", list}, {"swallowed", nlohmann::json::array()}};
}

// A whole replay file holding that tape, as the recorder writes one.
fs::path replay_file(std::size_t events, bool bunched) {
  const fs::path file = fs::temp_directory_path() /
                        ("stopline-bench-replay-" + std::to_string(events) + (bunched ? "-bunched" : "") + ".json");
  engine::Input fresh;
  const nlohmann::json doc = {
      {"stopline_replay", 1},
      {"content", "bench"},
      {"scene", "Level1"},
      {"seed", 7},
      {"screen", {1280, 720}},
      {"clock",
       {{"time_scale", 1},
        {"game_time", 2},
        {"scene_time", 0},
        {"real_time", 2},
        {"physics_accumulator", 0},
        {"frame_count", 120}}},
      {"flags", nlohmann::json::object()},
      {"store", nlohmann::json::array()},
      {"input", fresh.state()},
      {"tape", tape(events, bunched)},
      {"game",
       {{"level", 1},
        {"train", 1},
        {"outcome", "completed"},
        {"time", 60},
        {"score", 100},
        {"stops", nlohmann::json::array()}}},
  };
  std::string error;
  if (!engine::write_replay(file, doc, error)) std::fprintf(stderr, "%s\n", error.c_str());
  return file;
}

void sizes(benchmark::internal::Benchmark* b) {
  for (int bunched : {0, 1})
    for (int n : {100000, 1000000}) b->Args({n, bunched});
}

void BM_ReadReplay(benchmark::State& state) {
  const auto events = static_cast<std::size_t>(state.range(0));
  const fs::path file = replay_file(events, state.range(1) != 0);
  for (auto _ : state) {
    std::string error;
    auto replay = engine::read_replay(file, error);
    if (!replay) {
      state.SkipWithError(error.c_str());
      break;
    }
    benchmark::DoNotOptimize(replay->tape.size());
  }
  std::error_code ec;
  state.counters["file MB"] = static_cast<double>(fs::file_size(file, ec)) / 1e6;
  fs::remove(file, ec);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ReadReplay)->Apply(sizes)->Unit(benchmark::kMillisecond);

void BM_StepThroughTape(benchmark::State& state) {
  const auto events = static_cast<std::size_t>(state.range(0));
  const fs::path file = replay_file(events, state.range(1) != 0);
  std::string error;
  auto replay = engine::read_replay(file, error);
  std::error_code ec;
  fs::remove(file, ec);
  if (!replay) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    engine::Input in;
    if (!in.restore(replay->input, error)) state.SkipWithError(error.c_str());
    in.play(&replay->tape);
    for (std::size_t f = 0; f < replay->tape.size(); ++f) in.begin_frame();
    benchmark::DoNotOptimize(in.touches().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StepThroughTape)->Apply(sizes)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  register_game();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  return 0;
}
