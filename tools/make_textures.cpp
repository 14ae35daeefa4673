// Draws the placeholder art into a folder (the build passes content/generated): the lever's
// backgrounds "Brake" and "Accelarate", its knob, panel and unseen touch area, the brake button,
// the points buttons, the points lever's slot and its knob "Previoustexture", a hint finger, an arrow panel, a glow, and the render test's checker and bricks. Plain shapes in
// flat colours, enough to see and to hit; real art replaces them by name in content/resources.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace {

struct Rgba {
  unsigned char r, g, b, a;
};

// Writes a w × h image whose pixel (x, y) (from the top left) is `shade`'s colour.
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

// A rounded bar with a border: inside 1, border 2, outside 0.
int bar(float u, float v, float radius) {
  float dx = std::fmax(std::fabs(u - 0.5f) - (0.5f - radius), 0.0f), dy = std::fmax(std::fabs(v - 0.5f) - (0.5f - radius), 0.0f);
  float d = std::sqrt(dx * dx + dy * dy);
  return d > radius ? 0 : d > radius * 0.7f ? 2 : 1;
}

// Distance from (u, v) to the segment a-b.
float segment(float u, float v, float ax, float ay, float bx, float by) {
  float px = u - ax, py = v - ay, dx = bx - ax, dy = by - ay;
  float t = std::fmax(0.0f, std::fmin(1.0f, (px * dx + py * dy) / (dx * dx + dy * dy)));
  return std::hypot(px - t * dx, py - t * dy);
}

// How much of a pixel of width `px` an edge at distance `d` (negative inside) covers.
float cover(float d, float px) { return std::fmax(0.0f, std::fmin(1.0f, 0.5f - d / px)); }

Rgba over(Rgba under, Rgba top, float amount) {
  auto mix = [&](unsigned char a, unsigned char b) {
    return static_cast<unsigned char>(std::lround(a + (b - a) * amount));
  };
  float a = under.a / 255.0f + (1 - under.a / 255.0f) * amount;
  if (under.a == 0) return Rgba{top.r, top.g, top.b, static_cast<unsigned char>(std::lround(255 * amount * top.a / 255.0f))};
  return Rgba{mix(under.r, top.r), mix(under.g, top.g), mix(under.b, top.b), static_cast<unsigned char>(std::lround(255 * a))};
}

