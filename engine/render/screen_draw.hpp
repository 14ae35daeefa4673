// What the screen layer hands the renderer to draw over the 3D scene each frame: textured quads
// and texts in pixels (origin bottom left), in drawing order, with their colour already tinted
// (drawn = texel x colour). The renderer asks its screen sources for a fresh list whenever it
// draws a frame, so a screenshot between frames shows the same as the window.
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/core/values.hpp"

namespace engine {

struct DrawQuad {
  Vec2 position{0, 0};  // bottom-left corner, pixels
  Vec2 size{0, 0};      // pixels
  std::string texture;  // a PNG resource path; empty: plain colour
  Colour colour{1, 1, 1, 1};
  Vec2 uv_min{0, 0}, uv_max{1, 1};
};

struct DrawText {
  std::string text;
  std::string font;  // resource name; empty: the default bold face
  int size_px = 32;
  Vec2 origin{0, 0};  // left end of the first line's baseline, pixels
  Colour colour{1, 1, 1, 1};
};

// A text standing in the world (a 3D text): glyphs laid out as for a DrawText, in the plane of
// `model`'s x and y, one font pixel one unit of `model`. Drawn with the scene, hidden by what
// stands before it.
struct WorldText {
  std::string text;
  std::string font;
  int size_px = 32;
  Mat4 model{1.0f};
  Colour colour{1, 1, 1, 1};
};

using DrawItem = std::variant<DrawQuad, DrawText, WorldText>;
using ScreenDrawList = std::vector<DrawItem>;

}  // namespace engine
