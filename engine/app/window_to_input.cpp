/*
 * Installs one handler on the window that turns each event into the matching feed call on the
 * input model. Presses and releases of keys and pad buttons, and the coming and going of pads,
 * share a call and differ only in the flag derived from the event's kind.
 */
#include "engine/app/window_to_input.hpp"

#include "engine/render/window.hpp"
#include "engine/screen/input.hpp"

namespace engine {

void connect_window_to_input(Window& window, Input& input) {
  // The handler keeps a reference to input, not a copy, and takes the place of whatever on_input
  // held before.
  window.on_input = [&input](const WindowInput& e) {
    using Kind = WindowInput::Kind;
    switch (e.kind) {
      case Kind::MouseDown:
        input.set_mouse_is_touch(true);
        input.feed_pointer_down(e.position);
        break;
      case Kind::MouseMove: input.feed_pointer_move(e.position); break;
      case Kind::MouseUp: input.feed_pointer_up(); break;
      case Kind::FingerDown:
      case Kind::FingerMove:
      case Kind::FingerUp:
        // Set for finger events of every kind, not just the first touch; the next mouse press sets
        // it back to true.
        input.set_mouse_is_touch(false);
        input.feed_touch(e.finger,
                         e.kind == Kind::FingerDown   ? TouchPhase::Began
                         : e.kind == Kind::FingerMove ? TouchPhase::Moved
                                                      : TouchPhase::Ended,
                         e.position);
        break;
      case Kind::KeyDown:
      case Kind::KeyUp: input.feed_key(e.key, e.kind == Kind::KeyDown); break;
      case Kind::PadAdded:
      case Kind::PadRemoved: input.feed_pad_connected(e.pad, e.kind == Kind::PadAdded); break;
      case Kind::PadAxis: input.feed_pad_axis(e.pad, e.key, e.value); break;
      case Kind::PadButtonDown:
      case Kind::PadButtonUp: input.feed_pad_button(e.pad, e.key, e.kind == Kind::PadButtonDown); break;
    }
  };
}

}  // namespace engine
