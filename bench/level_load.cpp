// How long a level takes to load, as the player waits for it: from the load to the end of the
// level's first frame (the scene file and its templates read and built, the modules' start of the
// scene, the replay's header, the first frame's behaviours and, in a window, the first picture with
// its uploads), headless and in a window.
//
// The first level of a process pays what later ones find done (the content's version for the
// replay header, files read once, GL programs), so it is timed in a process of its own each time:
// this program runs itself as a child that loads the menu (as the game always does first), then
// the level, and says how long that took. Later loads are timed in this process, the menu loaded
// between them untimed. The window cases need a display and are skipped without one: run under
// `xvfb-run -a -s "-screen 0 1280x720x24"`.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
#include "engine/render/window.hpp"
#include "game/frontend/menu.hpp"
#include "game/game.hpp"

namespace {
namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;
// The levels timed: the first, and the town, the level with the most to build and draw.
const char* const kLevels[] = {"Level1", "Level6"};
const char* const kBetween = "Menu";

bool have_display() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

double ms_since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A game as the program makes it, windowed or headless, on a data folder of its own.
struct Game {
  std::string data_dir;
  std::unique_ptr<engine::Runtime> rt;
  std::string error;

  explicit Game(bool windowed) {
    char tmpl[] = "/tmp/stopline-bench-load-XXXXXX";
    if (!mkdtemp(tmpl)) {
      error = "no temporary folder";
      return;
    }
    data_dir = tmpl;
    engine::RuntimeOptions o;
    o.data_dir = data_dir;
    o.headless = !windowed;
    rt = std::make_unique<engine::Runtime>(o);
    Menu::Trainnumber = 1;
    if (windowed) {
      auto w = engine::Window::open(*rt, error);
      if (!w) return;
      // The frame's cost, not the wait for the display's refresh.
      w->hold_frame_rate = false;
      rt->add_module(std::move(w));
    }
    engine::add_standard_modules(*rt);
    if (!load(kBetween)) return;
    for (int i = 0; i < 3; ++i) rt->frame(kFrame);
  }
  ~Game() {
    rt.reset();
    std::error_code ec;
    if (!data_dir.empty()) fs::remove_all(data_dir, ec);
  }
  bool load(const std::string& scene) {
    if (auto e = rt->load_now(scene)) {
      error = e->text();
      return false;
    }
    return true;
  }
  // The load and the first frame after it, in ms.
  bool timed_load(const std::string& scene, double& build_ms, double& frame_ms) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!load(scene)) return false;
    build_ms = ms_since(t0);
    const auto t1 = std::chrono::steady_clock::now();
    rt->frame(kFrame);
    frame_ms = ms_since(t1);
    return true;
  }
};

// In the child: one first load of `scene`. Prints "figures BUILD_MS FRAME_MS" or "error TEXT".
int child(const std::string& scene, bool windowed) {
  Game g(windowed);
  double build = 0, frame = 0;
  if (!g.error.empty() || !g.timed_load(scene, build, frame)) {
    std::printf("error %s\n", g.error.c_str());
    return 1;
  }
  std::printf("figures %.4f %.4f\n", build, frame);
  return 0;
}

// Runs this program again as a child for one first load; what it printed last, or "error ...".
std::string run_child(const std::string& scene, bool windowed) {
  int out[2];
  if (pipe(out) != 0) return "error no pipe";
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid < 0) return "error no child process";
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    const char* args[] = {"bench_level_load", "--child", scene.c_str(), windowed ? "window" : "headless", nullptr};
    execv("/proc/self/exe", const_cast<char* const*>(args));
    _exit(127);
  }
  close(out[1]);
  std::string text;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  std::string last;
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("figures ", 0) == 0 || l.rfind("error ", 0) == 0) last = l;
  if (last.empty()) return "error the child ended with status " + std::to_string(status) + " and no figures";
  return last;
}

// Totals (load and first frame) of every timed load, by its line of the table.
std::map<std::string, std::vector<double>> totals;

void record(benchmark::State& state, const std::string& line, const std::vector<double>& build,
            const std::vector<double>& frame) {
  std::vector<double> b = build, f = frame;
  std::sort(b.begin(), b.end());
  std::sort(f.begin(), f.end());
  if (!b.empty()) {
    state.counters["load_ms"] = b[b.size() / 2];
    state.counters["frame_ms"] = f[f.size() / 2];
  }
  for (std::size_t i = 0; i < build.size(); ++i) totals[line].push_back(build[i] + frame[i]);
}

void BM_FirstLevelLoad(benchmark::State& state, const char* scene, bool windowed) {
  if (windowed && !have_display()) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\" to time a window");
    return;
  }
  std::vector<double> build, frame;
  for (auto _ : state) {
    const std::string line = run_child(scene, windowed);
    double b = 0, f = 0;
    if (std::sscanf(line.c_str(), "figures %lf %lf", &b, &f) != 2) {
      state.SkipWithError(line.c_str());
      return;
    }
    build.push_back(b);
    frame.push_back(f);
    state.SetIterationTime((b + f) / 1000);
  }
  record(state, std::string(scene) + (windowed ? " window" : " headless") + " first", build, frame);
}

void BM_LaterLevelLoad(benchmark::State& state, const char* scene, bool windowed) {
  if (windowed && !have_display()) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\" to time a window");
    return;
  }
  Game g(windowed);
  double b = 0, f = 0;
  // The first load is the child's to time; this one only brings the process to where later loads are.
  if (!g.error.empty() || !g.timed_load(scene, b, f)) {
    state.SkipWithError(g.error.c_str());
    return;
  }
  std::vector<double> build, frame;
  for (auto _ : state) {
    if (!g.load(kBetween)) break;
    g.rt->frame(kFrame);
    if (!g.timed_load(scene, b, f)) break;
    build.push_back(b);
    frame.push_back(f);
    state.SetIterationTime((b + f) / 1000);
  }
  if (!g.error.empty()) state.SkipWithError(g.error.c_str());
  record(state, std::string(scene) + (windowed ? " window" : " headless") + " later", build, frame);
}

void register_all() {
  for (bool windowed : {false, true})
    for (const char* scene : kLevels) {
      const std::string where = windowed ? "window" : "headless";
      benchmark::RegisterBenchmark(("BM_FirstLevelLoad/" + where + "/" + scene).c_str(), BM_FirstLevelLoad, scene,
                                   windowed)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(8);
      benchmark::RegisterBenchmark(("BM_LaterLevelLoad/" + where + "/" + scene).c_str(), BM_LaterLevelLoad, scene,
                                   windowed)
          ->UseManualTime()
          ->Unit(benchmark::kMillisecond)
          ->Iterations(20);
    }
}

void print_table() {
  if (totals.empty()) return;
  std::printf(
      "\nlevel load: from the load to the end of the level's first frame, ms (the menu loaded before;\n"
      "each first load in a process of its own)\n");
  std::printf("%-28s | median | lowest | highest | loads\n", "level, where, which load");
  for (auto& [line, v] : totals) {
    if (v.empty()) continue;
    std::sort(v.begin(), v.end());
    std::printf("%-28s | %6.1f | %6.1f | %7.1f | %5zu\n", line.c_str(), v[v.size() / 2], v.front(), v.back(), v.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  register_game();
  if (argc == 4 && std::string(argv[1]) == "--child") return child(argv[2], std::string(argv[3]) == "window");
  register_all();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  print_table();
  return 0;
}
