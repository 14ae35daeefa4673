/*
 * Builds the signs as signed distance functions: each public function fixes a centre and size and
 * returns a closure giving a point's distance to the shape, negative inside. The closures join
 * simple shapes with unite() and open holes with cut(), and arc() and head() supply the curved
 * strokes and arrowheads. Offsets are multiples of r, so a sign scales as a whole, and since y
 * runs down, a negative y offset is upwards. The closures capture by value, so they stay valid
 * after the call that made them.
 */
#include "icons.hpp"

#include <algorithm>
#include <cmath>

namespace art::icon {
namespace {

constexpr float kPi = 3.14159265358979f;

float unite(float a, float b) { return std::min(a, b); }
// Negating the hole makes its inside positive, so the result is negative only inside `a` and
// outside the hole: a = -5, hole = -2 gives 2, which is outside.
float cut(float a, float hole) { return std::max(a, -hole); }

// An arrowhead whose base is centred on (bx, by) across the direction (dx, dy) (unit length),
// `half` wide each side and `length` long.
float head(float x, float y, float bx, float by, float dx, float dy, float half, float length) {
  // The direction turned a quarter round; it has unit length only if (dx, dy) has, otherwise the
  // base would not be `half` wide.
  const float nx = -dy, ny = dx;
  return triangle(x, y, bx + nx * half, by + ny * half, bx - nx * half, by - ny * half, bx + dx * length,
                  by + dy * length);
}

}  // namespace

// Expects a0 <= a1. Within the sweep the distance is taken to the circle's line, beyond it to the
// nearer end point, which is what rounds the ends.
Distance arc(float x, float y, float radius, float half, float a0, float a1) {
  return [=](float px, float py) {
    // atan2 gives -180 to 180 degrees, while callers pass ranges such as 140 to 220. A point at
    // -170 there becomes -310, then 50 after one turn is added, and 50 <= 80 puts it on the arc.
    float a = std::atan2(py - y, px - x);
    // Angles measured from a0 onwards, so that the arc is the range [0, a1 - a0].
    float from = a - a0;
    while (from < 0) from += 2 * kPi;
    while (from >= 2 * kPi) from -= 2 * kPi;
    // With radius 50 and half 12, a point 58 from the centre gives 8 - 12 = -4, inside the band.
    if (from <= a1 - a0) return std::fabs(length(px - x, py - y) - radius) - half;
    const float e0 = length(px - (x + radius * std::cos(a0)), py - (y + radius * std::sin(a0)));
    const float e1 = length(px - (x + radius * std::cos(a1)), py - (y + radius * std::sin(a1)));
    return std::min(e0, e1) - half;
  };
}

// The ring sweeps 275 degrees, from -70 to 205, leaving a gap at the upper left that the arrowhead
// points into.
Distance restart(float x, float y, float r) {
  const float radius = 0.5f * r, half = 0.12f * r;
  const float a0 = -70 * kPi / 180, a1 = 205 * kPi / 180;
  const Distance ring = arc(x, y, radius, half, a0, a1);
  const float ex = x + radius * std::cos(a1), ey = y + radius * std::sin(a1);
  // The circle's tangent at a1, in the sense of growing angles; it is already of unit length, as
  // head() needs.
  const float tx = -std::sin(a1), ty = std::cos(a1);
  return [=](float px, float py) { return unite(ring(px, py), head(px, py, ex, ey, tx, ty, 0.3f * r, 0.34f * r)); };
}

Distance home(float x, float y, float r) {
  return [=](float px, float py) {
    const float roof = triangle(px, py, x, y - 0.66f * r, x + 0.72f * r, y - 0.02f * r, x - 0.72f * r, y - 0.02f * r);
    const float body = round_box(px, py, x, y + 0.3f * r, 0.46f * r, 0.36f * r, 0.06f * r);
    // The door reaches down to 0.70r and the body only to 0.66r, so the opening runs through the
    // bottom edge and leaves no sill.
    const float door = round_box(px, py, x, y + 0.46f * r, 0.13f * r, 0.24f * r, 0.04f * r);
    return cut(unite(roof, body), door);
  };
}

Distance gamepad(float x, float y, float r) {
  return [=](float px, float py) {
    float body = round_box(px, py, x, y - 0.04f * r, 0.74f * r, 0.36f * r, 0.3f * r);
    body = unite(body, disc(px, py, x - 0.46f * r, y + 0.2f * r, 0.3f * r));
    body = unite(body, disc(px, py, x + 0.46f * r, y + 0.2f * r, 0.3f * r));
    const float pad = unite(round_box(px, py, x - 0.4f * r, y, 0.2f * r, 0.065f * r, 0.02f * r),
                            round_box(px, py, x - 0.4f * r, y, 0.065f * r, 0.2f * r, 0.02f * r));
    const float buttons = unite(disc(px, py, x + 0.3f * r, y + 0.08f * r, 0.085f * r),
                                disc(px, py, x + 0.48f * r, y - 0.1f * r, 0.085f * r));
    // The cross and buttons are holes, so whatever lies behind the sign shows through them.
    return cut(body, unite(pad, buttons));
  };
}

Distance play(float x, float y, float r) {
  return [=](float px, float py) {
    // Taking a constant off a distance moves the outline outwards by that much.
    return triangle(px, py, x - 0.36f * r, y - 0.56f * r, x + 0.6f * r, y, x - 0.36f * r, y + 0.56f * r) - 0.06f * r;
  };
}

Distance next(float x, float y, float r) {
  return [=](float px, float py) {
    // The shaft ends at x + 0.16r, past the triangle's base at x + 0.05r, so the two overlap
    // without a seam.
    const float shaft = round_box(px, py, x - 0.22f * r, y, 0.38f * r, 0.15f * r, 0.05f * r);
    return unite(shaft, triangle(px, py, x + 0.05f * r, y - 0.5f * r, x + 0.62f * r, y, x + 0.05f * r, y + 0.5f * r) -
                            0.04f * r);
  };
}

Distance gear(float x, float y, float r) {
  return [=](float px, float py) {
    const float a = std::atan2(py - y, px - x), step = 2 * kPi / 8;
    // Rounds to the nearest multiple of 45 degrees: 100 / 45 = 2.2 becomes 2, so k is 90. One
    // tooth test then serves all eight.
    const float k = std::round(a / step) * step;
    // The point turned so that the nearest tooth points along +x.
    const float c = std::cos(-k), s = std::sin(-k), qx = (px - x) * c - (py - y) * s, qy = (px - x) * s + (py - y) * c;
    // The tooth spans 0.46r to 0.78r, its root sunk in the 0.52r disc so that no gap opens between
    // them.
    const float tooth = round_box(qx, qy, 0.62f * r, 0, 0.16f * r, 0.13f * r, 0.04f * r);
    return cut(unite(disc(px, py, x, y, 0.52f * r), tooth), disc(px, py, x, y, 0.2f * r));
  };
}

Distance speaker(float x, float y, float r, bool on) {
  // The muted speaker sits further left to make room for the cross.
  const float sx = on ? x - 0.22f * r : x - 0.32f * r;
  // The waves and the cross are built once here rather than for each point; 0.85 radians is about
  // 49 degrees either side of +x.
  const Distance near_wave = arc(sx + 0.12f * r, y, 0.36f * r, 0.075f * r, -0.85f, 0.85f);
  const Distance far_wave = arc(sx + 0.12f * r, y, 0.62f * r, 0.075f * r, -0.85f, 0.85f);
  const Distance crossed = cross(x + 0.42f * r, y, 0.3f * r);
  return [=](float px, float py) {
    const float box = round_box(px, py, sx - 0.26f * r, y, 0.16f * r, 0.2f * r, 0.04f * r);
    // The cone is a four-sided shape split into two triangles along a shared diagonal.
    const float cone = unite(
        triangle(px, py, sx - 0.14f * r, y - 0.2f * r, sx + 0.14f * r, y - 0.5f * r, sx + 0.14f * r, y + 0.5f * r),
        triangle(px, py, sx - 0.14f * r, y - 0.2f * r, sx + 0.14f * r, y + 0.5f * r, sx - 0.14f * r, y + 0.2f * r));
    const float body = unite(box, cone - 0.03f * r);
    return on ? unite(body, unite(near_wave(px, py), far_wave(px, py))) : unite(body, crossed(px, py));
  };
}

Distance cross(float x, float y, float r) {
  return [=](float px, float py) {
    const float w = 0.2f * r, e = 0.62f * r;
    // The width comes off after the union, so both strokes get the same thickness and round ends.
    return unite(segment(px, py, x - e, y - e, x + e, y + e), segment(px, py, x + e, y - e, x - e, y + e)) - w;
  };
}

Distance check(float x, float y, float r) {
  return [=](float px, float py) {
    return unite(segment(px, py, x - 0.5f * r, y + 0.02f * r, x - 0.14f * r, y + 0.4f * r),
                 segment(px, py, x - 0.14f * r, y + 0.4f * r, x + 0.54f * r, y - 0.42f * r)) -
           0.15f * r;
  };
}

Distance chevron(float x, float y, float r, float side) {
  return [=](float px, float py) {
    // `side` mirrors the sign by its factor alone: 1 puts the tip at x + 0.26r, -1 at x - 0.26r.
    const float tip = x + side * 0.26f * r, back = x - side * 0.2f * r;
    return unite(segment(px, py, back, y - 0.46f * r, tip, y), segment(px, py, tip, y, back, y + 0.46f * r)) -
           0.15f * r;
  };
}

Distance pause(float x, float y, float r) {
  return [=](float px, float py) {
    return unite(round_box(px, py, x - 0.26f * r, y, 0.15f * r, 0.46f * r, 0.06f * r),
                 round_box(px, py, x + 0.26f * r, y, 0.15f * r, 0.46f * r, 0.06f * r));
  };
}

Distance camera(float x, float y, float r) {
  return [=](float px, float py) {
    const float body = unite(round_box(px, py, x, y + 0.12f * r, 0.64f * r, 0.4f * r, 0.12f * r),
                             round_box(px, py, x - 0.18f * r, y - 0.3f * r, 0.22f * r, 0.14f * r, 0.06f * r));
    const float lens = disc(px, py, x, y + 0.14f * r, 0.27f * r);
    // The inner disc is added after the cut; joined to the body earlier, it would be cut away too.
    // What stays open is a ring from 0.15r to 0.27r.
    return unite(cut(body, lens), disc(px, py, x, y + 0.14f * r, 0.15f * r));
  };
}

Distance turn(float x, float y, float r, bool right) {
  const float radius = 0.46f * r, half = 0.09f * r;
  // With y down, 165 to 340 degrees passes over the top from left to right, and the head at the
  // end points down and to the right.
  const float a0 = 165 * kPi / 180, a1 = 340 * kPi / 180;
  const Distance ring = arc(x, y + 0.08f * r, radius, half, a0, a1);
  const float ex = x + radius * std::cos(a1), ey = y + 0.08f * r + radius * std::sin(a1);
  const float tx = -std::sin(a1), ty = std::cos(a1);
  return [=](float px, float py) {
    // Reflecting the point about x leaves distances unchanged, so px = x + 3 is tested as x - 3.
    const float qx = right ? px : 2 * x - px;  // the left turn is the right one mirrored
    return unite(ring(qx, py), head(qx, py, ex, ey, tx, ty, 0.24f * r, 0.32f * r));
  };
}

Distance faster(float x, float y, float r) {
  return [=](float px, float py) {
    // Starts beyond any distance on a picture, so the first chevron replaces it.
    float d = 1e9f;
    for (float dy : {-0.26f, 0.26f}) {
      const float cy = y + dy * r;
      d = unite(d, unite(segment(px, py, x - 0.5f * r, cy + 0.22f * r, x, cy - 0.22f * r),
                         segment(px, py, x, cy - 0.22f * r, x + 0.5f * r, cy + 0.22f * r)));
    }
    return d - 0.12f * r;
  };
}

Distance brake(float x, float y, float r) {
  const Distance left = arc(x, y, 0.72f * r, 0.08f * r, 140 * kPi / 180, 220 * kPi / 180);
  const Distance right = arc(x, y, 0.72f * r, 0.08f * r, -40 * kPi / 180, 40 * kPi / 180);
  return [=](float px, float py) {
    // The absolute value turns the disc's edge into a ring, here from 0.32r to 0.52r, clear of the
    // brackets that begin at 0.64r.
    const float wheel = std::fabs(disc(px, py, x, y, 0.42f * r)) - 0.1f * r;
    return unite(unite(wheel, disc(px, py, x, y, 0.14f * r)), unite(left(px, py), right(px, py)));
  };
}

Distance share(float x, float y, float r) {
  return [=](float px, float py) {
    // `dy` is the lower dot's y coordinate, not a difference.
    const float ax = x - 0.42f * r, bx = x + 0.4f * r, by = y - 0.5f * r, dy = y + 0.5f * r;
    const float lines = unite(segment(px, py, ax, y, bx, by), segment(px, py, ax, y, bx, dy)) - 0.1f * r;
    const float dots =
        unite(disc(px, py, ax, y, 0.25f * r), unite(disc(px, py, bx, by, 0.25f * r), disc(px, py, bx, dy, 0.25f * r)));
    return unite(lines, dots);
  };
}

Distance padlock(float x, float y, float r) {
  // From pi to 2 pi is the upper half of the circle, as y runs down; the legs carry its ends on
  // into the body, whose top is at y - 0.12r.
  const Distance shackle = arc(x, y - 0.2f * r, 0.34f * r, 0.1f * r, kPi, 2 * kPi);
  return [=](float px, float py) {
    const float legs = unite(round_box(px, py, x - 0.34f * r, y - 0.05f * r, 0.1f * r, 0.17f * r, 0.02f * r),
                             round_box(px, py, x + 0.34f * r, y - 0.05f * r, 0.1f * r, 0.17f * r, 0.02f * r));
    const float body = round_box(px, py, x, y + 0.3f * r, 0.58f * r, 0.42f * r, 0.1f * r);
    const float hole = unite(disc(px, py, x, y + 0.22f * r, 0.11f * r),
                             round_box(px, py, x, y + 0.38f * r, 0.05f * r, 0.14f * r, 0.02f * r));
    return unite(cut(body, hole), unite(shackle(px, py), legs));
  };
}

Distance points(float x, float y, float r, float side, bool other) {
  const float fork = y + 0.15f * r, bottom = y + 0.7f * r, top = y - 0.7f * r;
  const float tip_x = x + side * 0.42f * r, tip_y = y - 0.4f * r;
  // For positive r the branch rises 0.55r, so `len` cannot be zero; r = 0 would divide by zero
  // below.
  const float dx = tip_x - x, dy = tip_y - fork, len = length(dx, dy);
  const float ux = dx / len, uy = dy / len, w = 0.13f * r;
  return [=](float px, float py) {
    // The straight route ignores `side` and is drawn thinner, 0.104r to each side instead of
    // 0.13r.
    if (other) return segment(px, py, x, bottom, x, top) - w * 0.8f;
    const float stem = unite(segment(px, py, x, bottom, x, fork),
                             segment(px, py, x, fork, tip_x - ux * 0.1f * r, tip_y - uy * 0.1f * r)) -
                       w;
    // The head starts 0.14r before the tip and is 0.34r long, so its point lies 0.2r beyond the
    // tip and it covers the stem's round end.
    return unite(stem, head(px, py, tip_x - ux * 0.14f * r, tip_y - uy * 0.14f * r, ux, uy, 0.3f * r, 0.34f * r));
  };
}

}  // namespace art::icon
