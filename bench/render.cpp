// What the renderer costs over the least a GL program could do, at 1280 x 720 on Mesa's software
// renderer.
//
// The table: the ten levels and the test track, with train 1 standing at its start after the opening
// shots (the driving camera's first view) and the driving HUD, for llvmpipe thread counts 2, 4
// and every core, and Level1 once more with its "Scenery" under a StaticBatch (what merging the
// level's scenery would give). llvmpipe reads LP_NUM_THREADS when the GL context is made, so each
// line is a child process of this program (re-run with --child SCENE THREADS and the variable
// set) that prints its figures on one line:
//   engine: the median of the engine's whole frame (behaviours, physics, the renderer with its
//     culling, and the HUD) drawn offscreen, waiting for GL to finish;
//   bare: the median of the triangles that frame drew, moved into world space once, in one buffer
//     and one draw call, in the same order, with the engine's own program (its light, fog and
//     view), the same face culling and depth test and no blending: the floor for those triangles;
//   peak MB: the process's peak resident memory (VmHWM) after loading the level and drawing its
//     frames, before the bare loop's own buffers; the budget in a level is 180 MB.
//
// Google Benchmark's own runs, on the test track with the thread count the environment gives:
//   EngineFrame and BareTriangles as above;
//   WindowFrame: the engine's frame in a window, with the copy to the window and its swap (the
//     window's wait for the display's refresh turned off). It needs a display; without one it is
//     skipped with a message (run the bench under `xvfb-run -a -s "-screen 0 1280x720x24"`);
//   StartToFirstPicture: from nothing to the first picture.
// The machine's other work shows in every figure: compare lines of one run, not runs of two days.
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_file.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/render_lists.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/render/terrain.hpp"
#include "engine/render/window.hpp"
#include "game/frontend/menu.hpp"
#include "game/game.hpp"

namespace {
constexpr int kW = 1280, kH = 720;
constexpr float kFrame = 1.0f / 60;
const char* kScene = "Testtrack";
// The opening shots last four seconds (two, one and one); the driving camera has the view after.
constexpr float kOpeningSeconds = 4.5f;
// Frames each child draws and times, for the engine and then for the bare loop.
constexpr int kTimedFrames = 200, kWarmFrames = 10;
constexpr double kBudgetMb = 180;
std::vector<double> engine_ms, bare_ms, window_ms;
engine::Renderer::Counts engine_counts;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Scene {
  engine::Runtime rt;
  engine::RenderModule* render = nullptr;
  engine::Window* window = nullptr;
  std::string error;
  explicit Scene(bool windowed, const std::string& scene = kScene) : rt(options()) {
    Menu::Trainnumber = 1;
    if (windowed) {
      auto w = engine::Window::open(rt, error);
      if (!w) return;
      window = w.get();
      window->hold_frame_rate = false;
      rt.add_module(std::move(w));
    }
    engine::add_standard_modules(rt);
    rt.set_screen_size(kW, kH);
    render = rt.module<engine::RenderModule>();
    if (auto e = rt.load_now(scene)) {
      error = e->text();
      std::fprintf(stderr, "bench: %s\n", error.c_str());
    }
    rt.frame(kFrame);
  }
  static engine::RuntimeOptions options() {
    engine::RuntimeOptions o;
    o.data_dir = "/tmp/stopline-bench";
    o.headless = true;  // no audio device; the window, when there is one, is added by hand
    o.screen_width = kW;
    o.screen_height = kH;
    return o;
  }
};

template <class F>
double time_ms(F&& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// The triangles the renderer's last frame drew, in world space in one buffer, drawn in one call
// into a framebuffer of their own with the engine's plain program, which keeps that frame's view,
// light and fog.
class BareLoop {
 public:
  explicit BareLoop(engine::Renderer& r) {
    std::vector<engine::MeshVertex> verts;
    r.visit_last_parts([&](const engine::MeshData& mesh, const engine::MeshData::Submesh& sub, const engine::Mat4& m) {
      const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
      for (std::uint32_t k = sub.first; k < sub.first + sub.count; ++k) {
        const engine::MeshVertex& v = mesh.vertices[mesh.indices[k]];
        indices_.push_back(static_cast<std::uint32_t>(verts.size()));
        verts.push_back({engine::Vec3(m * glm::vec4(v.position, 1)), nm * v.normal, v.uv});
      }
    });
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(engine::MeshVertex)), verts.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                          reinterpret_cast<void*>(offsetof(engine::MeshVertex, uv)));
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(2, rb_);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[0]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
    glBindRenderbuffer(GL_RENDERBUFFER, rb_[1]);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb_[0]);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb_[1]);
    // The triangles are in world space already.
    const GLuint prog = r.plain_program();
    glUseProgram(prog);
    // The program takes each copy's matrix as vertex attributes 4 to 7; one constant identity.
    const engine::Mat4 identity(1.0f);
    for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(4 + c, glm::value_ptr(identity[static_cast<int>(c)]));
    glUniform4f(glGetUniformLocation(prog, "u_colour"), 0.5f, 0.5f, 0.5f, 1);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    glViewport(0, 0, kW, kH);
  }
  ~BareLoop() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(2, rb_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
    glDeleteVertexArrays(1, &vao_);
  }
  BareLoop(const BareLoop&) = delete;
  BareLoop& operator=(const BareLoop&) = delete;
  // One frame, waiting for GL to finish; its time in milliseconds.
  double frame() const {
    return time_ms([&] {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
      glFinish();
    });
  }
  std::size_t triangles() const { return indices_.size() / 3; }

 private:
  std::vector<std::uint32_t> indices_;
  GLuint vao_ = 0, vbo_ = 0, ibo_ = 0, fbo_ = 0, rb_[2] = {0, 0};
};

