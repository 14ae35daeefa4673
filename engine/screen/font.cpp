/*
 * Loads TrueType faces and measures text with stb_truetype. load_font turns a resource name into a
 * file and asks a process-wide cache for it, falling back to the default face when that gives
 * nothing. The cached Font carries its parsed tables, which measure_text uses to add up advances
 * and kerning one code point at a time.
 */
#include "engine/screen/font.hpp"

#include <fstream>
#include <iterator>
#include <map>

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"

namespace engine {

const char* default_font_file() { return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"; }

namespace {

std::shared_ptr<const Font> read_font(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return nullptr;
  auto font = std::make_shared<Font>();
  font->file = file;
  font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  auto info = std::make_shared<stbtt_fontinfo>();
  int offset = stbtt_GetFontOffsetForIndex(font->data.data(), 0);
  if (offset < 0 || !stbtt_InitFont(info.get(), font->data.data(), offset)) return nullptr;
  // The parsed info points into font->data, so those bytes must stay alive and unchanged for as
  // long as the info is used.
  font->info = info;
  return font;
}

std::map<std::string, std::shared_ptr<const Font>>& cache() {
  static std::map<std::string, std::shared_ptr<const Font>> c;
  return c;
}

std::shared_ptr<const Font> cached(const std::string& file) {
  auto it = cache().find(file);
  if (it != cache().end()) return it->second;
  auto f = read_font(file);
  // A failed read is stored as null too, so a broken file is not opened again on each request.
  cache()[file] = f;
  return f;
}

// Decodes one UTF-8 code point; a broken sequence yields U+FFFD and moves on by one byte.
int next_code_point(const std::string& s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  // The lead byte's high bits give the number of continuation bytes: 110 means 1, 1110 means 2,
  // 11110 means 3.
  int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
  if (n == 0) {
    ++i;
    return c;
  }
  if (n < 0 || i + n >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // Keeps the lead byte's payload bits. For C3 A9, n is 1, so C3 & 1F gives 3, and (3 << 6) | 29
  // gives E9.
  int cp = c & (0x3F >> n);
  for (int k = 1; k <= n; ++k) {
    unsigned char d = static_cast<unsigned char>(s[i + k]);
    if ((d >> 6) != 2) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (d & 0x3F);
  }
  i += n + 1;
  return cp;
}

}  // namespace

std::shared_ptr<const Font> load_font(const std::string& name) {
  if (!name.empty() && Runtime::exists()) {
    if (auto file = resources().locate(name, {".ttf"})) {
      if (auto f = cached(file->string())) return f;
      warn_once("font " + file->string() + ": not a TrueType font; using the default face");
    }
  }
  auto f = cached(default_font_file());
  if (!f) warn_once(std::string("the default font ") + default_font_file() + " cannot be read");
  return f;
}

Vec2 measure_text(const Font& font, const std::string& text, float pixel_size) {
  const auto* info = static_cast<const stbtt_fontinfo*>(font.info.get());
  if (!info || pixel_size <= 0) return Vec2(0.0f);
  float scale = stbtt_ScaleForPixelHeight(info, pixel_size);
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(info, &ascent, &descent, &gap);
  // The descent is negative in the font's units, so subtracting it adds its depth.
  float line_height = (ascent - descent + gap) * scale;
  float widest = 0, line = 0;
  int lines = 1, previous = 0;
  for (std::size_t i = 0; i < text.size();) {
    int cp = next_code_point(text, i);
    if (cp == '\n') {
      widest = std::max(widest, line);
      line = 0;
      // No kerning is applied across a line break.
      previous = 0;
      ++lines;
      continue;
    }
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(info, cp, &advance, &bearing);
    if (previous) line += stbtt_GetCodepointKernAdvance(info, previous, cp) * scale;
    line += advance * scale;
    previous = cp;
  }
  widest = std::max(widest, line);
  // The line count starts at 1, so empty text has no width but one line's height, and a trailing
  // newline adds a line.
  return Vec2(widest, line_height * lines);
}

}  // namespace engine
