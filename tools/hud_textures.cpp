// The driving HUD's controls in the house style (see hud_textures.hpp for the list). They sit over
// the moving 3D scene, sky above and fields below, so each is closed by the ink line and lifted by
// a shadow; the lever reads as a throttle quadrant: a gold-rimmed plate with a notched slot, a
// scale beside it that lengthens towards full speed, and a grip with a pointer. Drawn at twice the
// size they have on the 1280 x 720 page, so they stay sharp where the layout shows them larger.
// Only draws pictures: where they go is Hud/Driving.json's.
#include "hud_textures.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "canvas.hpp"
#include "icons.hpp"

using namespace art;

namespace {

constexpr float S = 2;  // drawn pixels per design pixel

// The speed lever as Hud/Driving.json lays it out on the 1280 x 720 page, in pixels from the
// bottom: the plate's rectangle, the slot's, the knob's, and the knob's two stops (0.14 and 0.34 of
// the height, where the lever's behaviour holds it). The knob's picture stands on its place, so
// its middle is half its height above the stop; the marks and notches are drawn there, and so
// these must follow the layout.
constexpr float kPlateX = 0.86f * 1280, kPlateY = 0.1f * 720, kPlateW = 140, kPlateH = 240;
constexpr float kSlotX = 0.9f * 1280 - 20, kSlotY = 0.14f * 720 - 4, kSlotW = 40, kSlotH = 184;
constexpr float kKnobX = 0.86875f * 1280, kKnobW = 80, kKnobH = 32;
constexpr float kBottomStop = 0.14f * 720, kTopStop = 0.34f * 720;
// Marks on the scale: the bottom stop and eight steps up to the top.
constexpr int kSteps = 8;

// The height (pixels from the bottom of the page) of the knob's middle at step i.
float step_height(int i) { return kBottomStop + (kTopStop - kBottomStop) * i / kSteps + kKnobH / 2; }
// A height as a row of the plate's and the slot's pictures, design pixels from their tops.
float plate_row(float screen_y) { return kPlateY + kPlateH - screen_y; }
float slot_row(float screen_y) { return kSlotY + kSlotH - screen_y; }

// The colour of step i of the scale: red at the bottom stop (the brake), then amber up to green.
Rgba step_colour(int i) {
  if (i == 0) return kRed;
  return mix(Rgba{255, 186, 36, 255}, Rgba{86, 214, 96, 255}, (i - 1) / static_cast<float>(kSteps - 1));
}

bool lever_plate(const std::string& file) {
  Canvas c(static_cast<int>(kPlateW * S), static_cast<int>(kPlateH * S));
  const float top = 3 * S, bottom = 232 * S;
  info_body(
      c,
      [&](float x, float y) { return round_box(x, y, 70 * S, (top + bottom) / 2, 67 * S, (bottom - top) / 2, 20 * S); },
      top, bottom, S);
  // The scale to the right of the knob's reach: a mark at each step, longer towards full speed.
  const float mark_x = (kKnobX + kKnobW - kPlateX + 6) * S;
  for (int i = 0; i <= kSteps; ++i) {
    const float y = plate_row(step_height(i)) * S;
    const float reach = (i == 0 ? 24 : 9 + 15.0f * i / kSteps) * S, half = (i % 4 == 0 ? 3.2f : 2.2f) * S;
    paint(
        c, [&](float x, float py) { return round_box(x, py, mark_x + reach / 2, y, reach / 2, half, half) - 0.8f * S; },
        kInk);
    paint(
        c, [&](float x, float py) { return round_box(x, py, mark_x + reach / 2, y, reach / 2, half, half); },
        step_colour(i));
  }
  // Over the scale, the sign of what pushing the lever up does.
  stamp(c, icon::faster(mark_x + 12 * S, 25 * S, 13 * S), Rgba{86, 214, 96, 255}, 2 * S);
  // Two rivets in the free corners.
  // Named, not bound: clang 14, which clang-tidy runs on, cannot capture a structured binding.
  for (std::pair<float, float> rivet : {std::pair{17.0f, 18.0f}, std::pair{124.0f, 221.0f}}) {
    const float rx = rivet.first, ry = rivet.second;
    paint(
        c, [&](float x, float y) { return disc(x, y, rx * S, ry * S, 3.4f * S); }, Rgba{150, 108, 20, 255});
    paint(
        c, [&](float x, float y) { return disc(x, y, (rx - 0.7f) * S, (ry - 0.7f) * S, 2 * S); },
        Rgba{255, 236, 160, 255});
  }
  return c.save(file);
}

// The slot the knob runs in, lit red while the train brakes and green while it drives.
bool lever_slot(const std::string& file, Rgba light) {
  Canvas c(static_cast<int>(kSlotW * S), static_cast<int>(kSlotH * S));
  const float mid = kSlotW / 2 * S, top = 6 * S, bottom = (kSlotH - 6) * S;
  auto groove = [&](float x, float y) {
    return round_box(x, y, mid, (top + bottom) / 2, 12 * S, (bottom - top) / 2, 12 * S);
  };
  paint(
      c, [&](float x, float y) { return groove(x, y) - 2 * S; }, kInk);
  // Cut into the plate: a light edge along the bottom of the cut, the floor dark and shaded.
  paint(
      c, [&](float x, float y) { return groove(x, y - 1.5f * S); }, Rgba{120, 140, 190, 255});
  paint(c, groove, [&](float, float y) {
    return mix(Rgba{4, 6, 16, 255}, Rgba{16, 22, 44, 255}, (y - top) / (bottom - top));
  });
  // The notches the knob clicks into, one at each step of the plate's scale.
  for (int i = 0; i <= kSteps; ++i) {
    const float y = slot_row(step_height(i)) * S;
    for (float side : {-1.0f, 1.0f})
      paint(
          c, [&](float x, float py) { return round_box(x, py, mid + side * 9.5f * S, y, 2.2f * S, 1.3f * S, 1 * S); },
          Rgba{150, 166, 205, 255});
  }
  // The lamp down the middle: a glow, then its bright core.
  const float lamp_top = 16 * S, lamp_bottom = (kSlotH - 16) * S;
  auto lamp = [&](float x, float y) {
    return round_box(x, y, mid, (lamp_top + lamp_bottom) / 2, 4.5f * S, (lamp_bottom - lamp_top) / 2, 4.5f * S);
  };
  paint(
      c, [&](float x, float y) { return lamp(x, y) - 2 * S; }, Rgba{light.r, light.g, light.b, 110}, 4 * S);
  paint(c, lamp, light);
  paint(
      c,
      [&](float x, float y) {
        return round_box(x, y, mid - 1.3f * S, (lamp_top + lamp_bottom) / 2, 1.3f * S,
                         (lamp_bottom - lamp_top) / 2 - 3 * S, 1.3f * S);
      },
      Rgba{255, 255, 255, 120});
  return c.save(file);
}

// The lever's grip: a steel bar across the slot with a pointer at its right end, towards the scale.
bool lever_knob(const std::string& file) {
  Canvas c(static_cast<int>(kKnobW * S), static_cast<int>(kKnobH * S));
  const float mid = kKnobH / 2 * S;
  auto grip = [&](float x, float y) {
    const float bar = round_box(x, y, 37 * S, mid - 1 * S, 32 * S, 13.5f * S, 10 * S);
    const float nose = triangle(x, y, 64 * S, mid - 9 * S, 77.5f * S, mid - 1 * S, 64 * S, mid + 7 * S) - 1.2f * S;
    return std::min(bar, nose);
  };
  push_body(c, grip, mid - 14.5f * S, mid + 12.5f * S, Rgba{196, 206, 224, 255}, S * 0.75f);
  // Finger grooves on both sides of the index line, and the line itself, in the house red.
  for (float gx : {16.0f, 22.0f, 52.0f, 58.0f})
    paint(
        c, [&](float x, float y) { return round_box(x, y, gx * S, mid - 1 * S, 1.3f * S, 7 * S, 1.3f * S); },
        Rgba{110, 122, 150, 255});
  paint(
      c,
      [&](float x, float y) {
        return std::min(round_box(x, y, 37 * S, mid - 1 * S, 8 * S, 2.2f * S, 2 * S),
                        triangle(x, y, 66 * S, mid - 5 * S, 74 * S, mid - 1 * S, 66 * S, mid + 3 * S));
      },
      kRed);
  return c.save(file);
}

// The brake button: a red dome in a dark bezel inside the white rim, its sign above its name.
bool brake_button(const std::string& file) {
  const float size = 120;
  Canvas c(static_cast<int>(size * S), static_cast<int>(size * S));
  const float cx = 60 * S, cy = 58 * S;
  auto ring = [&](float r) { return [=](float x, float y) { return disc(x, y, cx, cy, r * S); }; };
  paint(
      c, [&](float x, float y) { return disc(x, y, cx + 1 * S, cy + 4 * S, 57 * S); }, Rgba{0, 0, 0, 100}, 5 * S);
  paint(c, ring(58), kInk);
  paint(c, ring(56), kWhite);
  // The bezel, dark and lit from below, as a well that the dome stands in.
  paint(c, ring(51.5f), [&](float, float y) {
    return mix(Rgba{14, 18, 34, 255}, Rgba{70, 80, 106, 255}, (y - (cy - 51 * S)) / (102 * S));
  });
  paint(c, ring(46.5f), kInk);
  paint(c, ring(45), Rgba{150, 22, 20, 255});
  auto dome = [&](float x, float y) {
    return std::max(disc(x, y, cx, cy, 45 * S), disc(x, y, cx, cy - 3.5f * S, 44 * S));
  };
  paint(c, dome, [&](float, float y) { return mix(Rgba{255, 110, 90, 255}, kRed, (y - (cy - 47 * S)) / (70 * S)); });
  paint(
      c, [&](float x, float y) { return std::max(disc(x, y, cx, cy - 3.5f * S, 40 * S), y - (cy - 6 * S)); },
      [&](float, float y) {
        const float t = std::clamp((y - (cy - 44 * S)) / (38 * S), 0.0f, 1.0f);
        return Rgba{255, 255, 255, static_cast<unsigned char>(std::lround(90 - 74 * t))};
      });
  // The middle of the dome is left plain red, the brake's colour where a finger lands.
  stamp(c, icon::brake(cx, cy - 22 * S, 15 * S), kWhite, 1.6f * S);
  caption(c, "BRAKE", static_cast<int>(21 * S), cx, cy + 18 * S, 66 * S, kWhite, static_cast<int>(1.6f * S));
  return c.save(file);
}

// A points button: the turnout sign, the route it throws to in white, the other faint.
// `lit`: the look of the side the points are set to, green inside a white ring, which no one
// takes for the plain blue button beside it.
bool points_button(const std::string& file, float side, bool lit = false) {
  const float size = 104;
  Canvas c(static_cast<int>(size * S), static_cast<int>(size * S));
  const float cx = 52 * S, cy = 50 * S;
  if (lit)
    paint(
        c, [&](float x, float y) { return disc(x, y, cx, cy, 51 * S); }, kWhite);
  push_body(
      c, [&](float x, float y) { return disc(x, y, cx, cy, 47 * S); }, cy - 47 * S, cy + 47 * S, lit ? kGreen : kBlue,
      S);
  paint(c, icon::points(cx, cy - 1 * S, 36 * S, side, true), lit ? Rgba{12, 90, 30, 200} : Rgba{14, 58, 128, 200});
  stamp(c, icon::points(cx, cy - 1 * S, 36 * S, side), kWhite, 2 * S);
  return c.save(file);
}

// The points lever's slot: a gold-rimmed bar with a groove, its two throw ends lit amber with an
// arrow out. The ends begin where the knob's centre throws (below 0.1 and above 0.26 of the
// screen's width, on a slot from 0.04 that is 358 of 1280 pixels wide).
bool points_slot(const std::string& file) {
  const float W = 358, H = 56;
  Canvas c(static_cast<int>(W * S), static_cast<int>(H * S));
  const float top = 3 * S, bottom = 50 * S, mid = (top + bottom) / 2;
  auto bar = [&](float x, float y) {
    return round_box(x, y, W / 2 * S, mid, (W / 2 - 3) * S, (bottom - top) / 2, 22 * S);
  };
  info_body(c, bar, top, bottom, S);
  const float left = (0.1f - 0.04f) * 1280 * S, right = (0.26f - 0.04f) * 1280 * S;
  for (float side : {-1.0f, 1.0f}) {
    auto end = [&](float x, float y) { return std::max(bar(x, y) + 4 * S, side < 0 ? x - left : right - x); };
    paint(c, end, [&](float, float y) {
      return mix(Rgba{255, 196, 50, 235}, Rgba{214, 130, 16, 235}, (y - top) / (bottom - top));
    });
    paint(
        c, [&](float x, float y) { return std::max(end(x, y) + 2 * S, y - mid); }, Rgba{255, 255, 255, 50});
    const float ax = side < 0 ? 20 * S : (W - 20) * S;
    stamp(
        c,
        [&](float x, float y) {
          return triangle(x, y, ax + side * 9 * S, mid, ax - side * 5 * S, mid - 11 * S, ax - side * 5 * S,
                          mid + 11 * S) -
                 1 * S;
        },
        kWhite, 1.8f * S);
    const float edge = side < 0 ? left : right;
    paint(
        c, [&](float x, float y) { return std::max(std::fabs(x - edge) - 1.2f * S, bar(x, y) + 4 * S); }, kInk);
  }
  // The groove the knob slides in.
  paint(
      c, [&](float x, float y) { return round_box(x, y, W / 2 * S, mid, (W / 2 - 44) * S, 6 * S, 6 * S) - 1.5f * S; },
      kInk);
  paint(
      c, [&](float x, float y) { return round_box(x, y, W / 2 * S, mid + 1 * S, (W / 2 - 44) * S, 5 * S, 5 * S); },
      Rgba{120, 140, 190, 255});
  paint(
      c, [&](float x, float y) { return round_box(x, y, W / 2 * S, mid, (W / 2 - 44) * S, 5 * S, 5 * S); },
      Rgba{6, 9, 22, 255});
  return c.save(file);
}

// The points lever's knob: a steel grip with a chevron to each side, the ways it can be pushed.
bool points_knob(const std::string& file) {
  const float size = 64;
  Canvas c(static_cast<int>(size * S), static_cast<int>(size * S));
  const float cx = 32 * S, cy = 30.5f * S;
  push_body(
      c, [&](float x, float y) { return disc(x, y, cx, cy, 27 * S); }, cy - 27 * S, cy + 27 * S,
      Rgba{196, 206, 224, 255}, S * 0.8f);
  for (float side : {-1.0f, 1.0f})
    paint(
        c,
        [&](float x, float y) {
          return triangle(x, y, cx + side * 20 * S, cy, cx + side * 11 * S, cy - 7 * S, cx + side * 11 * S,
                          cy + 7 * S) -
                 0.6f * S;
        },
        Rgba{50, 62, 96, 255});
  paint(
      c, [&](float x, float y) { return std::fabs(disc(x, y, cx, cy, 6.5f * S)) - 1.4f * S; },
      Rgba{110, 122, 150, 255});
  return c.save(file);
}

// The timer's pill: navy glass in the gold rim, its right end under the pause button.
bool timer_background(const std::string& file) {
  const int W = 256, H = 104;
  Canvas c(W, H);
  info_body(
      c, [&](float x, float y) { return round_box(x, y, W / 2.0f, 49, W / 2.0f - 6, 42, 40); }, 7, 91, S);
  return c.save(file);
}

// The driver's readout: navy glass in the gold rim, room for the speed and the distance to the
// stop side by side (the texts are the screen's own).
bool readout_plate(const std::string& file) {
  const int W = 520, H = 104;
  Canvas c(W, H);
  info_body(
      c, [&](float x, float y) { return round_box(x, y, W / 2.0f, 49, W / 2.0f - 6, 42, 30); }, 7, 91, S);
  return c.save(file);
}

// The ghost's label beside the stop badge: the readout's glass, sized for "-12.3 s".
bool ghost_plate(const std::string& file) {
  const int W = 272, H = 96;
  Canvas c(W, H);
  info_body(
      c, [&](float x, float y) { return round_box(x, y, W / 2.0f, 45, W / 2.0f - 6, 38, 28); }, 7, 83, S);
  return c.save(file);
}

// The badge shown as a stop is counted: a green key with "Stop" on it.
bool stop_badge(const std::string& file) {
  const int W = 320, H = 128;
  Canvas c(W, H);
  push_body(
      c, [&](float x, float y) { return round_box(x, y, W / 2.0f, 60, W / 2.0f - 10, 50, 40); }, 10, 110, kGreen, S);
  caption(c, "Stop", 64, W / 2.0f, 60, W - 60.0f, kWhite, 4);
  return c.save(file);
}

}  // namespace