void BM_EngineFrame(benchmark::State& state) {
  Scene s(false);
  std::string error;
  if (!s.render->render_frame(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const double ms = time_ms([&] {
      s.rt.frame(kFrame);
      s.render->render_frame(error);
    });
    engine_ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
  engine_counts = s.render->renderer(error)->last_counts();
  state.counters["triangles"] = static_cast<double>(engine_counts.triangles);
  state.counters["draws"] = engine_counts.draws;
}
BENCHMARK(BM_EngineFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_BareTriangles(benchmark::State& state) {
  Scene s(false);
  std::string error;
  if (!s.render->render_frame(error)) {  // makes the context current and draws one frame
    state.SkipWithError(error.c_str());
    return;
  }
  const BareLoop bare(*s.render->renderer(error));
  for (auto _ : state) {
    const double ms = bare.frame();
    bare_ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
  state.counters["triangles"] = static_cast<double>(bare.triangles());
  state.counters["draws"] = 1;
}
BENCHMARK(BM_BareTriangles)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

void BM_WindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run -a -s \"-screen 0 1280x720x24\" to measure the window path");
    return;
  }
  Scene s(true);
  if (!s.window) {
    state.SkipWithError(("no window: " + s.error).c_str());
    return;
  }
  for (auto _ : state) {
    const double ms = time_ms([&] {
      s.rt.frame(kFrame);  // draws, copies to the window and swaps at its end
      glFinish();
    });
    window_ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(BM_WindowFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// From nothing to the first picture of the test track: the Runtime and its modules, the scene and
// its templates read from disk (the cache of templates emptied each time), the first frame and its
// drawing, which makes the offscreen context, shaders, meshes and textures on the way. Opening a
// window would come on top.
void BM_StartToFirstPicture(benchmark::State& state) {
  for (auto _ : state) {
    engine::clear_template_cache();
    const auto t0 = std::chrono::steady_clock::now();
    auto s = std::make_unique<Scene>(false);
    std::string error;
    const bool drawn = s->render->render_frame(error);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    if (!drawn) {
      state.SkipWithError(error.c_str());
      return;
    }
  }
}
BENCHMARK(BM_StartToFirstPicture)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Building the ground of the town (Level6, two terrains, the most ground of any level) from its
// heights, paint and holes into one mesh each, as the first frame after its load does.
void BM_GroundBuild(benchmark::State& state) {
  Scene s(false, "Level6");
  if (!s.error.empty() || engine::live<engine::Terrain>().empty()) {
    state.SkipWithError("Level6 has no terrain to build");
    return;
  }
  std::size_t vertices = 0;
  for (auto _ : state)
    for (const engine::Terrain* t : engine::live<engine::Terrain>()) {
      auto mesh = engine::build_terrain_mesh(*t);
      vertices += mesh->vertices.size();
      benchmark::DoNotOptimize(mesh);
    }
  state.counters["vertices"] = benchmark::Counter(static_cast<double>(vertices), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GroundBuild)->Unit(benchmark::kMillisecond);

// The process's peak resident memory so far, in kB (0 where it cannot be read).
long peak_resident_kb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

// One line of the table, measured in this process: the scene with the train standing after the
// opening shots. Prints "figures ENGINE_MS BARE_MS TRIANGLES DRAWS PEAK_KB" or "error TEXT".
int child(const std::string& scene, bool batched) {
  Scene s(false, scene);
  if (!s.error.empty()) {
    std::printf("error %s\n", s.error.c_str());
    return 1;
  }
  if (batched) {
    engine::SceneObject* scenery = s.rt.world.find("Scenery");
    if (!scenery) {
      std::printf("error %s has no \"Scenery\" to merge\n", scene.c_str());
      return 1;
    }
    scenery->add<engine::StaticBatch>();
  }
  // Headless frames draw nothing unless asked: the opening shots pass at the speed of the game's
  // own work.
  while (s.rt.clock.scene_time() < kOpeningSeconds) s.rt.frame(kFrame);
  std::string error;
  for (int i = 0; i < kWarmFrames; ++i) {
    s.rt.frame(kFrame);
    if (!s.render->render_frame(error)) {
      std::printf("error %s\n", error.c_str());
      return 1;
    }
  }
  std::vector<double> engine;
  for (int i = 0; i < kTimedFrames; ++i)
    engine.push_back(time_ms([&] {
      s.rt.frame(kFrame);
      s.render->render_frame(error);
    }));
  engine::Renderer& r = *s.render->renderer(error);
  const engine::Renderer::Counts counts = r.last_counts();
  const long peak = peak_resident_kb();
  const BareLoop bare(r);
  std::vector<double> bare_times;
  for (int i = 0; i < kWarmFrames; ++i) bare.frame();
  for (int i = 0; i < kTimedFrames; ++i) bare_times.push_back(bare.frame());
  std::printf("figures %.3f %.3f %zu %d %ld\n", median(engine), median(bare_times), counts.triangles, counts.draws,
              peak);
  return 0;
}

struct Line {
  std::string scene;
  bool batched = false;
  int threads = 0;
  std::string output;  // the child's line
};

// Runs this program again as a child for one line, with LP_NUM_THREADS set before it makes its
// GL context; returns what the child printed.
std::string run_child(const std::string& scene, bool batched, int threads) {
  int out[2];
  if (pipe(out) != 0) return "error no pipe";
  const pid_t pid = fork();
  if (pid < 0) return "error no child process";
  if (pid == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    setenv("LP_NUM_THREADS", std::to_string(threads).c_str(), 1);
    const std::string t = std::to_string(threads);
    const char* args[] = {"bench_render", "--child", scene.c_str(), t.c_str(), batched ? "batched" : "as-is", nullptr};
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
  // The figures are the child's last line; what the game printed on the way comes before.
  std::string last;
  std::istringstream lines(text);
  for (std::string l; std::getline(lines, l);)
    if (l.rfind("figures ", 0) == 0 || l.rfind("error ", 0) == 0) last = l;
  if (last.empty()) return "error the child ended with status " + std::to_string(status) + " and no figures";
  return last;
}

void print_table() {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  struct Config {
    const char* scene;
    bool batched;
  };
  const Config configs[] = {{"Level1", false}, {"Level2", false},  {"Level3", false}, {"Level4", false},
                            {"Level5", false}, {"Level6", false},  {"Level7", false}, {"Level8", false},
                            {"Level9", false}, {"Level10", false}, {"Level1", true},  {"Testtrack", false}};
  std::vector<Line> lines;
  for (const Config& c : configs)
    for (int threads : {2, 4, cores})
      lines.push_back({c.scene, c.batched, threads, run_child(c.scene, c.batched, threads)});
  std::printf(
      "\nrender: %dx%d on llvmpipe, train 1 standing at its start after the opening shots (the driving\n"
      "camera's first view), medians of %d frames; each line a process of its own\n",
      kW, kH, kTimedFrames);
  std::printf("%-18s | threads | engine frame median ms | bare median ms | ratio | triangles | draws | peak MB\n",
              "scene");
  double level_peak = 0;
  std::string peak_scene;
  for (const Line& l : lines) {
    const std::string name = l.scene + (l.batched ? " batched" : "");
    double e = 0, b = 0;
    std::size_t tris = 0;
    int draws = 0;
    long peak = 0;
    if (std::sscanf(l.output.c_str(), "figures %lf %lf %zu %d %ld", &e, &b, &tris, &draws, &peak) != 5) {
      std::printf("%-18s | %7d | %s\n", name.c_str(), l.threads, l.output.c_str());
      continue;
    }
    const double mb = static_cast<double>(peak) / 1024;
    if (l.scene.rfind("Level", 0) == 0 && !l.batched && mb > level_peak) {
      level_peak = mb;
      peak_scene = l.scene;
    }
    std::printf("%-18s | %7d | %22.2f | %14.2f | %5.2f | %9zu | %5d | %7.1f\n", name.c_str(), l.threads, e, b,
                b > 0 ? e / b : 0.0, tris, draws, mb);
  }
  if (level_peak > 0)
    std::printf(
        "render: the highest peak resident memory of a process that loaded a level and drew %d frames: "
        "%.1f MB, %s (budget %.0f MB%s)\n",
        kWarmFrames + kTimedFrames, level_peak, peak_scene.c_str(), kBudgetMb, level_peak > kBudgetMb ? ", OVER" : "");
}
}  // namespace

int main(int argc, char** argv) {
  register_game();
  if (argc == 5 && std::string(argv[1]) == "--child") return child(argv[2], std::string(argv[4]) == "batched");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double e = median(engine_ms), b = median(bare_ms), w = median(window_ms);
  if (e > 0)
    std::printf("render: %s at %dx%d: engine frame offscreen median %.3f ms, %zu triangles in %d draws\n", kScene, kW,
                kH, e, engine_counts.triangles, engine_counts.draws);
  if (e > 0 && b > 0)
    std::printf("render: the same triangles in one bare draw median %.3f ms; ratio engine / bare %.2f\n", b, e / b);
  if (w > 0) std::printf("render: in a window (copy and swap included) median %.3f ms\n", w);
  print_table();
  return 0;
}
