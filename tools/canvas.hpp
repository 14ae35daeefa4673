// The drawing kit the texture generator's screens share: a canvas painted with smooth-edged shapes
// and rimmed captions in the bundled bold face, the distance shapes they are cut from, the glossy
// plates and buttons of the result screens and menus, a coin, a loudspeaker, the share sign, and
// the little train and landscape that several screens show. Everything is deterministic, so the
// same build draws the same bytes.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace art {

struct Rgba {
  unsigned char r, g, b, a;
};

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
  // A text of the bundled bold face, `size` pixels high, centred on x (or from x when `left`),
  // with its baseline at y; a dark rim `rim` pixels wide keeps it readable on any background.
  void text(const std::string& s, int size, float x, float y, Rgba colour, int rim, bool left = false);
  bool save(const std::string& file) const;
};

// Distance from (x, y) to a box of half size (hx, hy) centred at (cx, cy) with corners of radius r;
// negative inside.
float round_box(float x, float y, float cx, float cy, float hx, float hy, float r);
// Distance from (x, y) to the segment from (ax, ay) to (bx, by).
float segment(float x, float y, float ax, float ay, float bx, float by);
bool in_triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy);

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
// A button: a coloured plate with its caption in white.
bool screen_button(const std::string& file, const std::string& text, Rgba colour, int w = 260, int h = 84);
// A button of the pause menu, 720 x 160: a rounded bar with a light rim, a glossy fill of `top` to
// `bottom`, an icon in a disc at its left and its caption centred in the rest. `icon` is given the
// disc's centre and radius.
bool pause_menu_button(const std::string& file, const std::string& caption, Rgba top, Rgba bottom,
                       const std::function<void(Canvas&, float, float, float)>& icon);

// A gold coin of radius r centred on (x, y), a darker edge and an upright bar struck in its face.
void coin(Canvas& c, float x, float y, float r);
// A loudspeaker facing right, its cone's mouth near (x + 6·s, y), `s` times the pause menu's size.
void loudspeaker(Canvas& c, float x, float y, float s, Rgba ink);
// The two sound waves in front of the loudspeaker drawn at the same (x, y, s).
void sound_waves(Canvas& c, float x, float y, float s, Rgba ink);
// The share sign centred on (x, y): a dot on the left joined by two lines to a dot up and one down
// on the right; `s` 1 is the result screen's badge size (28 wide, 36 high).
void share_sign(Canvas& c, float x, float y, float s, Rgba colour);

// An evening landscape: sky, two rows of hills and a railway on an embankment at `rail` of the
// height from the bottom. With `open_sky` the sky is left clear above a haze (the loading screen
// shows its spinning sign there, drawn by the camera behind the picture).
void landscape(Canvas& c, float rail, bool open_sky);
// A little locomotive and one carriage, side on, facing right, wheels on the bottom edge.
void little_train(Canvas& c);
// Paints `top` onto `c` with its top left corner at (x, y).
void paste(Canvas& c, const Canvas& top, int x, int y);

}  // namespace art
