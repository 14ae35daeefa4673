// The renderer as an engine module. In a window it draws every frame at the end of the frame and
// shows it; headless it draws only when a screenshot is asked for, and only then makes an
// offscreen GL context (a headless run without screenshots never touches GL). It sets the
// Runtime's screenshot hook. It moves the particles on once a frame, after the timers, by the
// frame's game time, headless too, so that what a test reads is what a window would show. Screen
// sources (the screen layer) fill the list of quads and texts drawn over the scene, in the order
// they were added, each time a frame is drawn.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/image_loader.hpp"
#include "engine/core/module.hpp"
#include "engine/render/screen_draw.hpp"

namespace engine {

class Runtime;
class Window;
class Renderer;
class OffscreenContext;

class RenderModule : public Module {
 public:
  // Uses the runtime's Window module if it has one; offscreen otherwise.
  explicit RenderModule(Runtime& runtime);
  ~RenderModule() override;
  static RenderModule* current();

  void after_timers() override;
  void end_frame() override;
  void scene_unloading() override;

  // Draws the current state of the world and reads it back; on a fault, `error` says why.
  std::optional<Image> render_image(std::string& error);
  // Draws the current state of the world into the framebuffer and waits until the GPU is done
  // (the bench's frame); false, with `error`, when GL is not available.
  bool render_frame(std::string& error);
  // Writes a PNG of the current frame; returns an error text, empty on success.
  std::string screenshot(const std::string& file);

  using ScreenSource = std::function<void(ScreenDrawList&)>;
  void add_screen_source(ScreenSource source) { screen_sources_.push_back(std::move(source)); }

  // The renderer, with its context made current; null (and `error`) when GL is not available.
  Renderer* renderer(std::string& error);

 private:
  void draw(Renderer& r);
  Runtime& runtime_;
  Window* window_ = nullptr;
  std::unique_ptr<OffscreenContext> offscreen_;
  std::unique_ptr<Renderer> renderer_;
  std::string gl_error_;  // why GL could not be had; tried once
  std::vector<ScreenSource> screen_sources_;
  std::uint64_t track_looks_seen_ = 0;  // the newest object give_track_looks has looked at
  RenderModule* previous_ = nullptr;
};

}  // namespace engine
