// Keys and game controllers on the menu's pages: the arrow keys (or the d-pad or the left stick)
// move a gold frame between the controls on the screen, Return, Space or the pad's A press the
// framed one, and Escape or the pad's B press the page's home button. A press is a finger of our
// own put down on the control's centre, so every page answers it exactly as it answers a player's
// finger. Only controls that are on the screen, settled and plainly visible can be framed (a
// locked level or a page-turn button pointing nowhere is dimmed and skipped). The frame shows
// once a key or the pad is used and goes when the mouse or a finger presses. The controls are the
// pages' buttons and a tile for every level the menu data offers, found once (again only should one
// go). Owns the frame "Menufocus" and its finger; reads the controls' places.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"
#include "engine/screen/rect.hpp"

class Menukeys : public engine::Behaviour {
 public:
  static constexpr int kFinger = 1100;  // above any finger the screen gives, apart from the HUD's

  void first_frame() override;
  void frame() override;

  // The control framed now, empty for none.
  const std::string& focused() const { return focus_; }

 private:
  enum class Step { None, Left, Right, Up, Down };
  struct Control {
    std::string name;
    engine::ObjectRef object;
  };
  struct Placed {
    const std::string* name;
    engine::Rect rect;
  };
  std::optional<engine::Rect> reachable(const std::string& name);
  std::optional<engine::Rect> reachable(Control& control);
  std::vector<Placed> reachable_controls();
  Step step_wanted();
  bool pad_stick_edge(float x, float y);
  void move_focus(Step step);
  void press(const std::string& control);
  void draw_frame();

  std::vector<Control> controls_;  // in order of preference
  std::string focus_;
  bool shown_ = false;
  bool placed_by_player_ = false;
  bool finger_down_ = false;
  bool stick_centred_ = true;
  engine::ObjectRef frame_;
};
