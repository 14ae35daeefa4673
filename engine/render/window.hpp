// The game's window: an SDL2 window with an OpenGL 3.3 core context, resizable (the runtime's
// screen size follows its drawable size), full screen on F11 and back to the size it had. At the
// start of every frame it turns SDL's events into plain input events handed to `on_input` (app
// passes them to the input model; the window knows nothing of it), and into the behaviours' app
// calls (focus, minimised as paused). `present` shows the frame and holds the frame rate to the
// display's refresh (60 if unknown). Game controllers are opened as they are plugged in and
// closed as they go. Must be added to the runtime before the input module, so
// events reach the same frame.
#pragma once
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/module.hpp"
#include "engine/core/values.hpp"

struct SDL_Window;

namespace engine {

class Runtime;

// One event of the mouse's left button, a finger, a key or a game controller. Positions are
// pixels of the drawable, origin bottom left; fingers are numbered from 0 up, the lowest free
// number first. Controllers are numbered as long as they are plugged in; their axes and buttons
// carry the input model's names ("lefty", "righttrigger", "a", "start" ...), stick values -1 to 1
// with right and up positive, triggers 0 to 1.
struct WindowInput {
  enum class Kind {
    MouseDown,
    MouseMove,
    MouseUp,
    FingerDown,
    FingerMove,
    FingerUp,
    KeyDown,
    KeyUp,
    PadAdded,
    PadRemoved,
    PadAxis,
    PadButtonDown,
    PadButtonUp
  };
  Kind kind = Kind::MouseMove;
  Vec2 position{0.0f};
  int finger = 0;
  std::string key;  // the input model's key names ("a", "space", "f11" ...), or a controller's axis or button
  int pad = 0;
  float value = 0;  // a controller's axis
};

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
  // Receives every input event; events before it is set are dropped.
  std::function<void(const WindowInput&)> on_input;
  // `present` waits for the display's next refresh; a benchmark of the frame's cost turns it off.
  bool hold_frame_rate = true;
  // The frame is played but not drawn nor shown: a replay faster than the display catching up.
  bool skip_drawing = false;

 private:
  explicit Window(Runtime& runtime) : runtime_(runtime) {}
  void handle(const void* event);
  void update_size();
  void toggle_fullscreen();
  // What the runtime's display asks for: full screen, or a window of that size.
  void request(int width, int height, bool fullscreen);
  void send(WindowInput::Kind kind, Vec2 position = Vec2(0.0f), int finger = 0, std::string key = {});
  float to_pixels_x(float x) const;
  float to_pixels_y(float y) const;

  Runtime& runtime_;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int w_ = 0, h_ = 0;
  bool quit_ = false;
  bool fullscreen_ = false;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;  // where the window was before full screen
  double frame_period_ = 1.0 / 60;
  std::chrono::steady_clock::time_point last_present_{};
  std::map<long long, int> fingers_;  // SDL finger id to our touch id
  std::map<int, void*> pads_;         // SDL joystick instance id to its open controller
};

}  // namespace engine
