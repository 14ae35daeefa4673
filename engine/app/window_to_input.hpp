// Joins the window to the input model: the window's events become the input model's feed (the
// mouse's left button is the pointer and also touch 0; a finger turns that off; controllers'
// comings, goings, axes and buttons pass as they are). Neither of the two knows the other; this is
// the only place they meet.
#pragma once

namespace engine {

class Window;
class Input;

// The input model must outlive the window's events (both belong to the same Runtime).
void connect_window_to_input(Window& window, Input& input);

}  // namespace engine
