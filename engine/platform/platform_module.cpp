/*
 * Ties the local ad services to the frame and puts their cards on the screen. after_timers
 * advances the loads and picks up a card that a show left behind, gui_end draws it across the
 * whole screen, and begin_frame lets a press close it. An empty card_ means that none is up, and
 * all three hooks go by it.
 */
#include "engine/platform/platform_module.hpp"

#include <cassert>

#include "engine/core/runtime.hpp"
#include "engine/screen/gui.hpp"
#include "engine/screen/input.hpp"

namespace engine {

namespace {
Platform* g_current = nullptr;

// Anything pressed this frame: the mouse, a finger, a key or a controller's button.
bool any_press(const Input& in) {
  if (in.pointer_went_down()) return true;
  for (const Touch& t : in.touches())
    if (t.phase == TouchPhase::Began) return true;
  return in.any_key_went_down() || in.any_pad_button_went_down();
}
}  // namespace

Platform::Platform(PlatformSettings settings, bool open_addresses)
    : settings_(std::move(settings)), ads_(settings_.times), device_(std::make_unique<DesktopBridge>()) {
  if (open_addresses)
    web_ = std::make_unique<DesktopWebOpener>();
  else
    web_ = std::make_unique<RecordingWebOpener>();
  // The platform before this one is kept and put back by the destructor, so nested platforms must
  // be destroyed in reverse order of creation.
  previous_ = g_current;
  g_current = this;
}

Platform::~Platform() { g_current = previous_; }

Platform* Platform::current() { return g_current; }

Platform& platform() {
  assert(g_current && "the runtime has no Platform module");
  return *g_current;
}

void Platform::begin_frame() {
  Input* in = Input::current();
  if (card_.empty() || !in) return;
  // The press that closes the card is the card's: the game under it never sees it.
  const bool closing = any_press(*in);
  in->swallow_presses();
  if (closing) card_.clear();
}

void Platform::after_timers() {
  const float dt = Runtime::current().clock.unscaled_frame_time();
  ads_.tick(dt);
  if (!card_.empty()) {
    card_left_ -= dt;
    if (card_left_ <= 0) card_.clear();
  }
  // Taken after the countdown, so a new card starts with its full card_seconds rather than losing
  // this frame's time. It replaces any card still up.
  if (std::string next = ads_.take_card(); !next.empty()) {
    card_ = std::move(next);
    card_left_ = settings_.times.card_seconds;
  }
}

void Platform::gui_end() {
  Gui* gui = Gui::current();
  if (card_.empty() || !gui || !gui->in_pass()) return;
  const Runtime& rt = Runtime::current();
  gui->texture(Rect{0, 0, static_cast<float>(rt.screen_width()), static_cast<float>(rt.screen_height())}, card_);
}

}  // namespace engine
