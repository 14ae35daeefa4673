// The drawing kit the texture generator's screens share: a canvas painted with smooth-edged shapes
// and rimmed captions in the bundled bold face, the distance shapes they are cut from, the house
// style every screen is drawn in (its palette, the body of anything pressed and the frame of
// anything read), the buttons and plates of the result screens and menus, a coin, and the little
// train and landscape that several screens show (the signs on the buttons are icons.hpp's).
// Everything is deterministic, so the same build draws the same bytes.
#pragma once
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgba {
  unsigned char r, g, b, a;
};

// The house palette. Frames that hold something to read are navy glass in a gold rim; what a finger
// presses has a white rim round a bright face; every shape is closed by a thin ink line, which is
// what keeps it apart from a pale sky and a bright field alike.
inline constexpr Rgba kInk{16, 22, 46, 255}, kWhite{255, 255, 255, 255}, kGold{255, 200, 48, 255};
inline constexpr Rgba kNavyTop{42, 60, 112, 255}, kNavyBottom{18, 27, 60, 255};
inline constexpr Rgba kRed{228, 48, 40, 255}, kGreen{46, 178, 72, 255}, kBlue{34, 116, 222, 255};
inline constexpr Rgba kOrange{242, 130, 30, 255}, kPurple{146, 84, 206, 255}, kSlate{84, 108, 150, 255};
inline constexpr Rgba kNavy{26, 40, 86, 255};

// Writes a w × h image whose pixel (x, y) (from the top left) is `shade`'s colour.
bool write(const std::string& folder, const char* name, int w, int h, const std::function<Rgba(float, float)>& shade);

// A picture to paint on, straight (not premultiplied) colour in 0..1, y from the top.
struct Canvas {
  int w, h;
  std::vector<float> px;  // r, g, b, a
  Canvas(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

  void blend(int x, int y, float r, float g, float b, float a) {
    if (x < 0 || y < 0 || x >= w || y >= h || a <= 0) return;
    float* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
    const float out = a + p[3] * (1 - a);
    for (int i = 0; i < 3; ++i) {
      const float src = i == 0 ? r : i == 1 ? g : b;
      p[i] = out > 0 ? (src * a + p[i] * p[3] * (1 - a)) / out : 0;
    }
    p[3] = out;
  }
  // Paints where `inside(x, y)` (pixel coordinates) holds, 4 x 4 samples a pixel for smooth edges;
  // `colour(x, y)` may shade it.
  void fill(const std::function<bool(float, float)>& inside, const std::function<Rgba(float, float)>& colour);
  void fill(const std::function<bool(float, float)>& inside, Rgba c);
  // The same for a shape known to lie within the pixels x0 to x1, y0 to y1 (a small shape on a
  // large canvas need not be looked for everywhere).
  void fill_within(float x0, float y0, float x1, float y1, const std::function<bool(float, float)>& inside, Rgba c);
  // A text of the bundled bold face, `size` pixels high, centred on x (or from x when `left`),
  // with its baseline at y; a dark rim `rim` pixels wide keeps it readable on any background.
  void text(const std::string& s, int size, float x, float y, Rgba colour, int rim, bool left = false);
  bool save(const std::string& file) const;
};

// The length of (x, y): std::hypot's care for overflow is not needed at picture sizes, and its
// cost is most of the generator's time.
inline float length(float x, float y) { return std::sqrt(x * x + y * y); }

// A shape by its signed distance at a pixel point (negative inside).
using Distance = std::function<float(float x, float y)>;

// Paints where `d` < 0 with an edge `soft` pixels wide (1 is a crisp, smoothed edge; more blurs it,
// as a shadow wants). `colour(x, y)` may shade it.
void paint(Canvas& c, const Distance& d, const std::function<Rgba(float, float)>& colour, float soft = 1);
void paint(Canvas& c, const Distance& d, Rgba colour, float soft = 1);
// A sign in `colour` closed by an ink line `rim` wide and lifted by a soft shadow, as captions are.
void stamp(Canvas& c, const Distance& d, Rgba colour, float rim);

// The body of anything pressed, shaped by `d` and `s` times the design size: a soft shadow, the ink
// line, a white rim, and inside it a face of `colour` that brightens upwards with a darker lip along
// its bottom edge (so it stands off the screen like a key) and a gloss over its upper part. `top`
// and `bottom` are the shape's extent, for the shading.
void push_body(Canvas& c, const Distance& d, float top, float bottom, Rgba colour, float s);
// The frame of anything read: a soft shadow, the ink line, a `rim` coloured border (gold, the
// house's) and navy glass with a faint sheen over its top.
void info_body(Canvas& c, const Distance& d, float top, float bottom, float s, Rgba rim = kGold);
Rgba mix(Rgba a, Rgba b, float t);

// Distance from (x, y) to a box of half size (hx, hy) centred at (cx, cy) with corners of radius r;
// negative inside.
float round_box(float x, float y, float cx, float cy, float hx, float hy, float r);
// Distance from (x, y) to the segment from (ax, ay) to (bx, by).
float segment(float x, float y, float ax, float ay, float bx, float by);
bool in_triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
// Signed distance from (x, y) to the triangle a, b, c.
float triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);
// Signed distance to a disc of radius r at (cx, cy).
float disc(float x, float y, float cx, float cy, float r);

