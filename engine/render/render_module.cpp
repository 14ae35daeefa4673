#include "engine/render/render_module.hpp"
#include "engine/render/track_mesh.hpp"

#include <stdexcept>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/offscreen_context.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/static_batch.hpp"
#include "engine/render/terrain.hpp"
#include "engine/render/window.hpp"

// Mesa's drivers, X and SDL keep allocations for the life of the process; the leak checker of
// sanitizer builds is told to look only at our own code's. Unused in other builds.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libEGL_mesa\nleak:libGLX_mesa\nleak:libgallium\nleak:swrast_dri\nleak:libLLVM\nleak:libglapi\n"
         "leak:libX11\nleak:libxcb\nleak:libdrm\nleak:libSDL2\nleak:libdbus\nleak:libasound\n";
}

namespace engine {
namespace {
RenderModule* g_render = nullptr;
}

RenderModule::RenderModule(Runtime& runtime) : runtime_(runtime), previous_(g_render) {
  g_render = this;
  window_ = runtime.module<Window>();
  if (window_) {
    // The window goes first when the runtime closes; the GL objects must go while its context lives.
    window_->on_close = [this] {
      renderer_.reset();
      window_ = nullptr;
    };
  }
  runtime.screenshot = [this](const std::string& file) { return screenshot(file); };
}

RenderModule::~RenderModule() {
  if (window_) window_->on_close = nullptr;
  renderer_.reset();
  offscreen_.reset();
  runtime_.screenshot = nullptr;
  if (g_render == this) g_render = previous_;
}

RenderModule* RenderModule::current() { return g_render; }

Renderer* RenderModule::renderer(std::string& error) {
  if (!gl_error_.empty()) {
    error = gl_error_;
    return nullptr;
  }
  if (window_) {
    window_->make_current();
  } else if (!offscreen_) {
    offscreen_ = OffscreenContext::create(gl_error_);
    if (!offscreen_) {
      error = gl_error_;
      return nullptr;
    }
  } else {
    offscreen_->make_current();
  }
  if (!renderer_) {
    try {
      renderer_ = std::make_unique<Renderer>();
    } catch (const std::exception& e) {
      gl_error_ = e.what();
      error = gl_error_;
      return nullptr;
    }
  }
  return renderer_.get();
}

void RenderModule::draw(Renderer& r) {
  give_track_looks(runtime_.world, track_looks_seen_);
  give_terrain_looks();
  // After the track's looks and every ready hook, so that what they built is there to merge.
  merge_static_batches();
  ScreenDrawList list;
  for (auto& source : screen_sources_) source(list);
  r.draw(runtime_.screen_width(), runtime_.screen_height(), list);
}

void RenderModule::after_timers() { advance_particles(runtime_.clock.frame_time()); }

void RenderModule::scene_unloading() { forget_track_looks(runtime_.world); }

void RenderModule::end_frame() {
  if (!window_ || window_->skip_drawing) return;
  std::string error;
  Renderer* r = renderer(error);
  if (!r) {
    warn_once("render: " + error);
    return;
  }
  draw(*r);
  r->blit_to_window(window_->drawable_width(), window_->drawable_height());
  window_->present();
}

std::optional<Image> RenderModule::render_image(std::string& error) {
  Renderer* r = renderer(error);
  if (!r) return std::nullopt;
  try {
    draw(*r);
  } catch (const std::exception& e) {
    error = e.what();
    return std::nullopt;
  }
  return r->read_pixels();
}

bool RenderModule::render_frame(std::string& error) {
  Renderer* r = renderer(error);
  if (!r) return false;
  draw(*r);
  glFinish();
  return true;
}

std::string RenderModule::screenshot(const std::string& file) {
  std::string error;
  if (window_) {
    // In a window the picture is read back from the window itself, after the same blit that shows
    // a frame, so it is what the player sees.
    Renderer* r = renderer(error);
    if (!r) return "no picture: " + error;
    draw(*r);
    r->blit_to_window(window_->drawable_width(), window_->drawable_height());
    return write_png(file, r->read_window_pixels(window_->drawable_width(), window_->drawable_height()));
  }
  auto img = render_image(error);
  if (!img) return "no picture: " + error;
  return write_png(file, *img);
}

}  // namespace engine
