/*
 * Turns the authored strings of screen and 3D texts into typed alignment and style values, and
 * works out the pixel box of a screen text. The strings are read once, in ready(), which also
 * enters the component in its live list; from then on only the typed members count. The box is
 * measured at each call, so it follows changes of text, font, size and position without any
 * notice.
 */
#include "engine/screen/screen_text.hpp"

#include "engine/assets/font.hpp"
#include "engine/core/live_lists.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/screen/screen_texture.hpp"

namespace engine {

// Splits at the first underscore and writes to out only when both words are known, so a failed
// parse leaves the caller's value alone. "lower_right" gives vertical 0 and horizontal 1.
bool parse_alignment(const std::string& text, TextAlignment& out) {
  auto sep = text.find('_');
  if (sep == std::string::npos) return false;
  std::string v = text.substr(0, sep), h = text.substr(sep + 1);
  TextAlignment a;
  if (v == "upper")
    a.vertical = 1;
  else if (v == "middle")
    a.vertical = 0.5f;
  else if (v == "lower")
    a.vertical = 0;
  else
    return false;
  if (h == "left")
    a.horizontal = 0;
  else if (h == "center")
    a.horizontal = 0.5f;
  else if (h == "right")
    a.horizontal = 1;
  else
    return false;
  out = a;
  return true;
}

// As with parse_alignment, an unknown word leaves out unchanged.
bool parse_font_style(const std::string& text, FontStyle& out) {
  if (text == "normal")
    out = FontStyle::Normal;
  else if (text == "bold")
    out = FontStyle::Bold;
  else if (text == "italic")
    out = FontStyle::Italic;
  else if (text == "bolditalic")
    out = FontStyle::BoldItalic;
  else
    return false;
  return true;
}

namespace {
std::string where(const Component& c) { return c.object() ? "object \"" + c.object()->name + "\"" : "a text"; }
}  // namespace

// Finds the anchor as a rectangle of no size, then shifts the box back by the aligned share of its
// size. With the object at (0.5, 0.5) on an 800 by 600 screen, no offset and a text of 100 by 20,
// "middle_center" puts the anchor at (400, 300) and the corner at (350, 290).
Rect ScreenText::screen_rect() const {
  Vec2 size = measure_text(font.path, effective_font_size(), text);
  Vec3 at = object() ? object()->position() : Vec3(0.0f);
  Rect anchor = screen_rect_at(at, Rect{pixel_offset.x, pixel_offset.y, 0, 0});
  return Rect{anchor.x - size.x * alignment.horizontal, anchor.y - size.y * alignment.vertical, size.x, size.y};
}

bool ScreenText::shown() const { return object() && object()->active() && !text.empty(); }

void ScreenText::describe(ClassBuilder<ScreenText>& c) {
  // Alignment and style are bound to the string fields, not to the public members, which ready()
  // fills from them.
  c.field("text", &ScreenText::text)
      .field("font", &ScreenText::font)
      .field("fontsize", &ScreenText::font_size)
      .field("fontstyle", &ScreenText::style_field_)
      .field("colour", &ScreenText::colour)
      .field("alignment", &ScreenText::alignment_field_)
      .field("offset", &ScreenText::pixel_offset);
}

void ScreenText::ready() {
  join_live(this);
  // A bad value only warns: the member keeps what it had, upper left unless it was changed before.
  if (!parse_alignment(alignment_field_, alignment))
    warn(where(*this) + ": ScreenText alignment \"" + alignment_field_ +
         "\" is not upper|middle|lower_left|center|right");
  if (!parse_font_style(style_field_, font_style))
    warn(where(*this) + ": ScreenText fontstyle \"" + style_field_ + "\" is not normal, bold, italic or bolditalic");
}

void Text3D::describe(ClassBuilder<Text3D>& c) {
  c.field("text", &Text3D::text)
      .field("font", &Text3D::font)
      .field("fontsize", &Text3D::font_size)
      .field("charactersize", &Text3D::character_size)
      .field("colour", &Text3D::colour)
      .field("alignment", &Text3D::alignment_field_);
}

void Text3D::ready() {
  join_live(this);
  if (!parse_alignment(alignment_field_, alignment))
    warn(where(*this) + ": Text3D alignment \"" + alignment_field_ + "\" is not upper|middle|lower_left|center|right");
}

// Undoes the join_live of ready(), so that the live list does not keep a pointer to a component
// that has left.
void ScreenText::detached() { leave_live(this); }
void Text3D::detached() { leave_live(this); }

}  // namespace engine
