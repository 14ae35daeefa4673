#include "engine/render/window.hpp"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {

std::string key_name(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return std::string(1, static_cast<char>('a' + (k - SDLK_a)));
  if (k >= SDLK_0 && k <= SDLK_9) return std::string(1, static_cast<char>('0' + (k - SDLK_0)));
  switch (k) {
    case SDLK_SPACE: return "space";
    case SDLK_PAGEUP: return "pageup";
    case SDLK_PAGEDOWN: return "pagedown";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_ESCAPE: return "escape";
    case SDLK_RETURN: return "return";
    case SDLK_F11: return "f11";
    default: return {};
  }
}

// Why no real video driver came up: the displays named in the environment that did not answer,
// or that none is named.
std::string why_no_display() {
  std::string named;
  for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = SDL_getenv(var);
    if (!value || !*value) continue;
    if (!named.empty()) named += " and ";
    named += std::string(var) + "=" + value;
  }
  if (named.empty()) return "DISPLAY and WAYLAND_DISPLAY are not set";
  const bool both = named.find(" and ") != std::string::npos;
  return (both ? "the displays " : "the display ") + named + " cannot be opened";
}

}  // namespace

std::unique_ptr<Window> Window::open(Runtime& runtime, std::string& error) {
  // Fingers are handled as touches of their own, never as a mouse.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + "); set DISPLAY, or run with --headless";
    return nullptr;
  }
  // SDL falls back to an invisible window when nothing else works; a player would see nothing,
  // so that counts as no display unless someone asked for it by name.
  const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    const std::string why = why_no_display();
    error = "no display to open a window on (" + why + "); " +
            (why.starts_with("the display") ? "set DISPLAY to one that answers" : "set DISPLAY") +
            ", or run with --headless";
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window(runtime));
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // the renderer draws into its own framebuffer
  w->window_ = SDL_CreateWindow("Stopline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                runtime.options().screen_width, runtime.options().screen_height,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!w->window_) {
    error = std::string("the window cannot be opened (") + SDL_GetError() + ")";
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("no OpenGL 3.3 core context on this display (") + SDL_GetError() + ")";
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_SetSwapInterval(1);
  // Without the controller subsystem the game still plays with mouse, touch and keys; controllers
  // plugged in at start come as added events like those plugged in later.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) warn(std::string("no game controllers: ") + SDL_GetError());
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w->window_), &mode) == 0 && mode.refresh_rate > 0)
    w->frame_period_ = 1.0 / mode.refresh_rate;
  w->update_size();
  w->last_present_ = std::chrono::steady_clock::now();
  Window* self = w.get();
  runtime.display.mode = [self] {
    SDL_DisplayMode m;
    if (SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(self->window_), &m) != 0)
      return DisplayMode{self->runtime_.screen_width(), self->runtime_.screen_height(), 60};
    return DisplayMode{m.w, m.h, m.refresh_rate > 0 ? m.refresh_rate : 60};
  };
  runtime.display.fullscreen = [self] { return self->fullscreen_; };
  runtime.display.request = [self](int width, int height, bool full, int) { self->request(width, height, full); };
  return w;
}

void Window::request(int width, int height, bool full) {
  if (full != fullscreen_) toggle_fullscreen();
  if (!full && width > 0 && height > 0) SDL_SetWindowSize(window_, width, height);
}

Window::~Window() {
  // The display goes back to what a headless runtime reports.
  Runtime* rt = &runtime_;
  runtime_.display.mode = [rt] { return DisplayMode{rt->screen_width(), rt->screen_height(), 60}; };
  runtime_.display.fullscreen = [] { return false; };
  runtime_.display.request = [](int, int, bool, int) {};
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
  if (on_close) on_close();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  // SDL's video stays up until the process ends: quitting it closes the X display, which unloads
  // Mesa's driver behind the leak checker's back, and nothing needs it closed earlier.
}

void Window::make_current() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void Window::update_size() {
  SDL_GL_GetDrawableSize(window_, &w_, &h_);
  if (w_ <= 0 || h_ <= 0) return;  // minimised: keep the last size
  runtime_.set_screen_size(w_, h_);
}

float Window::to_pixels_x(float x) const {
  int ww, wh;
  SDL_GetWindowSize(window_, &ww, &wh);
  // The centre of the pixel under the mouse, so screen textures and the GUI (which counts from
  // the top) agree about which pixel it is.
  return (x + 0.5f) * (ww > 0 ? static_cast<float>(w_) / ww : 1.0f);
}

float Window::to_pixels_y(float y) const {
  int ww, wh;
  SDL_GetWindowSize(window_, &ww, &wh);
  const float py = (y + 0.5f) * (wh > 0 ? static_cast<float>(h_) / wh : 1.0f);
  return static_cast<float>(h_) - py;  // SDL counts from the top, we from the bottom
}