// A rounded panel filling the canvas less `margin`: a drop shadow moved down and right by (dx, dy),
// a rim, and `rim_width` inside it the fill.
void rimmed_panel(Canvas& c, float margin, float radius, Rgba shadow, float dx, float dy, Rgba rim, float rim_width,
                  const std::function<Rgba(float, float)>& fill);

// How much of a pixel of width `px` an edge at distance `d` (negative inside) covers.
float cover(float d, float px);
Rgba over(Rgba under, Rgba top, float amount);
// `c` lighter (f > 1) or darker (f < 1), its alpha kept.
Rgba shade(Rgba c, float f);

// The largest size up to `most` at which `s` fits `room` pixels.
int fitting_size(const std::string& s, int most, float room);
// A caption centred on (x, y) (y the middle of the capitals), no larger than `most` or `room` wide.
void caption(Canvas& c, const std::string& s, int most, float x, float y, float room, Rgba colour, int rim);

// A glossy rounded plate filling the canvas: a darker rim, a vertical gradient from `top` to
// `bottom`, a shine that fades out down the upper half and a drop shadow.
void plate(Canvas& c, Rgba top, Rgba bottom, Rgba rim, float radius, float margin = 6);
// What a button shows in its disc: the sign's shape for a disc at (x, y) of radius r.
using Sign = std::function<Distance(float x, float y, float r)>;

// The body of a button filling `c` (push_body in a rounded box) at `s` times its design size;
// gives the height of its face's middle, where its caption belongs.
float push_plate(Canvas& c, Rgba colour, float s);
// A captioned button filling `c` in the house style at `s` times its design size: push_body in a
// rounded box; with a sign, a white disc at its left holds it in a deep shade of `colour`; the
// caption is white, centred in the rest and as large as the button's height allows.
void push_button(Canvas& c, const std::string& caption, Rgba colour, float s, const Sign& sign = {});
// push_button written to `file`, `w` x `h` design pixels drawn at twice that, so that it stays sharp
// where a wide screen shows it larger.
bool screen_button(const std::string& file, const std::string& text, Rgba colour, int w, int h, const Sign& sign = {});
// A round button of `size` design pixels (drawn at twice that): push_body in `colour`, the sign white.
bool round_button(const std::string& file, int size, Rgba colour, const Sign& sign);

// A gold coin of radius r centred on (x, y), a darker edge and an upright bar struck in its face.
void coin(Canvas& c, float x, float y, float r);
// An evening landscape: sky, two rows of hills and a railway on an embankment at `rail` of the
// height from the bottom. With `open_sky` the sky is left clear above a haze (the loading screen
// shows its spinning sign there, drawn by the camera behind the picture).
void landscape(Canvas& c, float rail, bool open_sky);
// A little locomotive and one carriage, side on, facing right, wheels on the bottom edge.
void little_train(Canvas& c);
// Paints `top` onto `c` with its top left corner at (x, y).
void paste(Canvas& c, const Canvas& top, int x, int y);

}  // namespace art
