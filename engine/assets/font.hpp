// TrueType text on the CPU: a font face at a pixel size is baked once into a one-channel glyph
// atlas, and texts are laid out into glyph quads (pixels, origin bottom left, from the left end of
// the first line's baseline; "\n" starts a new line below). Every font name falls back to the
// bundled bold face (DejaVu Sans Bold stands in for the game's display font) unless the content
// has a .ttf of that name. No GL: the screen layer measures texts headless.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/values.hpp"

namespace engine {

struct GlyphQuad {
  Vec2 min, max;        // pixels relative to the text's origin
  Vec2 uv_min, uv_max;  // in the atlas, v = 0 at the atlas's bottom row
};

struct TextLayout {
  std::vector<GlyphQuad> glyphs;
  float width = 0;    // of the widest line
  float ascent = 0;   // above the first baseline
  float descent = 0;  // below the last baseline (positive)
  int lines = 1;
};

class FontAtlas {
 public:
  int size_px = 0;
  int width = 0, height = 0;
  std::vector<std::uint8_t> coverage;  // width * height, bottom row first
  std::uint64_t id = 0;                // unique per atlas, for the GPU cache

  TextLayout layout(const std::string& text) const;

 private:
  friend std::shared_ptr<const FontAtlas> font_atlas(const std::string&, int);
  struct Glyph {
    float x0, y0, x1, y1;  // baked box in atlas pixels, y down
    float xoff, yoff, advance;
  };
  std::vector<Glyph> glyphs_;  // code points 32..255
  float ascent_ = 0, descent_ = 0, line_gap_ = 0;
};

// The atlas of `font` (a resource name, "" for the default) at a pixel size (clamped 4..256);
// null only when no font file at all can be read.
std::shared_ptr<const FontAtlas> font_atlas(const std::string& font, int size_px);
// Width and height of a text as it would be drawn.
Vec2 measure_text(const std::string& font, int size_px, const std::string& text);

}  // namespace engine