bool hud_textures(const std::string& out) {
  bool ok = lever_plate(out + "/Leverpanel.png");
  ok &= lever_slot(out + "/Brake.png", Rgba{255, 60, 44, 255});
  ok &= lever_slot(out + "/Accelarate.png", Rgba{70, 226, 90, 255});
  ok &= lever_knob(out + "/Knob.png");
  // The lever's touch area reaches well past its plate and is not seen.
  ok &= write(out, "Leverarea", 4, 4, [](float, float) { return Rgba{0, 0, 0, 0}; });
  ok &= brake_button(out + "/Brakebutton.png");
  ok &= points_button(out + "/Pointsleft.png", -1);
  ok &= points_button(out + "/Pointsright.png", 1);
  ok &= points_button(out + "/Pointsleftset.png", -1, true);
  ok &= points_button(out + "/Pointsrightset.png", 1, true);
  ok &= points_slot(out + "/Pointslot.png");
  ok &= points_knob(out + "/Previoustexture.png");
  ok &= timer_background(out + "/Timerbg.png");
  ok &= readout_plate(out + "/Readoutplate.png");
  ok &= stop_badge(out + "/Stopbadge.png");
  ok &= ghost_plate(out + "/Ghostplate.png");
  ok &= round_button(out + "/Pause.png", 64, kNavy, icon::pause);
  return ok;
}
