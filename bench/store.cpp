// What a save costs the frame: a write to a free progress file (committed before it returns),
// and a write while another connection holds the file, which must not wait out the lock (the
// value waits in memory and goes to the file later).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/progress_store.hpp"

namespace {
namespace fs = std::filesystem;

fs::path fresh_dir(const char* name) {
  fs::path dir = fs::temp_directory_path() / (std::string("stopline-bench-") + name);
  fs::remove_all(dir);
  return dir;
}

void BM_WriteToFreeFile(benchmark::State& state) {
  const fs::path dir = fresh_dir("store-free");
  auto store = engine::ProgressStore::open(dir);
  int i = 0;
  for (auto _ : state) store->write_int("coinscollected", ++i);
  store.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_WriteToFreeFile)->Unit(benchmark::kMicrosecond);

void BM_WriteWhileFileIsHeld(benchmark::State& state) {
  const fs::path dir = fresh_dir("store-held");
  auto store = engine::ProgressStore::open(dir);
  store->write_int("coinscollected", 0);
  sqlite3* holder = nullptr;
  sqlite3_open((dir / "progress.db").c_str(), &holder);
  sqlite3_exec(holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  int i = 0;
  for (auto _ : state) store->write_int("coinscollected", ++i);
  sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(holder);
  store.reset();
  fs::remove_all(dir);
}
BENCHMARK(BM_WriteWhileFileIsHeld)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
