/*
 * Draws the game's textures in software and writes them as PNG files. A shape is either an inside
 * test, which Canvas::fill samples sixteen times a pixel, or a signed distance, negative inside,
 * which paint turns into a soft edge through cover. Both blend onto the canvas's float pixels, and
 * Canvas::save turns these into bytes at the end. Buttons, panels and scenes are stacks of such
 * layers, so the order of calls decides what lies on top. Coordinates are in pixels with y growing
 * downwards, and only write works without a canvas, straight from a colour function.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/assets/font.hpp"

// The PNG writer itself is built into the engine's assets library, which also bakes the captions.
#include <stb_image_write.h>

namespace art {

// `shade` gets the pixel's middle as shares of the picture, so at w = 64 the first column is 0.5 /
// 64, about 0.008. It is asked once a pixel, so any smooth edge has to come from `shade` itself.
// The folder must already exist; a failed write is reported on stderr and returns false.
bool write(const std::string& folder, const char* name, int w, int h, const std::function<Rgba(float, float)>& shade) {
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = shade((x + 0.5f) / w, (y + 0.5f) / h);
      unsigned char* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  std::string file = folder + "/" + name + ".png";
  if (!stbi_write_png(file.c_str(), w, h, 4, px.data(), w * 4)) {
    std::fprintf(stderr, "make_textures: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

namespace {
// Fills the part of the box that lies on the canvas. `inside` is tried at 4 x 4 points in each
// pixel and the share of hits scales the alpha, so 8 hits of 16 blend at half strength. `colour`
// is asked only once, at the pixel's middle, which at an edge may lie just outside the shape;
// gradients must cope with that.
void fill_rows(Canvas& c, int x0, int y0, int x1, int y1, const std::function<bool(float, float)>& inside,
               const std::function<Rgba(float, float)>& colour) {
  for (int y = std::max(0, y0); y < std::min(c.h, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(c.w, x1); ++x) {
      int hits = 0;
      for (int sy = 0; sy < 4; ++sy)
        for (int sx = 0; sx < 4; ++sx) hits += inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4);
      if (!hits) continue;
      const Rgba k = colour(x + 0.5f, y + 0.5f);
      c.blend(x, y, k.r / 255.0f, k.g / 255.0f, k.b / 255.0f, k.a / 255.0f * hits / 16.0f);
    }
}
}  // namespace

void Canvas::fill(const std::function<bool(float, float)>& inside, const std::function<Rgba(float, float)>& colour) {
  fill_rows(*this, 0, 0, w, h, inside, colour);
}

// The box only saves time on small shapes, as `inside` still decides. It must enclose the whole
// shape, since anything more than the small margin added here is cut off.
void Canvas::fill_within(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside,
                         Rgba c) {
  fill_rows(*this, static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
            static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1, inside,
            [c](float, float) { return c; });
}

void Canvas::fill(const std::function<bool(float, float)>& inside, Rgba c) {
  fill(inside, [c](float, float) { return c; });
}

// `y` is the baseline, and `x` the left end of the text or, without `left`, its middle. The glyph
// coverage is worked out once into a buffer, then each pixel gets shadow, rim and letter from it.
// Without an atlas nothing is drawn.
void Canvas::text(const std::string& s, int size, float x, float y, Rgba colour, int rim, bool left) {
  auto atlas = engine::font_atlas("", size);
  if (!atlas) return;
  const engine::TextLayout l = atlas->layout(s);
  const float x0 = left ? x : x - l.width / 2;
  auto coverage = [&](float gx, float gy) {  // atlas coverage under canvas point (gx, gy)
    // The first glyph box holding the point decides. Its place within the box is carried over to
    // the same share of the glyph's atlas area, and the nearest atlas pixel is read; the clamp
    // keeps rounding at the atlas border from reading past it.
    for (const engine::GlyphQuad& g : l.glyphs) {
      const float lx = gx - x0, ly = y - gy;  // layout space: y up from the baseline
      if (lx < g.min.x || lx >= g.max.x || ly < g.min.y || ly >= g.max.y) continue;
      const float u = g.uv_min.x + (lx - g.min.x) / (g.max.x - g.min.x) * (g.uv_max.x - g.uv_min.x);
      const float v = g.uv_min.y + (ly - g.min.y) / (g.max.y - g.min.y) * (g.uv_max.y - g.uv_min.y);
      const int ax = std::clamp(static_cast<int>(u * atlas->width), 0, atlas->width - 1);
      const int ay = std::clamp(static_cast<int>(v * atlas->height), 0, atlas->height - 1);
      return atlas->coverage[static_cast<std::size_t>(ay) * atlas->width + ax] / 255.0f;
    }
    return 0.0f;
  };
  // Only the box the glyphs cover, grown by the rim and the shadow, can change.
  float gx0 = 1e9f, gx1 = -1e9f, gy0 = 1e9f, gy1 = -1e9f;
  for (const engine::GlyphQuad& g : l.glyphs) {
    gx0 = std::min(gx0, x0 + g.min.x), gx1 = std::max(gx1, x0 + g.max.x);
    gy0 = std::min(gy0, y - g.max.y), gy1 = std::max(gy1, y - g.min.y);
  }
  // With no glyphs the bounds keep their start values, 1e9 and -1e9. Leaving here also keeps those
  // numbers out of the conversions to int below.
  if (gx0 > gx1) return;
  const int bx0 = std::max(0, static_cast<int>(std::floor(gx0)) - rim - 1),
            bx1 = std::min(w, static_cast<int>(std::ceil(gx1)) + rim + 2);
  const int by0 = std::max(0, static_cast<int>(std::floor(gy0)) - rim - 1),
            by1 = std::min(h, static_cast<int>(std::ceil(gy1)) + rim + 4);
  // Kept in a buffer because the rim reads many neighbours of each pixel, and searching the glyphs
  // again each time would be slow.
  std::vector<float> cover(static_cast<std::size_t>(w) * h);
  for (int py = by0; py < by1; ++py)
    for (int px_ = bx0; px_ < bx1; ++px_)
      cover[static_cast<std::size_t>(py) * w + px_] = coverage(px_ + 0.5f, py + 0.5f);
  auto at = [&](int px_, int py) {
    return px_ < 0 || py < 0 || px_ >= w || py >= h ? 0.0f : cover[static_cast<std::size_t>(py) * w + px_];
  };
  // Rows must run from top to bottom: the shadow of a row falls two rows lower, and that row's own
  // rim and letter, drawn later, then cover it.
  for (int py = std::max(0, by0 - 2); py < by1; ++py)
    for (int px_ = bx0; px_ < bx1; ++px_) {
      // The rim is the strongest coverage within a disc of radius `rim`, which thickens the letter
      // evenly. With rim 2 the offset (2, 0) counts, but (2, 1) does not, as 5 > 4. With rim 0 the
      // edge is the letter itself.
      float edge = 0;
      for (int dy = -rim; dy <= rim; ++dy)
        for (int dx = -rim; dx <= rim; ++dx)
          if (dx * dx + dy * dy <= rim * rim) edge = std::max(edge, at(px_ + dx, py + dy));
      blend(px_, py + 2, 0, 0, 0, 0.45f * edge);  // a soft drop shadow under the rim
      blend(px_, py, 0.06f, 0.07f, 0.12f, edge);
      const float c = at(px_, py);
      blend(px_, py, colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, c);
    }
}

bool Canvas::save(const std::string& file) const {
  std::vector<unsigned char> out(px.size());
  for (std::size_t i = 0; i < px.size(); ++i)
    out[i] = static_cast<unsigned char>(std::lround(std::clamp(px[i], 0.0f, 1.0f) * 255));
  if (!stbi_write_png(file.c_str(), w, h, 4, out.data(), w * 4)) {
    std::fprintf(stderr, "make_textures: cannot write %s\n", file.c_str());
    return false;
  }
  return true;
}

// Takes one distance at each pixel's middle, and `soft` is the width in pixels over which the edge
// fades. It visits the whole canvas, so `d` must give a usable distance everywhere.
void paint(Canvas& c, const Distance& d, const std::function<Rgba(float, float)>& colour, float soft) {
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float a = cover(d(px, py), soft);
      if (a <= 0) continue;
      const Rgba k = colour(px, py);
      c.blend(x, y, k.r / 255.0f, k.g / 255.0f, k.b / 255.0f, k.a / 255.0f * a);
    }
}

void paint(Canvas& c, const Distance& d, Rgba colour, float soft) {
  paint(
      c, d, [colour](float, float) { return colour; }, soft);
}

// Taking `rim` off a distance grows the shape by that much. The shadow is the grown shape moved
// down by 0.6 of the rim, 2.4 pixels for a rim of 4; the ink and then the shape itself go over it.
void stamp(Canvas& c, const Distance& d, Rgba colour, float rim) {
  paint(
      c, [&](float x, float y) { return d(x, y - rim * 0.6f) - rim; }, Rgba{0, 0, 0, 110}, 1 + rim * 0.5f);
  paint(
      c, [&](float x, float y) { return d(x, y) - rim; }, kInk);
  paint(c, d, colour);
}

// `t` is clamped, so callers may pass a gradient position beyond the ends. Alpha is mixed like the
// colours.
Rgba mix(Rgba a, Rgba b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  auto m = [&](unsigned char x, unsigned char y) { return static_cast<unsigned char>(std::lround(x + (y - x) * t)); };
  return Rgba{m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Builds a raised button from the outside in: shadow, ink line, white rim, a darker body and the
// lighter face. Adding to `d` shrinks the shape and subtracting grows it. `top` and `bottom` must
// be the shape's real extent, as the gradients and the lip are measured from them. At s = 1 the
// lip is 6 for a height of 100, but stays at 3 for a height of 40.
void push_body(Canvas& c, const Distance& d, float top, float bottom, Rgba colour, float s) {
  const float h = bottom - top, rim = 4 * s, lip = std::max(3 * s, h * 0.06f);
  paint(
      c, [&](float x, float y) { return d(x - s, y - 4 * s); }, Rgba{0, 0, 0, 95}, 5 * s);
  paint(
      c, [&](float x, float y) { return d(x, y) - 2 * s; }, kInk);
  paint(c, d, kWhite);
  paint(
      c, [&](float x, float y) { return d(x, y) + rim; }, shade(colour, 0.62f));
  const Rgba light = mix(colour, kWhite, 0.28f);
  // The larger of two distances is where both shapes overlap: the body inside its rim, and the
  // same body moved up by `lip`. The strip left free at the bottom shows the darker layer and
  // looks like the button's thickness.
  auto face = [&](float x, float y) { return std::max(d(x, y) + rim, d(x, y + lip) + rim); };
  // The factor 1.3 reaches the full colour at about 77% of the height; mix holds it there for the
  // rest.
  paint(c, face, [&](float, float y) { return mix(light, colour, (y - top) / h * 1.3f); });
  // The gloss: bright at the top, fading to a soft edge a little above the middle.
  const float gloss_end = top + h * 0.5f;
  paint(
      c, [&](float x, float y) { return std::max(face(x, y) + 2.5f * s, y - gloss_end); },
      [&](float, float y) {
        // Alpha falls from 80 at the top to 18 at the gloss's lower end, so the end remains
        // faintly visible.
        const float t = std::clamp((y - top) / (gloss_end - top), 0.0f, 1.0f);
        return Rgba{255, 255, 255, static_cast<unsigned char>(std::lround(80 - 62 * t))};
      });
}

// A flat panel with the shadow and ink line of push_body, but no lip. Measured inwards at scale
// `s`, the rim takes the first 4 units and a dark line the next 1.5, up to d = -5.5 s. `top` and
// `bottom` must again match the shape, as both gradients use them.
void info_body(Canvas& c, const Distance& d, float top, float bottom, float s, Rgba rim) {
  const float h = bottom - top, border = 4 * s;
  paint(
      c, [&](float x, float y) { return d(x - s, y - 4 * s); }, Rgba{0, 0, 0, 95}, 5 * s);
  paint(
      c, [&](float x, float y) { return d(x, y) - 2 * s; }, kInk);
  paint(c, d, rim);
  paint(
      c, [&](float x, float y) { return d(x, y) + border; },
      [&](float, float y) {
        return mix(Rgba{kNavyTop.r, kNavyTop.g, kNavyTop.b, 245},
                   Rgba{kNavyBottom.r, kNavyBottom.g, kNavyBottom.b, 245}, (y - top) / h);
      });
  // A dark line inside the rim sets the glass back behind it.
  paint(
      c, [&](float x, float y) { return std::fabs(d(x, y) + border + 0.75f * s) - 0.75f * s; }, Rgba{6, 10, 24, 150});
  // The sheen starts 2 units inside the border and ends at 42% of the height, where its alpha has
  // fallen from 26 to 0, so no edge shows.
  paint(
      c, [&](float x, float y) { return std::max(d(x, y) + border + 2 * s, y - (top + h * 0.42f)); },
      [&](float, float y) {
        const float t = std::clamp((y - top) / (h * 0.42f), 0.0f, 1.0f);
        return Rgba{255, 255, 255, static_cast<unsigned char>(std::lround(26 * (1 - t)))};
      });
}

float disc(float x, float y, float cx, float cy, float r) { return length(x - cx, y - cy) - r; }

// The distance to the nearest side, made negative inside. The corners may be given in either
// turning direction, as in_triangle accepts both.
float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  const float d =
      std::min({segment(x, y, ax, ay, bx, by), segment(x, y, bx, by, cx, cy), segment(x, y, cx, cy, ax, ay)});
  return in_triangle(x, y, ax, ay, bx, by, cx, cy) ? -d : d;
}

// `hx` and `hy` are half sizes that include the rounding, so `r` must not exceed either. With hx =
// hy = 10 and r = 4, a point 13 to the right of the middle has qx = 7 and qy = -6, which gives 7 -
// 4 = 3 outside; the middle itself gives -6 - 4 = -10.
float round_box(float x, float y, float cx, float cy, float hx, float hy, float r) {
  const float qx = std::fabs(x - cx) - (hx - r), qy = std::fabs(y - cy) - (hy - r);
  return length(std::fmax(qx, 0.0f), std::fmax(qy, 0.0f)) + std::fmin(std::fmax(qx, qy), 0.0f) - r;
}

float segment(float x, float y, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  // The point's projection on the line, held between the two ends, so beyond an end the distance
  // is to that end. The ends must differ, or this divides zero by zero.
  const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return length(x - ax - t * dx, y - ay - t * dy);
}

void rimmed_panel(Canvas& c, float margin, float radius, Rgba shadow, float dx, float dy, Rgba rim, float rim_width,
                  const std::function<Rgba(float, float)>& fill) {
  // The half sizes leave `margin` free on each side, which has to hold the ink line and the shadow
  // moved by `dx`, `dy`. Each layer changes its radius by as much as its size, so the corners stay
  // concentric.
  const float cx = c.w / 2.0f, cy = c.h / 2.0f, hx = cx - margin, hy = cy - margin;
  c.fill([&](float x, float y) { return round_box(x, y, cx + dx, cy + dy, hx, hy, radius) < 0; }, shadow);
  paint(
      c, [&](float x, float y) { return round_box(x, y, cx, cy, hx + 2, hy + 2, radius + 2); }, kInk);
  c.fill([&](float x, float y) { return round_box(x, y, cx, cy, hx, hy, radius) < 0; }, rim);
  c.fill(
      [&](float x, float y) { return round_box(x, y, cx, cy, hx - rim_width, hy - rim_width, radius - rim_width) < 0; },
      fill);
}

// The sign of `side` tells on which side of an edge the point lies. Only mixed signs mean outside,
// so either turning direction works and a point on an edge counts as inside.
bool in_triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  auto side = [&](float px, float py, float qx, float qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
  const float d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// Turns a distance into coverage over an edge `px` wide: 0.5 on the outline, 1 from half a width
// inside and 0 from half a width outside. With px = 1, d = 0.25 gives 0.25. `px` must be above
// zero.
float cover(float d, float px) { return std::fmax(0.0f, std::fmin(1.0f, 0.5f - d / px)); }

Rgba over(Rgba under, Rgba top, float amount) {
  auto mix = [&](unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(std::lround(a + (b - a) * amount));
  };
  float a = under.a / 255.0f + (1 - under.a / 255.0f) * amount;
  // A fully transparent pixel has no colour worth mixing, so the top colour is taken whole; mixing
  // would let the hidden colour tint the edge.
  if (under.a == 0)
    return Rgba{top.r, top.g, top.b, static_cast<unsigned char>(std::lround(255 * amount * top.a / 255.0f))};
  return Rgba{mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b),
              static_cast<unsigned char>(std::lround(255 * a))};
}

// A factor below 1 darkens and one above 1 brightens up to 255. Alpha is kept, so a see-through
// colour stays as see-through.
Rgba shade(Rgba c, float f) {
  auto s = [&](unsigned char v) { return static_cast<unsigned char>(std::clamp(v * f, 0.0f, 255.0f)); };
  return Rgba{s(c.r), s(c.g), s(c.b), c.a};
}

// Steps down from `most` one size at a time until the text fits in `room`. It stops at 10 even if
// the text is still too wide, and a `most` of 10 or less comes back unchanged.
int fitting_size(const std::string& s, int most, float room) {
  int size = most;
  while (size > 10 && engine::measure_text("", size, s).x > room) --size;
  return size;
}

// Here `y` is the middle of the line, while Canvas::text wants the baseline, so it goes down by
// 0.36 of the size actually chosen: 18 pixels at size 50.
void caption(Canvas& c, const std::string& s, int most, float x, float y, float room, Rgba colour, int rim) {
  const int size = fitting_size(s, most, room);
  c.text(s, size, x, y + size * 0.36f, colour, rim);
}

// The rim and the highlight's inset are fixed at 4 and 7 pixels, so they do not grow with the
// canvas. `radius` and `margin` are in pixels too.
void plate(Canvas& c, Rgba top, Rgba bottom, Rgba rim, float radius, float margin) {
  const float W = c.w, H = c.h, hx = W / 2 - margin, hy = H / 2 - margin;
  c.fill([&](float x, float y) { return round_box(x, y, W / 2 + 2, H / 2 + 4, hx, hy, radius) < 0; },
         Rgba{0, 0, 0, 80});
  paint(
      c, [&](float x, float y) { return round_box(x, y, W / 2, H / 2, hx + 2, hy + 2, radius + 2); }, kInk);
  c.fill([&](float x, float y) { return round_box(x, y, W / 2, H / 2, hx, hy, radius) < 0; }, rim);
  c.fill([&](float x, float y) { return round_box(x, y, W / 2, H / 2, hx - 4, hy - 4, radius - 4) < 0; },
         [&](float, float y) {
           // Clamped because an edge pixel's middle can lie just outside the face, which would
           // push the mix past its end colours.
           const float t = std::clamp((y - margin) / (H - 2 * margin), 0.0f, 1.0f);
           auto mix = [&](unsigned char a, unsigned char b) {
             return static_cast<unsigned char>(std::lround(a + (b - a) * t));
           };
           return Rgba{mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)};
         });
  c.fill(
      [&](float x, float y) { return y < H * 0.5f && round_box(x, y, W / 2, H / 2, hx - 7, hy - 7, radius - 7) < 0; },
      [&](float, float y) {
        return Rgba{255, 255, 255, static_cast<unsigned char>(std::lround(40 * (1 - y / (H * 0.5f))))};
      });
}

// Leaves 3 units above the body and 8 below, where the shadow, 4 lower with a soft edge reaching
// 2.5 further, needs the room. It returns the height at which a caption looks centred. For a
// canvas 120 high at s = 2 the body runs from 6 to 104, its middle is 55, the lip is 6 and the
// result is 52.
float push_plate(Canvas& c, Rgba colour, float s) {
  const float W = c.w, top = 3 * s, bottom = c.h - 8 * s, h = bottom - top, mid = (top + bottom) / 2;
  push_body(
      c, [&](float x, float y) { return round_box(x, y, W / 2, mid, W / 2 - 3 * s, h / 2, h * 0.32f); }, top, bottom,
      colour, s);
  // The face's middle lies a little above the body's, for the lip under it.
  return mid - std::max(3 * s, h * 0.06f) / 2;
}

void push_button(Canvas& c, const std::string& caption_text, Rgba colour, float s, const Sign& sign) {
  // `h` must stay equal to the body height in push_plate, which leaves the same 3 + 8 units free,
  // as the sign and the letters are sized from it.
  const float W = c.w, h = c.h - 11 * s, face = push_plate(c, colour, s);
  float from = 20 * s;
  // `sign` may be empty; the caption then has the whole width less 20 units at each end. Otherwise
  // a white disc sits at the left and the caption starts after it: with h = 98 and s = 2 the disc
  // is at x = 55 with radius 29.4, so the text begins at 96.4.
  if (sign) {
    const float r = h * 0.3f, x = 3 * s + h / 2;
    paint(
        c, [&](float px, float py) { return disc(px, py, x, face, r + 1.2f * s); }, Rgba{kInk.r, kInk.g, kInk.b, 90});
    paint(
        c, [&](float px, float py) { return disc(px, py, x, face, r); }, kWhite);
    paint(c, sign(x, face, r * 1.05f), shade(colour, 0.72f));
    from = x + r + 6 * s;
  }
  const float to = W - 20 * s;
  caption(c, caption_text, static_cast<int>(h * 0.5f), (from + to) / 2, face, to - from, kWhite,
          static_cast<int>(std::lround(2.5f * s)));
}

// The file is twice `w` by `h` pixels, and scale 2 keeps rims and shadows in proportion to that.
bool screen_button(const std::string& file, const std::string& text, Rgba colour, int w, int h, const Sign& sign) {
  Canvas c(w * 2, h * 2);
  push_button(c, text, colour, 2, sign);
  return c.save(file);
}

// Drawn at twice `size`. For 64 the canvas is 128 wide and the disc has radius 54 around y = 60,
// so it ends at 114 and leaves 14 pixels for the shadow, which reaches 13 below it.
bool round_button(const std::string& file, int size, Rgba colour, const Sign& sign) {
  const float s = 2, m = size * s / 2;
  Canvas c(static_cast<int>(size * s), static_cast<int>(size * s));
  const float r = m - 5 * s, cy = m - 2 * s;
  push_body(
      c, [&](float x, float y) { return disc(x, y, m, cy, r); }, cy - r, cy + r, colour, s);
  stamp(c, sign(m, cy - 1 * s, r * 0.7f), kWhite, 2 * s);
  return c.save(file);
}

// `rail` is the share of the height below the ground line, which must be above 0 because the
// ground's gradient divides by it. With `open_sky` only a warm haze is laid over what the canvas
// already holds; otherwise an opaque sky covers it. Everything else is painted from far to near.
void landscape(Canvas& c, float rail, bool open_sky) {
  const float W = c.w, H = c.h, ground = H * (1 - rail);
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float t = static_cast<float>(y) / H;
      if (open_sky) {
        // The haze starts a quarter of the way down and is full at three quarters. Squaring makes
        // it come in slowly: halfway down, its alpha is 0.25 x 0.85, about 0.21.
        const float haze = std::clamp((t - 0.25f) / 0.5f, 0.0f, 1.0f);
        c.blend(x, y, 1.0f, 0.85f, 0.62f, haze * haze * 0.85f);
      } else {
        c.blend(x, y, 0.20f + 0.75f * t, 0.36f + 0.45f * t, 0.66f - 0.05f * t, 1);
      }
    }
  // Fair-weather clouds across the sky, kept off its middle (where the loading screen's sign turns),
  // each a row of puffs on a flat bottom, white above and a little blue in their shade.
  const float clouds[][3] = {{0.12f, 0.16f, 1.0f}, {0.30f, 0.30f, 0.7f}, {0.76f, 0.12f, 0.9f}, {0.92f, 0.34f, 0.65f}};
  for (const auto& k : clouds) {
    // The first two numbers place the cloud as shares of the canvas, and the third scales `u`, the
    // unit for all its parts. The smallest of the distances joins box and puffs into one outline,
    // so overlapping puffs do not show through each other.
    const float cx = W * k[0], cy = H * k[1], u = H * 0.034f * k[2];
    auto cloud = [=](float x, float y) {
      float d = round_box(x, y, cx + 0.4f * u, cy + 0.35f * u, 3.0f * u, 0.55f * u, 0.55f * u);
      const float puffs[][3] = {
          {-2.2f, 0.2f, 1.0f}, {-0.9f, -0.5f, 1.5f}, {0.6f, -0.7f, 1.8f}, {2.0f, -0.1f, 1.2f}, {3.0f, 0.4f, 0.8f}};
      for (const auto& p : puffs) d = std::min(d, disc(x, y, cx + p[0] * u, cy + p[1] * u, p[2] * u));
      return d;
    };
    paint(
        c, cloud,
        [=](float, float y) {
          return mix(Rgba{255, 255, 255, 235}, Rgba{214, 228, 246, 235}, (y - cy + u) / (2 * u));
        },
        1.5f);
  }
  // The weights 0.6 and 0.4 add up to 1, so the crest stays within `amp` of `base`. Everything
  // below it is filled down to the canvas's end, so the far hills must come before the near ones
  // and both before the ground.
  auto hills = [&](float base, float amp, float f, float phase, Rgba col) {
    c.fill(
        [=](float x, float y) {
          const float top =
              base - amp * (0.6f * std::sin(x / W * f + phase) + 0.4f * std::sin(x / W * f * 2.3f + phase * 1.7f));
          return y > top;
        },
        col);
  };
  hills(ground - H * 0.16f, H * 0.07f, 7, 0.5f, Rgba{92, 120, 150, 255});
  hills(ground - H * 0.06f, H * 0.05f, 11, 2.0f, Rgba{64, 112, 70, 255});
  c.fill([=](float, float y) { return y > ground; },
         [=](float, float y) {
           const float t = (y - ground) / (H - ground);
           return Rgba{static_cast<unsigned char>(74 - 20 * t), static_cast<unsigned char>(128 - 40 * t),
                       static_cast<unsigned char>(60 - 20 * t), 255};
         });
  // Ballast, sleepers and the two rails, seen from the side.
  c.fill([=](float, float y) { return y > ground - H * 0.004f && y < ground + H * 0.03f; }, Rgba{120, 108, 96, 255});
  // Sleepers stand W / 64 apart and are W / 160 wide, which is 40% of that step. With so many of
  // them, fill_within keeps the work to a few columns each.
  for (float sx = 0; sx < W; sx += W / 64)
    c.fill_within(
        sx, ground - H * 0.002f, sx + W / 160, ground + H * 0.012f,
        [=](float x, float y) {
          return x > sx && x < sx + W / 160 && y > ground - H * 0.002f && y < ground + H * 0.012f;
        },
        Rgba{82, 58, 40, 255});
  // Drawn last, so the rail covers the tops of the sleepers, which reach slightly above the ground
  // line.
  c.fill([=](float, float y) { return y > ground - H * 0.008f && y < ground; }, Rgba{200, 200, 210, 255});
}

// Places and sizes are shares of the canvas, so the train scales with it, while corner radii and
// thin outlines stay in pixels. The bodies end at the axle line, set so that the wheels stop 2
// pixels above the bottom edge.
void little_train(Canvas& c) {
  const float W = c.w, H = c.h;
  const Rgba red{205, 45, 40, 255}, cream{245, 232, 200, 255}, dark{38, 38, 46, 255}, gold{250, 196, 50, 255};
  const float wheel = H * 0.13f, axle = H - wheel - 2;
  // Takes two opposite corners, the upper left first, and turns them into the middle and half
  // sizes that round_box wants.
  auto box = [&](float x0, float y0, float x1, float y1, float r, Rgba col) {
    c.fill_within(
        x0, y0, x1, y1,
        [=](float x, float y) {
          return round_box(x, y, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r) < 0;
        },
        col);
  };
  // The carriage on the left.
  box(W * 0.02f, H * 0.30f, W * 0.44f, axle, 8, dark);
  // Slightly smaller than the dark box before it, so a dark outline remains around it; the
  // engine's boiler and cab are made the same way.
  box(W * 0.03f, H * 0.32f, W * 0.43f, axle - 3, 6, cream);
  box(W * 0.03f, axle - H * 0.16f, W * 0.43f, axle - 3, 4, red);
  for (int i = 0; i < 3; ++i)
    box(W * (0.06f + 0.12f * i), H * 0.38f, W * (0.14f + 0.12f * i), H * 0.56f, 4, Rgba{120, 180, 230, 255});
  // The engine: boiler, cab, chimney and buffer beam.
  box(W * 0.47f, H * 0.40f, W * 0.93f, axle, 10, dark);
  box(W * 0.48f, H * 0.42f, W * 0.92f, axle - 3, 8, red);
  // The cab shares its left part with the boiler and must come after it to stand in front.
  box(W * 0.48f, H * 0.16f, W * 0.66f, axle - 3, 8, dark);
  box(W * 0.49f, H * 0.18f, W * 0.65f, axle - 4, 6, red);
  box(W * 0.52f, H * 0.24f, W * 0.62f, H * 0.40f, 4, Rgba{120, 180, 230, 255});
  box(W * 0.78f, H * 0.20f, W * 0.85f, H * 0.42f, 3, dark);
  box(W * 0.76f, H * 0.16f, W * 0.87f, H * 0.22f, 3, dark);
  box(W * 0.66f, H * 0.46f, W * 0.92f, H * 0.50f, 2, gold);
  box(W * 0.93f, axle - H * 0.14f, W * 0.98f, axle - H * 0.02f, 2, dark);
  box(W * 0.44f, axle - H * 0.10f, W * 0.47f, axle - H * 0.05f, 1, dark);  // the coupling
  // Smoke puffs drifting back from the chimney.
  for (int i = 0; i < 3; ++i) {
    // Each puff is a tenth of the width further left, a little higher, larger and fainter; the
    // alphas are 220, 170 and 120.
    const float px = W * (0.80f - 0.1f * i), py = H * (0.13f - 0.01f * i), r = H * (0.05f + 0.012f * i);
    c.fill([=](float x, float y) { return length(x - px, y - py) < r; },
           Rgba{235, 235, 240, static_cast<unsigned char>(220 - 50 * i)});
  }
  // The first three wheels belong to the carriage and the rest to the engine. They come last to
  // cover the bodies' lower edges, each as a dark tyre, a grey disc and a dark hub.
  for (float wx : {0.09f, 0.24f, 0.37f, 0.56f, 0.71f, 0.86f}) {
    const float cx = W * wx, cy = axle;
    c.fill_within(
        cx - wheel, cy - wheel, cx + wheel, cy + wheel,
        [=](float x, float y) { return length(x - cx, y - cy) < wheel; }, dark);
    c.fill([=](float x, float y) { return length(x - cx, y - cy) < wheel * 0.62f; }, Rgba{170, 170, 180, 255});
    c.fill([=](float x, float y) { return length(x - cx, y - cy) < wheel * 0.25f; }, dark);
  }
}

// `x` and `y` are where the upper left corner of `top` lands. Its alpha is used as it stands, so
// its clear parts leave `c` as it was.
void paste(Canvas& c, const Canvas& top, int x, int y) {
  for (int py = 0; py < top.h; ++py)
    for (int px_ = 0; px_ < top.w; ++px_) {
      const float* p = &top.px[(static_cast<std::size_t>(py) * top.w + px_) * 4];
      c.blend(x + px_, y + py, p[0], p[1], p[2], p[3]);
    }
}

// For a radius of 45 the rim is 10 wide, and the upright bar in the middle is 15 wide and 40 high.
void coin(Canvas& c, float x, float y, float r) {
  const Rgba edge{200, 140, 20, 255}, gold{255, 204, 60, 255};
  c.fill([=](float px, float py) { return length(px - x, py - y) < r; }, edge);
  c.fill([=](float px, float py) { return length(px - x, py - y) < r - r / 4.5f; }, gold);
  c.fill([=](float px, float py) { return round_box(px, py, x, y, r / 6, r / 2.25f, r / 12) < 0; }, edge);
}

}  // namespace art
