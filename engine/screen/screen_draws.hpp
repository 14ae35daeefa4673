// What the screen layer shows this frame, as one ordered list for the renderer: the screen
// textures and texts of active objects (by position z, then creation order), then what the last
// GUI pass drew, in its order. Every entry is in pixels with the origin at the bottom left and
// carries the colour to draw with (tint rule applied for screen elements). Also registers the
// screen properties the script runner reads (`obj NAME.alpha`, `.rect.x`, `.texture` ...).
#pragma once
#include <string>
#include <vector>

#include "engine/core/values.hpp"
#include "engine/screen/rect.hpp"
#include "engine/screen/screen_text.hpp"

namespace engine {

struct ScreenDraw {
  enum class Kind { Texture, Text };
  Kind kind = Kind::Texture;
  Rect rect;                  // pixels, origin bottom left
  std::string texture;        // Texture: the resource path
  Rect uv{0, 0, 1, 1};        // Texture: the part of the texture stretched over rect
  Colour colour{1, 1, 1, 1};  // multiplies the texel (or the glyph), alpha included
  std::string text;           // Text
  std::string font;           // Text: resource name, empty for the default face
  int font_size = 0;          // Text: pixels
  FontStyle font_style = FontStyle::Normal;
  TextAlignment alignment;  // Text: how lines sit inside rect
};

std::vector<ScreenDraw> collect_screen_draws();

// The 3D texts to draw this frame: the first of each active object that has one, with a text, in
// the objects' creation order (from the live list, not a walk over the scene).
std::vector<const Text3D*> texts_in_the_world();

// Adds alpha, texture, text, fontsize, inset.x/y/w/h and rect.x/y/w/h to the object properties,
// and the screen textures' and texts' alphas to the alpha parts (register_screen_alpha).
void register_screen_properties();
void register_screen_alpha();

}  // namespace engine