// A round points button: a turnout drawn as a straight route in shadow and the route it throws to,
// a thick white stroke branching off to one side with an arrowhead. `side` is -1 left, 1 right.
std::function<Rgba(float, float)> points_button(float side, int size) {
  const float px = 1.0f / size;
  return [=](float u, float v) {
    const float d = std::hypot(u - 0.5f, v - 0.5f);
    Rgba c{0, 0, 0, 0};
    c = over(c, Rgba{255, 255, 255, 255}, cover(d - 0.5f, px));               // rim
    c = over(c, Rgba{30, 95, 170, 255}, cover(d - 0.44f, px));                // face
    c = over(c, Rgba{60, 135, 215, 255}, cover(std::hypot(u - 0.5f, v - 0.4f) - 0.34f, px) * 0.6f);  // light from above
    const float fork_y = 0.58f, tip_x = 0.5f + side * 0.2f, tip_y = 0.3f;
    c = over(c, Rgba{20, 60, 110, 255}, cover(segment(u, v, 0.5f, 0.82f, 0.5f, 0.2f) - 0.045f, px));  // the other route
    float stroke = std::fmin(segment(u, v, 0.5f, 0.82f, 0.5f, fork_y), segment(u, v, 0.5f, fork_y, tip_x, tip_y + 0.05f));
    c = over(c, Rgba{255, 255, 255, 255}, cover(stroke - 0.06f, px));
    // Arrowhead at the tip, pointing up and out along the branch.
    const float dx = side * 0.2f, dy = tip_y - fork_y, len = std::hypot(dx, dy);
    const float fx = dx / len, fy = dy / len;                 // forward
    const float ox = u - (tip_x + fx * 0.06f), oy = v - (tip_y + fy * 0.06f);  // from the head's point
    const float along = -(ox * fx + oy * fy), across = std::fabs(ox * -fy + oy * fx);
    const float head = std::fmax(-along, std::fmax(along - 0.2f, across - along * 0.75f));
    c = over(c, Rgba{255, 255, 255, 255}, cover(head, px));
    return c;
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_textures OUTPUT_FOLDER\n");
    return 2;
  }
  const std::string out = argv[1];
  const Rgba none{0, 0, 0, 0}, white{255, 255, 255, 255};
  auto lever = [&](Rgba fill) {
    return [=](float u, float v) {
      int b = bar(u, v, 0.2f);
      return b == 0 ? none : b == 2 ? white : fill;
    };
  };
  bool ok = true;
  ok &= write(out, "Brake", 64, 256, lever({200, 40, 40, 255}));
  ok &= write(out, "Accelarate", 64, 256, lever({40, 180, 60, 255}));
  ok &= write(out, "Knob", 128, 64, lever({230, 230, 230, 255}));
  ok &= write(out, "Leverpanel", 16, 16, [](float, float) { return Rgba{255, 255, 255, 24}; });
  // The lever's touch area reaches well past its panel and is not seen.
  ok &= write(out, "Leverarea", 4, 4, [&](float, float) { return none; });
  ok &= write(out, "Brakebutton", 128, 128, [&](float u, float v) {
    float d = std::hypot(u - 0.5f, v - 0.5f);
    return d > 0.5f ? none : d > 0.42f ? white : Rgba{220, 30, 30, 255};
  });
  ok &= write(out, "Pointsleft", 128, 128, points_button(-1, 128));
  ok &= write(out, "Pointsright", 128, 128, points_button(1, 128));
  // The points lever's slot: a dark rounded track, its two throw ends in amber with arrows out.
  // The ends lie where the knob's centre throws (below 0.1 and above 0.26 of the screen's width,
  // on a slot drawn from 0.04 to 0.32).
  ok &= write(out, "Pointslot", 384, 64, [](float u, float v) {
    const float w = 384, h = 64, x = u * w, y = v * h;
    const float r = 26, cx = std::fmin(std::fmax(x, r + 4), w - r - 4), cy = h / 2;
    const float d = std::hypot(x - cx, y - cy) - r;
    Rgba c{0, 0, 0, 0};
    c = over(c, Rgba{245, 245, 245, 230}, cover(d, 1));
    const float mark_left = (0.1f - 0.04f) / 0.28f * w, mark_right = (0.26f - 0.04f) / 0.28f * w;
    const bool end = x < mark_left || x > mark_right;
    c = over(c, end ? Rgba{215, 150, 20, 235} : Rgba{40, 44, 50, 220}, cover(d + 4, 1));
    // The groove the knob runs in.
    c = over(c, Rgba{15, 15, 18, 230}, cover(std::fabs(y - cy) - 4, 1) * cover(std::fabs(x - w / 2) - (w / 2 - 34), 1));
    // Arrows pointing out at both ends.
    for (float side : {-1.0f, 1.0f}) {
      const float tip = side < 0 ? 14 : w - 14, base = tip - side * 16;
      const float t = (x - tip) / (base - tip);
      const bool in = t >= 0 && t <= 1 && std::fabs(y - cy) <= t * 11;
      if (in) c = over(c, Rgba{255, 255, 255, 255}, 1);
    }
    return c;
  });
  // The points lever's knob, its normal look: a round grip with a chevron either side.
  ok &= write(out, "Previoustexture", 96, 96, [](float u, float v) {
    const float px = 1.0f / 96, d = std::hypot(u - 0.5f, v - 0.5f);
    Rgba c{0, 0, 0, 0};
    c = over(c, Rgba{40, 40, 45, 255}, cover(d - 0.48f, px));
    const auto shade = static_cast<unsigned char>(std::lround(235 - 80 * v));
    c = over(c, Rgba{shade, shade, static_cast<unsigned char>(shade + 10), 255}, cover(d - 0.42f, px));
    c = over(c, Rgba{120, 120, 130, 255}, cover(std::fabs(d - 0.22f) - 0.025f, px));
    for (float side : {-1.0f, 1.0f}) {
      const float tip = 0.5f + side * 0.36f, base = 0.5f + side * 0.26f;
      const float t = (u - tip) / (base - tip);
      if (t >= 0 && t <= 1 && std::fabs(v - 0.5f) <= t * 0.1f) c = over(c, Rgba{60, 60, 70, 255}, 1);
    }
    return c;
  });
  ok &= write(out, "Finger", 64, 96, [&](float u, float v) {
    bool tip = std::hypot(u - 0.5f, v - 0.2f) < 0.2f;
    bool shaft = std::fabs(u - 0.5f) < 0.2f && v > 0.2f;
    return tip || shaft ? Rgba{250, 210, 170, 255} : none;
  });
  ok &= write(out, "Arrowpanel", 128, 64, [](float u, float v) {
    float chevron = std::fmod(u * 4 + std::fabs(v - 0.5f), 1.0f);
    return chevron < 0.4f ? Rgba{255, 200, 0, 255} : Rgba{30, 30, 30, 255};
  });
  ok &= write(out, "Glow", 128, 128, [](float u, float v) {
    float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    auto a = static_cast<unsigned char>(255 * std::fmax(0.0f, 1 - d));
    return Rgba{255, 240, 150, a};
  });
  std::filesystem::create_directories(out + "/Rendertest");
  auto pattern = [](bool bricks) {
    return [bricks](float u, float v) {
      const int cells = 8;
      bool dark;
      if (bricks) {
        int row = static_cast<int>(v * cells);
        float x = u * cells + (row % 2) * 0.5f;
        dark = std::fmod(v * cells, 1.0f) < 0.1f || std::fmod(x, 2.0f) < 0.1f;
      } else {
        dark = (static_cast<int>(u * cells) + static_cast<int>(v * cells)) % 2 == 0;
      }
      unsigned char g = dark ? 70 : 235;
      return Rgba{g, g, g, 255};
    };
  };
  ok &= write(out + "/Rendertest", "Checker", 128, 128, pattern(false));
  ok &= write(out + "/Rendertest", "Bricks", 128, 128, pattern(true));
  return ok ? 0 : 1;
}
