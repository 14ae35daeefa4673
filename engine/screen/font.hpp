// Fonts by resource name and the measuring of texts set in them. A font is a TrueType file among
// the resources ("Fonts/Timer" is content/resources/Fonts/Timer.ttf); the empty name, or one that
// cannot be found, is the game's default bold face. The one place that compiles stb_truetype;
// the renderer rasterises glyphs from the same loaded font.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/values.hpp"

namespace engine {

struct Font {
  std::string file;                 // the file it was read from
  std::vector<unsigned char> data;  // the whole TrueType file
  std::shared_ptr<void> info;       // the parsed font (stbtt_fontinfo)
};

// The default bold face.
const char* default_font_file();
// The font for `name`, loaded once; null only when not even the default face can be read.
std::shared_ptr<const Font> load_font(const std::string& name);

// Size in pixels of `text` set at `pixel_size` (the height from lowest descent to highest ascent):
// the widest line's advance, and the line height times the number of lines.
Vec2 measure_text(const Font& font, const std::string& text, float pixel_size);

}  // namespace engine
