// The game's window: an SDL2 window with an OpenGL 3.3 core context, resizable (the runtime's
// screen size follows its drawable size), full screen on F11. At the start of every frame it turns
// SDL's events into the input model's feed (the mouse's left button is also touch 0, real touches
// are fingers from 0 up), keys, and the behaviours' app calls (focus, minimised as paused).
// `present` shows the frame and holds the frame rate to the display's refresh (60 if unknown).
// Must be added to the runtime before the input module, so events reach the same frame.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/module.hpp"

struct SDL_Window;

namespace engine {

class Runtime;

class Window : public Module {
 public:
  // Null, with the reason in `error`, when there is no display or no GL 3.3 on it.
  static std::unique_ptr<Window> open(Runtime& runtime, std::string& error);
  ~Window() override;

  void begin_frame() override;
  void make_current();
  void present();
  bool quit_requested() const { return quit_; }
  int drawable_width() const { return w_; }
  int drawable_height() const { return h_; }

  // Called before the GL context goes, so its user can free what it holds on the GPU.
  std::function<void()> on_close;

 private:
  explicit Window(Runtime& runtime) : runtime_(runtime) {}
  void handle(const void* event);
  void update_size();
  float to_pixels_x(float x) const;
  float to_pixels_y(float y) const;

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int w_ = 0, h_ = 0;
  bool quit_ = false;
  bool fullscreen_ = false;
  double frame_period_ = 1.0 / 60;
  std::chrono::steady_clock::time_point last_present_{};
  std::map<long long, int> fingers_;  // SDL finger id to our touch id
};

}  // namespace engine
