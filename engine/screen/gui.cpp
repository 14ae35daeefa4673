/*
 * Judges clicks from one snapshot of the pointer that a whole pass shares. gui_begin samples the
 * Input module and settles the press and release flags, controls test their rectangles against
 * them and append to draws_, and gui_end finishes a released press. A press may span many passes,
 * so its flag and origin outlive each one, while areas last only for the pass.
 */
#include "engine/screen/gui.hpp"

#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/screen/input.hpp"

namespace engine {
namespace {
Gui* g_current = nullptr;
}

const GuiStyle& GuiSkin::style(std::string_view name) const {
  auto it = styles.find(name);
  if (it != styles.end()) return it->second;
  warn_once("GUI skin has no style \"" + std::string(name) + "\"; using the label style");
  return label;
}

Gui* Gui::current() { return g_current; }
Gui::Gui() : skin_(std::make_shared<GuiSkin>()), previous_(g_current) { g_current = this; }
Gui::~Gui() {
  if (g_current == this) g_current = previous_;
}

void Gui::set_skin(std::shared_ptr<const GuiSkin> skin) {
  // A null skin becomes a default one, so skin_ can be dereferenced without a check.
  skin_ = skin ? std::move(skin) : std::make_shared<GuiSkin>();
}

void Gui::gui_begin() {
  draws_.clear();
  areas_.clear();
  in_pass_ = true;
  released_ = false;
  const Input* input = Runtime::current().module<Input>();
  if (!input) return;
  Vec2 p = input->pointer_position();
  // Input counts y up from the bottom: on a screen 720 high, a pointer at y 700 lands at 20 here.
  pointer_ = Vec2(p.x, static_cast<float>(Runtime::current().screen_height()) - p.y);
  if (input->pointer_went_down()) {
    pressing_ = true;
    press_origin_ = pointer_;
  }
  // pressing_ stays true through the releasing pass, as button needs both flags to see the click.
  if (input->pointer_went_up() && pressing_) released_ = true;
  if (!input->pointer_held() && !released_) pressing_ = false;
}

void Gui::gui_end() {
  if (!areas_.empty()) warn_once("GUI pass ended with an area still open (begin_area without end_area)");
  areas_.clear();
  in_pass_ = false;
  if (released_) pressing_ = false;
}

void Gui::scene_unloading() {
  // A press that began in the old scene must not end as a click in the new one.
  pressing_ = released_ = false;
  draws_.clear();
}

bool Gui::usable(const char* what) const {
  if (!in_pass_) warn_once(std::string("GUI ") + what + " called outside the GUI pass; ignored");
  return in_pass_;
}

Rect Gui::placed(Rect r) const {
  if (!areas_.empty()) {
    // Entries are absolute corners, so the last one suffices: an area at (10, 20) opened inside
    // one at (100, 50) is stored as (110, 70).
    r.x += areas_.back().x;
    r.y += areas_.back().y;
  }
  return r;
}

// Sliding off a control suspends the press and sliding back resumes it, since origin and present
// position must both be inside.
bool Gui::press_inside(const Rect& r) const { return pressing_ && r.contains(press_origin_) && r.contains(pointer_); }

void Gui::texture(Rect rect, const std::string& texture) {
  if (!usable("texture")) return;
  draws_.push_back({GuiDraw::Kind::Texture, placed(rect), texture, {}, {}, false});
}

void Gui::label(Rect rect, const std::string& text) { label(rect, text, skin_->label); }
void Gui::label(Rect rect, const std::string& text, const GuiStyle& style) {
  if (!usable("label")) return;
  draws_.push_back({GuiDraw::Kind::Label, placed(rect), style.background, text, style, false});
}

bool Gui::button(Rect rect, const std::string& text) { return button(rect, text, skin_->button); }
bool Gui::button(Rect rect, const std::string& text, const GuiStyle& style) {
  if (!usable("button")) return false;
  Rect r = placed(rect);
  bool inside = press_inside(r);
  // Not drawn as held in the releasing pass, where the click is returned instead.
  draws_.push_back({GuiDraw::Kind::Button, r, style.background, text, style, inside && !released_});
  return inside && released_;
}

bool Gui::repeat_button(Rect rect, const std::string& text) { return repeat_button(rect, text, skin_->button); }
bool Gui::repeat_button(Rect rect, const std::string& text, const GuiStyle& style) {
  if (!usable("repeat button")) return false;
  Rect r = placed(rect);
  bool held = press_inside(r) && !released_;
  draws_.push_back({GuiDraw::Kind::RepeatButton, r, style.background, text, style, held});
  return held;
}

void Gui::begin_area(Rect rect) {
  if (!usable("area")) return;
  areas_.push_back(Vec2(placed(rect).x, placed(rect).y));
}

void Gui::end_area() {
  if (!usable("area")) return;
  if (areas_.empty()) {
    warn_once("GUI end_area without begin_area; ignored");
    return;
  }
  areas_.pop_back();
}

}  // namespace engine
