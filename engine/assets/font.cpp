/*
 * Bakes a font file into a glyph atlas once per name and size, and turns texts into positioned
 * quads. font_atlas takes the bytes from font_file, bakes them and caches the result; layout then
 * works from the baked glyph table alone, and measure_text joins the two steps. The caches are
 * function statics without a lock and drop nothing, so they last as long as the process.
 */
#include "engine/assets/font.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include <stb_truetype.h>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"

namespace engine {
namespace {
constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr int kFirst = 32, kCount = 224;  // printable ASCII and Latin-1

// An unreadable file is remembered as an empty entry, so it is opened and warned about once. The
// returned pointer stays good because map entries do not move and none is erased.
const std::vector<std::uint8_t>* font_file(const std::string& font) {
  static std::map<std::string, std::vector<std::uint8_t>> files;
  std::string path = kDefaultFontFile;
  if (!font.empty() && Runtime::exists())
    if (auto p = Runtime::current().resources.locate(font, {".ttf"}, false)) path = p->string();
  auto it = files.find(path);
  if (it != files.end()) return it->second.empty() ? nullptr : &it->second;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (bytes.empty()) warn("font " + path + " cannot be read; texts are not drawn");
  auto& slot = files[path] = std::move(bytes);
  return slot.empty() ? nullptr : &slot;
}

// UTF-8 to code points; anything outside Latin-1 becomes '?'.
std::vector<int> code_points(const std::string& text) {
  std::vector<int> out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // Two bytes are decoded: C3 A9 gives (3 << 6) | 0x29 = 233. Longer sequences are skipped whole
    // and give one '?'; a stray continuation byte gives its own '?'.
    int cp = '?', len = 1;
    if (c < 0x80)
      cp = c;
    else if ((c & 0xE0) == 0xC0 && i + 1 < text.size())
      cp = ((c & 0x1F) << 6) | (text[i + 1] & 0x3F), len = 2;
    else if ((c & 0xF0) == 0xE0)
      len = 3;
    else if ((c & 0xF8) == 0xF0)
      len = 4;
    // Two bytes can encode up to 0x7FF; the cut at 256 keeps layout's index inside the glyph
    // table.
    out.push_back(cp < 256 ? cp : '?');
    i += static_cast<std::size_t>(len);
  }
  return out;
}
}  // namespace

std::shared_ptr<const FontAtlas> font_atlas(const std::string& font, int size_px) {
  static std::map<std::pair<std::string, int>, std::shared_ptr<const FontAtlas>> cache;
  static std::uint64_t next_id = 1;
  // Clamping before the key is made lets sizes 256 and 1000 share one atlas.
  size_px = std::clamp(size_px, 4, 256);
  auto key = std::make_pair(font, size_px);
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  const auto* file = font_file(font);
  if (!file) return nullptr;

  stbtt_fontinfo info;
  if (!stbtt_InitFont(&info, file->data(), stbtt_GetFontOffsetForIndex(file->data(), 0))) {
    warn_once("font \"" + font + "\" is not a TrueType font; texts are not drawn");
    return nullptr;
  }
  auto atlas = std::make_shared<FontAtlas>();
  atlas->size_px = size_px;
  atlas->id = next_id++;
  const float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(size_px));
  int asc, desc, gap;
  stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
  atlas->ascent_ = asc * scale;
  // stb_truetype gives the descent as a negative number; here it is kept positive.
  atlas->descent_ = -desc * scale;
  atlas->line_gap_ = gap * scale;

  std::vector<stbtt_bakedchar> baked(kCount);
  std::vector<std::uint8_t> top_first;
  int side = 128;
  // The square doubles from 128 until the bake returns a positive number, meaning that each glyph
  // fitted. At 4096 the loop ends with whatever fitted.
  for (;; side *= 2) {
    top_first.assign(static_cast<std::size_t>(side) * side, 0);
    if (stbtt_BakeFontBitmap(file->data(), 0, static_cast<float>(size_px), top_first.data(), side, side, kFirst, kCount,
                             baked.data()) > 0 ||
        side >= 4096)
      break;
  }
  atlas->width = atlas->height = side;
  atlas->coverage.resize(top_first.size());
  // The bake writes the top row first; row y moves to side - 1 - y.
  for (int y = 0; y < side; ++y)
    std::copy_n(top_first.begin() + static_cast<std::ptrdiff_t>(y) * side, side,
                atlas->coverage.begin() + static_cast<std::ptrdiff_t>(side - 1 - y) * side);
  atlas->glyphs_.reserve(kCount);
  for (const auto& b : baked)
    atlas->glyphs_.push_back({static_cast<float>(b.x0), static_cast<float>(b.y0), static_cast<float>(b.x1),
                              static_cast<float>(b.y1), b.xoff, b.yoff, b.xadvance});
  cache[key] = atlas;
  return atlas;
}

TextLayout FontAtlas::layout(const std::string& text) const {
  TextLayout out;
  out.ascent = ascent_;
  out.descent = descent_;
  const float line_height = ascent_ + descent_ + line_gap_;
  float x = 0, y = 0;
  for (int cp : code_points(text)) {
    if (cp == '\n') {
      out.width = std::max(out.width, x);
      x = 0;
      y -= line_height;
      ++out.lines;
      continue;
    }
    // Other control characters, such as tab, take no room; without this test the index would be
    // negative.
    if (cp < kFirst) continue;
    const Glyph& g = glyphs_[static_cast<std::size_t>(cp - kFirst)];
    // A glyph with an empty box, such as the space, draws nothing but still moves x on.
    if (g.x1 > g.x0) {
      GlyphQuad q;
      // Baked offsets are y down from the baseline; ours are y up.
      q.min = {x + g.xoff, y - (g.yoff + (g.y1 - g.y0))};
      q.max = {x + g.xoff + (g.x1 - g.x0), y - g.yoff};
      // v is turned over to match the flipped coverage rows.
      q.uv_min = {g.x0 / width, 1 - g.y1 / height};
      q.uv_max = {g.x1 / width, 1 - g.y0 / height};
      out.glyphs.push_back(q);
    }
    x += g.advance;
  }
  // The last line has no line break to record its width.
  out.width = std::max(out.width, x);
  return out;
}

Vec2 measure_text(const std::string& font, int size_px, const std::string& text) {
  auto atlas = font_atlas(font, size_px);
  if (!atlas) return {0, 0};
  TextLayout l = atlas->layout(text);
  const float line_height = l.ascent + l.descent;
  return {l.width, line_height + (l.lines - 1) * (line_height + 0)};
}

}  // namespace engine
