// What the renderer costs over the least a GL program could do: the test track with train 1 and
// the driving HUD at 1280 x 720 on Mesa's software renderer.
//   EngineFrame: the engine's whole frame (behaviours, physics, the renderer with its culling and
//     HUD) drawn offscreen, waiting for GL to finish;
//   BareTriangles: the triangles that frame drew, moved into world space once, in one buffer and
//     one draw call, in the same order, with the engine's own program (its light, fog and view),
//     the same face culling and depth test and no blending: the floor for those triangles;
//   WindowFrame: the engine's frame in a window, with the copy to the window and its swap (the
//     window's wait for the display's refresh turned off). It needs a display; without one it is
//     skipped with a message (run the bench under `xvfb-run -a -s "-screen 0 1280x720x24"`).
// Prints the medians, the ratio of engine to bare, and the triangles and draws of a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_file.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/window.hpp"
#include "game/frontend/menu.hpp"
#include "game/game.hpp"

namespace {
constexpr int kW = 1280, kH = 720;
const char* kScene = "Testtrack";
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
  explicit Scene(bool windowed) : rt(options()) {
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
    if (auto e = rt.load_now(kScene)) std::fprintf(stderr, "bench: %s\n", e->text().c_str());
    rt.frame(1.0f / 60);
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

void BM_EngineFrame(benchmark::State& state) {
  Scene s(false);
  std::string error;
  if (!s.render->render_frame(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const double ms = time_ms([&] {
      s.rt.frame(1.0f / 60);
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
  engine::Renderer& r = *s.render->renderer(error);
  std::vector<engine::MeshVertex> verts;
  std::vector<std::uint32_t> indices;
  r.visit_last_parts([&](const engine::MeshData& mesh, const engine::MeshData::Submesh& sub, const engine::Mat4& m) {
    const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (std::uint32_t k = sub.first; k < sub.first + sub.count; ++k) {
      const engine::MeshVertex& v = mesh.vertices[mesh.indices[k]];
      indices.push_back(static_cast<std::uint32_t>(verts.size()));
      verts.push_back({engine::Vec3(m * glm::vec4(v.position, 1)), nm * v.normal, v.uv});
    }
  });
  GLuint vao, vbo, ibo, fbo, rb[2];
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glGenBuffers(1, &ibo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(engine::MeshVertex)), verts.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                        reinterpret_cast<void*>(offsetof(engine::MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(engine::MeshVertex),
                        reinterpret_cast<void*>(offsetof(engine::MeshVertex, uv)));
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(2, rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
  // The engine's program keeps the last frame's view, light and fog; the triangles are in world
  // space already.
  const GLuint prog = r.plain_program();
  glUseProgram(prog);
  const engine::Mat4 identity(1.0f);
  for (GLuint c = 0; c < 4; ++c) glVertexAttrib4fv(4 + c, glm::value_ptr(identity[static_cast<int>(c)]));
  glUniform4f(glGetUniformLocation(prog, "u_colour"), 0.5f, 0.5f, 0.5f, 1);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glViewport(0, 0, kW, kH);
  for (auto _ : state) {
    const double ms = time_ms([&] {
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
      glFinish();
    });
    bare_ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
  state.counters["triangles"] = static_cast<double>(indices.size() / 3);
  state.counters["draws"] = 1;
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(2, rb);
  glDeleteBuffers(1, &vbo);
  glDeleteBuffers(1, &ibo);
  glDeleteVertexArrays(1, &vao);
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
      s.rt.frame(1.0f / 60);  // draws, copies to the window and swaps at its end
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
}  // namespace

int main(int argc, char** argv) {
  register_game();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  const double e = median(engine_ms), b = median(bare_ms), w = median(window_ms);
  if (e > 0)
    std::printf("render: %s at %dx%d: engine frame offscreen median %.3f ms, %zu triangles in %d draws\n", kScene,
                kW, kH, e, engine_counts.triangles, engine_counts.draws);
  if (e > 0 && b > 0)
    std::printf("render: the same triangles in one bare draw median %.3f ms; ratio engine / bare %.2f\n", b, e / b);
  if (w > 0) std::printf("render: in a window (copy and swap included) median %.3f ms\n", w);
  return 0;
}
