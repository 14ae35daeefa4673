// The immediate-mode GUI: controls drawn anew in every GUI pass (step 6 of the frame, between the
// module's gui_begin and gui_end), in pixels from the top left of the screen. What a pass draws is
// recorded in order (`draws()`), kept until the next pass begins, so tests and the renderer read
// the same list. Controls read the primary pointer of the Input module; a button is true in the
// pass in which a press that began inside it ends inside it, a repeat button in every pass while a
// press that began inside it is held inside it. Calls outside a pass draw nothing and return false.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/module.hpp"
#include "engine/core/values.hpp"
#include "engine/screen/rect.hpp"
#include "engine/screen/screen_text.hpp"

namespace engine {

class Input;

struct GuiStyle {
  std::string font;   // resource name, empty: the default face
  int font_size = 0;  // 0: kDefaultFontSize
  Colour colour{1, 1, 1, 1};
  FontStyle font_style = FontStyle::Normal;
  TextAlignment alignment{0, 1};
  std::string background;  // texture drawn behind the control, empty for none
};

// A set of named styles; `label` and `button` are what controls use when given no style.
struct GuiSkin {
  GuiStyle label;
  GuiStyle button = centred();
  static GuiStyle centred() {
    GuiStyle s;
    s.alignment = {0.5f, 0.5f};
    return s;
  }
  std::map<std::string, GuiStyle, std::less<>> styles;
  // The named style; the label style (and one warning) for an unknown name.
  const GuiStyle& style(std::string_view name) const;
};

struct GuiDraw {
  enum class Kind { Texture, Label, Button, RepeatButton };
  Kind kind = Kind::Texture;
  Rect rect;            // pixels from the top left, areas applied
  std::string texture;  // stretched over rect; empty for none
  std::string text;
  GuiStyle style;
  bool held = false;  // a button being pressed
};

class Gui : public Module {
 public:
  static Gui* current();
  Gui();
  ~Gui() override;

  void texture(Rect rect, const std::string& texture);
  void label(Rect rect, const std::string& text);
  void label(Rect rect, const std::string& text, const GuiStyle& style);
  bool button(Rect rect, const std::string& text);
  bool button(Rect rect, const std::string& text, const GuiStyle& style);
  bool repeat_button(Rect rect, const std::string& text);
  bool repeat_button(Rect rect, const std::string& text, const GuiStyle& style);
  // Rectangles inside an area are relative to its top left corner; areas nest.
  void begin_area(Rect rect);
  void end_area();

  void set_skin(std::shared_ptr<const GuiSkin> skin);
  const GuiSkin& skin() const { return *skin_; }

  bool in_pass() const { return in_pass_; }
  const std::vector<GuiDraw>& draws() const { return draws_; }

  void gui_begin() override;
  void gui_end() override;
  void scene_unloading() override;

 private:
  bool usable(const char* what) const;
  Rect placed(Rect r) const;
  bool press_inside(const Rect& r) const;

  std::shared_ptr<const GuiSkin> skin_;
  std::vector<GuiDraw> draws_;
  std::vector<Vec2> areas_;
  bool in_pass_ = false;
  // The primary pointer this pass, in GUI pixels (from the top left).
  Vec2 pointer_{0.0f};
  bool pressing_ = false, released_ = false;
  Vec2 press_origin_{0.0f};
  Gui* previous_ = nullptr;
};

}  // namespace engine
