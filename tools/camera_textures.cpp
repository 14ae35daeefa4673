// The driving camera's buttons, drawn in the GUI pass at the top left of the driving screen over
// any scenery: round, with a white rim that reads on sky and on grass alike, a dark blue face and
// a white sign. "Camera" changes the view; "Rightrot" and "Leftrot" turn the low chase view.
#include "camera_textures.hpp"

#include <cmath>
#include <functional>

#include "canvas.hpp"

using namespace art;

namespace {

constexpr int kSize = 128;
constexpr float kMid = kSize / 2.0f;
constexpr float kPi = 3.14159265358979f;
const Rgba kWhite{255, 255, 255, 255};

Rgba face(float y) {
  const float t = y / kSize;
  return Rgba{static_cast<unsigned char>(38 - 20 * t), static_cast<unsigned char>(62 - 30 * t),
              static_cast<unsigned char>(128 - 52 * t), 255};
}

// The round button with `sign` painted on its face.
bool round_button(const std::string& file, const std::function<void(Canvas&)>& sign) {
  Canvas c(kSize, kSize);
  c.fill([](float x, float y) { return std::hypot(x - kMid - 2, y - kMid - 4) < 60; }, Rgba{0, 0, 0, 90});
  c.fill([](float x, float y) { return std::hypot(x - kMid, y - kMid) < 60; }, kWhite);
  c.fill([](float x, float y) { return std::hypot(x - kMid, y - kMid) < 52; }, [](float, float y) { return face(y); });
  // A soft shine over the upper half of the face.
  c.fill([](float x, float y) { return std::hypot(x - kMid, y - kMid) < 48 && std::hypot(x - kMid, y - 20) < 42 && y < kMid; },
         Rgba{255, 255, 255, 28});
  sign(c);
  return c.save(file);
}

void camera_sign(Canvas& c) {
  // The body, with the viewfinder's hump on its top.
  c.fill([](float x, float y) {
    return round_box(x, y, kMid, 72, 31, 20, 6) < 0 || round_box(x, y, 52, 49, 11, 6, 3) < 0;
  }, kWhite);
  // The lens: a ring of the face's colour round a white glass, and the flash's window.
  c.fill([](float x, float y) { return std::hypot(x - kMid, y - 72) < 15; }, [](float, float y) { return face(y); });
  c.fill([](float x, float y) { return std::hypot(x - kMid, y - 72) < 9.5f; }, kWhite);
  c.fill([](float x, float y) { return round_box(x, y, 84, 60, 4, 2.5f, 1) < 0; }, [](float, float y) { return face(y); });
}

// A curved arrow over the top of the face, its head at the right pointing down (clockwise, a turn
// to the right), or mirrored (a turn to the left).
void turn_sign(Canvas& c, bool right) {
  const float r = 27, half_width = 5;
  const float from = 160 * kPi / 180, to = 345 * kPi / 180;
  auto mirror = [right](float x) { return right ? x : kSize - x; };
  c.fill([=](float x, float y) {
    const float dx = mirror(x) - kMid, dy = y - kMid;
    float a = std::atan2(dy, dx);
    if (a < 0) a += 2 * kPi;
    return a >= from && a <= to && std::fabs(std::hypot(dx, dy) - r) < half_width;
  }, kWhite);
  // The head: its base across the arc's end, its tip further along the turn.
  const float px = kMid + r * std::cos(to), py = kMid + r * std::sin(to);
  const float nx = std::cos(to), ny = std::sin(to), tx = -std::sin(to), ty = std::cos(to);
  const float ax = px + nx * 13, ay = py + ny * 13, bx = px - nx * 13, by = py - ny * 13;
  const float tipx = px + tx * 19, tipy = py + ty * 19;
  c.fill([=](float x, float y) { return in_triangle(mirror(x), y, ax, ay, bx, by, tipx, tipy); }, kWhite);
}

}  // namespace

bool camera_textures(const std::string& out) {
  bool ok = round_button(out + "/Camera.png", camera_sign);
  ok &= round_button(out + "/Rightrot.png", [](Canvas& c) { turn_sign(c, true); });
  ok &= round_button(out + "/Leftrot.png", [](Canvas& c) { turn_sign(c, false); });
  return ok;
}
