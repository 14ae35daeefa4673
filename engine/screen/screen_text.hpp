// Texts: a screen text is placed like a screen texture (its object's world x, y in viewport units)
// plus a pixel offset, and anchored there by its alignment; its colour follows the same tint rule
// (0.5 neutral). A 3D text stands in the world at its object's transform, `character_size` world
// units per pixel of font size. Plain data; the renderer draws them, behaviours change them.
#pragma once
#include <string>

#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"
#include "engine/screen/rect.hpp"

namespace engine {

enum class FontStyle { Normal, Bold, Italic, BoldItalic };

// Where the anchor point lies on the text's box, and how lines are aligned within it.
struct TextAlignment {
  float horizontal = 0;  // 0 left, 0.5 centre, 1 right
  float vertical = 1;    // 0 bottom, 0.5 middle, 1 top
};
// "upper_left", "middle_center", "lower_right" ... (the two words: upper|middle|lower and
// left|center|right); false for any other text.
bool parse_alignment(const std::string& text, TextAlignment& out);

// The font size used when none is set.
constexpr int kDefaultFontSize = 16;

class ScreenText : public Component {
 public:
  std::string text;
  ResourceRef font;   // empty: the default face
  int font_size = 0;  // pixels; 0: kDefaultFontSize
  FontStyle font_style = FontStyle::Normal;
  Colour colour{0.5f, 0.5f, 0.5f, 0.5f};
  TextAlignment alignment;
  Vec2 pixel_offset{0.0f};

  int effective_font_size() const { return font_size > 0 ? font_size : kDefaultFontSize; }
  // The box the text covers, pixels from the bottom left.
  Rect screen_rect() const;
  bool shown() const;
  bool hit_test(Vec2 pixel) const { return shown() && screen_rect().contains(pixel); }

  // Authored: "text", "font", "fontsize", "fontstyle" (normal, bold, italic, bolditalic), "colour",
  // "alignment" (see parse_alignment), "offset" (pixels).
  static void describe(ClassBuilder<ScreenText>& c);

 private:
  void ready() override;  // joins the live list of screen texts (live_lists.hpp)
  void detached() override;
  std::string alignment_field_ = "upper_left", style_field_ = "normal";
};

class Text3D : public Component {
 public:
  std::string text;
  ResourceRef font;
  int font_size = 0;
  float character_size = 0.1f;
  Colour colour{1, 1, 1, 1};  // a plain colour: 3D texts are lit like the world, not tinted
  TextAlignment alignment{0.5f, 0.5f};

  static void describe(ClassBuilder<Text3D>& c);

 private:
  void ready() override;  // joins the live list of 3D texts
  void detached() override;
  std::string alignment_field_ = "middle_center";
};

bool parse_font_style(const std::string& text, FontStyle& out);

}  // namespace engine
