// Draws the placeholder art into a folder (the build passes content/generated): the lever's
// backgrounds "Brake" and "Accelarate", its knob, panel and unseen touch area, the brake button, a
// hint finger, an arrow panel, a glow, the menu ground's grass and paving, and the render test's
// checker and bricks. Plain shapes in flat colours, enough to see and to hit; real art replaces
// them by name in content/resources.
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

// A repeatable value in 0..1 for cell (x, y), so the tiled ground textures are the same every build.
float cell_noise(int x, int y) {
  unsigned h = static_cast<unsigned>(x) * 374761393u + static_cast<unsigned>(y) * 668265263u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return static_cast<float>((h ^ (h >> 16)) & 0xffff) / 65535.0f;
}

// The menu's ground: "Grass" (tiled 50 x 50, so it must join seamlessly) and "Levelspage", the
// paved square shown under the level select page (tiled 5 x 5).
bool write_ground_textures(const std::string& out) {
  bool ok = write(out, "Grass", 128, 128, [](float u, float v) {
    const int x = static_cast<int>(u * 128), y = static_cast<int>(v * 128);
    // Blades: a fine speckle over broad patches, both wrapping at the edges.
    const float patch = cell_noise(x / 32, y / 32) * 0.5f + cell_noise((x + 16) / 32 % 4, (y + 16) / 32 % 4) * 0.5f;
    const float blade = cell_noise(x, y);
    const float g = 0.75f + 0.25f * patch - (blade > 0.8f ? 0.2f : 0.0f) + (blade < 0.1f ? 0.12f : 0.0f);
    auto c = [&](float base) { return static_cast<unsigned char>(std::fmin(255.0f, base * g)); };
    return Rgba{c(70), c(140), c(55), 255};
  });
  ok &= write(out, "Levelspage", 256, 256, [](float u, float v) {
    // Stone slabs in running bond with mortar joints, each slab a slightly different warm grey.
    const float rows = 8;
    const int row = static_cast<int>(v * rows);
    const float x = u * 4 + (row % 2) * 0.5f;
    const int col = static_cast<int>(x) % 4;
    const bool joint = std::fmod(v * rows, 1.0f) < 0.06f || std::fmod(x, 1.0f) < 0.03f;
    if (joint) return Rgba{95, 88, 80, 255};
    const float shade = 0.85f + 0.15f * cell_noise(col, row);
    auto c = [&](float base) { return static_cast<unsigned char>(base * shade); };
    return Rgba{c(205), c(190), c(165), 255};
  });
  return ok;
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
  ok &= write_ground_textures(out);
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