void Window::begin_frame() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(&e);
}

void Window::send(WindowInput::Kind kind, Vec2 position, int finger, std::string key) {
  if (on_input) on_input(WindowInput{kind, position, finger, std::move(key)});
}

void Window::toggle_fullscreen() {
  // Full screen is a borderless window over the whole display rather than SDL's full-screen flag:
  // that flag asks the window manager, and where there is none (a bare X server) SDL reports the
  // display's size while the window keeps its own, so frames of the wrong size would be drawn into
  // it. Resizing the window ourselves works with and without a window manager.
  fullscreen_ = !fullscreen_;
  if (fullscreen_) {
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect display;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &display) != 0) {
      fullscreen_ = false;
      return;
    }
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
  } else {
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
  }
  // The new drawable size comes with the size-changed event, once the display has made it.
}

void Window::handle(const void* event) {
  using Kind = WindowInput::Kind;
  const SDL_Event& e = *static_cast<const SDL_Event*>(event);
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: update_size(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: runtime_.app_focus(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: runtime_.app_focus(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: runtime_.app_paused(true); break;
        case SDL_WINDOWEVENT_RESTORED: runtime_.app_paused(false); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
        send(Kind::MouseDown,
             {to_pixels_x(static_cast<float>(e.button.x)), to_pixels_y(static_cast<float>(e.button.y))});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) send(Kind::MouseUp);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which != SDL_TOUCH_MOUSEID)
        send(Kind::MouseMove,
             {to_pixels_x(static_cast<float>(e.motion.x)), to_pixels_y(static_cast<float>(e.motion.y))});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      const Vec2 pos(e.tfinger.x * static_cast<float>(w_), (1 - e.tfinger.y) * static_cast<float>(h_));
      const long long finger = static_cast<long long>(e.tfinger.fingerId);
      if (e.type == SDL_FINGERDOWN) {
        auto used = [&](int n) {
          for (const auto& [f, taken] : fingers_)
            if (taken == n) return true;
          return false;
        };
        int id = 0;  // the lowest free number, so the first finger down is touch 0
        while (used(id)) ++id;
        fingers_[finger] = id;
        send(Kind::FingerDown, pos, id);
      } else if (auto it = fingers_.find(finger); it != fingers_.end()) {
        send(e.type == SDL_FINGERUP ? Kind::FingerUp : Kind::FingerMove, pos, it->second);
        if (e.type == SDL_FINGERUP) fingers_.erase(it);
      }
      break;
    }
    case SDL_CONTROLLERDEVICEADDED: {
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);  // a device index here
      if (!pad) break;
      const int id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (pads_.count(id)) {
        SDL_GameControllerClose(pad);  // announced twice (present at start and added)
        break;
      }
      pads_[id] = pad;
      WindowInput in;
      in.kind = Kind::PadAdded;
      in.pad = id;
      if (on_input) on_input(in);
      break;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = pads_.find(e.cdevice.which);  // an instance id here
      if (it == pads_.end()) break;
      SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
      pads_.erase(it);
      WindowInput in;
      in.kind = Kind::PadRemoved;
      in.pad = e.cdevice.which;
      if (on_input) on_input(in);
      break;
    }
    case SDL_CONTROLLERAXISMOTION: {
      const char* name = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(e.caxis.axis));
      if (!name || !pads_.count(e.caxis.which)) break;
      WindowInput in;
      in.kind = Kind::PadAxis;
      in.pad = e.caxis.which;
      in.key = name;
      in.value = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      // SDL counts the sticks' y downwards; ours counts up, as the screen does.
      if (in.key == "lefty" || in.key == "righty") in.value = -in.value;
      if (on_input) on_input(in);
      break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
      const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(e.cbutton.button));
      if (!name || !pads_.count(e.cbutton.which)) break;
      WindowInput in;
      in.kind = e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::PadButtonDown : Kind::PadButtonUp;
      in.pad = e.cbutton.which;
      in.key = name;
      if (on_input) on_input(in);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      std::string name = key_name(e.key.keysym.sym);
      if (name.empty()) break;
      if (name == "f11" && e.type == SDL_KEYDOWN) toggle_fullscreen();
      send(e.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp, Vec2(0.0f), 0, std::move(name));
      break;
    }
    default: break;
  }
}

void Window::present() {
  SDL_GL_SwapWindow(window_);
  // Vsync may be off or ignored (software GL): never run faster than the display's refresh.
  using clock = std::chrono::steady_clock;
  const auto period = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(frame_period_));
  const auto next = last_present_ + period;
  const auto now = clock::now();
  if (hold_frame_rate && now < next) std::this_thread::sleep_until(next);
  last_present_ = std::max(now, next);
}

}  // namespace engine
