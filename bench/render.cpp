// What the renderer costs over the least a GL program could do: the test track with train 1 and
// the driving HUD at 1280 x 720 offscreen through the engine's frame and renderer, against a bare
// loop that draws the same triangles (pre-transformed, one buffer, one draw call, one flat
// shader) in the same run and context. Prints both medians and their ratio.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/scene_file.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_module.hpp"
#include "game/frontend/menu.hpp"
#include "game/game.hpp"

namespace {
constexpr int kW = 1280, kH = 720;
const char* kScene = "Testtrack";
std::vector<double> engine_ms, direct_ms;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Scene {
  engine::Runtime rt;
  engine::RenderModule* render = nullptr;
  Scene() : rt(options()) {
    Menu::Trainnumber = 1;
    engine::add_standard_modules(rt);
    rt.set_screen_size(kW, kH);
    render = rt.module<engine::RenderModule>();
    if (auto e = rt.load_now(kScene)) std::fprintf(stderr, "bench: %s\n", e->text().c_str());
    rt.frame(1.0f / 60);
  }
  static engine::RuntimeOptions options() {
    engine::RuntimeOptions o;
    o.data_dir = "/tmp/stopline-bench";
    return o;
  }
};

void BM_EngineFrame(benchmark::State& state) {
  Scene s;
  std::string error;
  if (!s.render->render_frame(error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    s.rt.frame(1.0f / 60);
    s.render->render_frame(error);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    engine_ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
}
BENCHMARK(BM_EngineFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

const char* kVs = R"(#version 330 core
layout(location = 0) in vec3 p;
layout(location = 1) in vec3 c;
uniform mat4 vp;
out vec3 vc;
void main() { vc = c; gl_Position = vp * vec4(p, 1.0); }
)";
const char* kFs = R"(#version 330 core
in vec3 vc;
out vec4 o;
void main() { o = vec4(vc, 1.0); }
)";

void BM_DirectGl(benchmark::State& state) {
  Scene s;
  std::string error;
  if (!s.render->render_frame(error)) {  // makes the context current
    state.SkipWithError(error.c_str());
    return;
  }
  // The same triangles, moved into world space once.
  std::vector<float> verts;
  for (engine::SceneObject* o : s.rt.world.objects()) {
    auto* mr = o->get<engine::MeshRenderer>();
    if (!o->active() || !mr || !mr->visible) continue;
    auto mesh = engine::find_mesh(mr->mesh);
    if (!mesh) continue;
    const engine::Mat4 m = o->world_matrix();
    const engine::Colour c = mr->materials[0].colour;
    for (std::uint32_t i : mesh->indices) {
      glm::vec4 p = m * glm::vec4(mesh->vertices[i].position, 1);
      verts.insert(verts.end(), {p.x, p.y, p.z, c.r, c.g, c.b});
    }
  }
  auto compile = [](GLenum kind, const char* src) {
    GLuint sh = glCreateShader(kind);
    glShaderSource(sh, 1, &src, nullptr);
    glCompileShader(sh);
    return sh;
  };
  GLuint prog = glCreateProgram();
  glAttachShader(prog, compile(GL_VERTEX_SHADER, kVs));
  glAttachShader(prog, compile(GL_FRAGMENT_SHADER, kFs));
  glLinkProgram(prog);
  GLuint vao, vbo, fbo, rb[2];
  glGenVertexArrays(1, &vao);
  glGenBuffers(1, &vbo);
  glBindVertexArray(vao);
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glGenFramebuffers(1, &fbo);
  glGenRenderbuffers(2, rb);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[0]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kW, kH);
  glBindRenderbuffer(GL_RENDERBUFFER, rb[1]);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kW, kH);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, rb[0]);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rb[1]);
  engine::Camera* cam = engine::Camera::main();
  const engine::Mat4 vp = cam->projection(static_cast<float>(kW) / kH) * cam->view();
  glUseProgram(prog);
  glUniformMatrix4fv(glGetUniformLocation(prog, "vp"), 1, GL_FALSE, glm::value_ptr(vp));
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glViewport(0, 0, kW, kH);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(verts.size() / 6));
    glFinish();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    direct_ms.push_back(ms);
    state.SetIterationTime(ms / 1000);
  }
  state.counters["triangles"] = static_cast<double>(verts.size() / 18);
  glDeleteFramebuffers(1, &fbo);
  glDeleteRenderbuffers(2, rb);
  glDeleteBuffers(1, &vbo);
  glDeleteVertexArrays(1, &vao);
  glDeleteProgram(prog);
}
BENCHMARK(BM_DirectGl)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2);

// From nothing to the first picture of the test track: the Runtime and its modules, the scene and
// its templates read from disk (the cache of templates emptied each time), the first frame and its
// drawing, which makes the offscreen context, shaders, meshes and textures on the way. Opening a
// window would come on top.
void BM_StartToFirstPicture(benchmark::State& state) {
  for (auto _ : state) {
    engine::clear_template_cache();
    const auto t0 = std::chrono::steady_clock::now();
    auto s = std::make_unique<Scene>();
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
  const double e = median(engine_ms), d = median(direct_ms);
  if (e > 0 && d > 0)
    std::printf("render: %s at %dx%d offscreen: engine frame median %.3f ms, direct GL median %.3f ms, ratio %.2f\n",
                kScene, kW, kH, e, d, e / d);
  return 0;
}
