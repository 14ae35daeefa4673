// The texture generator the build runs: draws every picture of the game into a folder (the build
// passes content/generated), in the house style of canvas.hpp, the same bytes on every run. This
// file draws the tutorial hints with their fingers (Hints/, "Finger"), the particles' puff and spark
// (Particles/), the level complete, level fail and loading screens (Levelcomplete/, Levelfail/,
// Loading/), the pause menu and the completion pop-up (Pause/, Lc/), the start-up splash and logo
// (Startup/, Premenu/), the menu ground's grass and paving, and the test scenes' checker, bricks,
// arrow panel and glow. The driving HUD's controls are drawn by hud_textures.cpp, the main menu and
// the showroom by menu_textures.cpp, the ad cards by ad_textures.cpp, the camera's buttons by
// camera_textures.cpp, the signs on them all by icons.cpp. Captions are drawn at twice their size
// on the 1280-pixel page so that they stay sharp when the screen is wider. Real art may replace any
// picture by name in content/resources.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "ad_textures.hpp"
#include "camera_textures.hpp"
#include "canvas.hpp"
#include "engine/assets/font.hpp"
#include "hud_textures.hpp"
#include "icons.hpp"
#include "menu_textures.hpp"

using namespace art;

namespace {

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

// A tutorial hint: a dark panel with a gold rim, an icon in a disc on the left, a title, a line
// that says what to do, and a call to touch the panel (touching it is what lets the game go on).
// Drawn at 760 x 200 and shown 640 design pixels wide (game/layout), 400 pixels on an 800-wide
// screen: the smallest text, the call at 28, is about 15 pixels high there.
bool hint_panel(const std::string& file, const std::string& title, const std::string& line,
                const std::function<void(Canvas&, float, float)>& icon) {
  const int W = 760, H = 200;
  Canvas c(W, H);
  info_body(
      c, [&](float x, float y) { return round_box(x, y, W / 2.0f, H / 2.0f - 3, W / 2.0f - 10, H / 2.0f - 13, 26); },
      10, H - 16.0f, 1.4f);
  const float ix = 92, iy = H / 2.0f - 3;
  paint(
      c, [&](float x, float y) { return disc(x, y, ix, iy, 58); }, kInk);
  paint(
      c, [&](float x, float y) { return disc(x, y, ix, iy, 56); }, kGold);
  paint(
      c, [&](float x, float y) { return disc(x, y, ix, iy, 50); }, Rgba{250, 248, 240, 255});
  icon(c, ix, iy);
  const float tx = 168, room = W - tx - 34;
  c.text(title, fitting_size(title, 46, room), tx, 70, kWhite, 3, true);
  c.text(line, fitting_size(line, 30, room), tx, 118, Rgba{255, 226, 140, 255}, 2, true);
  c.text("TOUCH HERE TO GO ON", 28, tx, 160, Rgba{170, 215, 255, 255}, 2, true);
  return c.save(file);
}

// A hand with its forefinger out, in the hint's look: `hand(x, y)` takes a point of the picture to
// the hand's own frame, 192 x 128 with the finger pointing left, scaled by `k` (hand pixels per
// picture pixel).
bool pointing_hand(const std::string& file, int w, int h, float k,
                   const std::function<std::pair<float, float>(float, float)>& to_hand) {
  Canvas c(w, h);
  auto hand = [&](float grow, float dx, float dy) {
    return [=](float px, float py) {
      auto [x, y] = to_hand(px, py);
      x -= dx, y -= dy;
      const bool finger = segment(x, y, 30, 52, 110, 52) < 15 + grow;
      const bool fist = round_box(x, y, 138, 70, 40 + grow, 38 + grow, 20 + grow) < 0;
      const bool thumb = segment(x, y, 104, 90, 138, 96) < 13 + grow;
      const bool cuff = round_box(x, y, 181, 70, 9 + grow, 40 + grow, 4) < 0;
      return finger || fist || thumb || cuff;
    };
  };
  auto in_hand = [&](const std::function<bool(float, float)>& shape) {
    return [&, shape](float px, float py) {
      auto [x, y] = to_hand(px, py);
      return shape(x, y);
    };
  };
  c.fill(hand(0, 3, 5), Rgba{0, 0, 0, 80});
  c.fill(hand(4, 0, 0), kInk);
  c.fill(hand(0, 0, 0), [&](float px, float py) {
    const float t = to_hand(px, py).second / 128;
    return Rgba{255, static_cast<unsigned char>(224 - 40 * t), static_cast<unsigned char>(189 - 50 * t), 255};
  });
  c.fill(in_hand([](float x, float y) { return round_box(x, y, 181, 70, 9, 40, 4) < 0; }), kBlue);
  // Knuckle creases and the nail.
  for (float ky : {58.0f, 76.0f, 94.0f})
    c.fill(in_hand([=](float x, float y) { return segment(x, y, 150, ky, 172, ky) < 1.6f * std::max(1.0f, k * 0.7f); }),
           Rgba{200, 140, 110, 255});
  c.fill(in_hand([](float x, float y) { return round_box(x, y, 36, 50, 10, 8, 6) < 0; }), Rgba{255, 236, 225, 255});
  return c.save(file);
}

// The finger that points at a hint from its right: the fist on the right, the forefinger to the left.
bool pointing_finger(const std::string& file) {
  return pointing_hand(file, 192, 128, 1, [](float x, float y) { return std::pair{x, y}; });
}

// The finger that shows the speed lever's stroke, pointing up: the hand turned a quarter round.
bool lever_finger(const std::string& file) {
  return pointing_hand(file, 64, 96, 2, [](float x, float y) { return std::pair{y * 2, x * 2}; });
}

// A soft round puff with a ragged, billowing edge: white, so that particles tint it.
bool puff(const std::string& file) {
  const int S = 128;
  Canvas c(S, S);
  auto wave = [](float a) {
    return 0.08f * std::sin(5 * a) + 0.05f * std::sin(9 * a + 1.3f) + 0.03f * std::sin(17 * a + 0.4f);
  };
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float u = (x + 0.5f) / S * 2 - 1, v = (y + 0.5f) / S * 2 - 1;
      const float d = length(u, v) / (0.82f + wave(std::atan2(v, u)));
      const float body = std::clamp(1 - d, 0.0f, 1.0f);
      const float lumps = 0.85f + 0.15f * std::sin(u * 11 + std::sin(v * 7)) * std::sin(v * 9 + 0.7f);
      const float a = std::pow(body, 1.4f) * lumps;
      c.blend(x, y, 1, 1, 1, std::clamp(a * 1.25f, 0.0f, 1.0f));
    }
  return c.save(file);
}

// A bright dot with a glow around it.
bool spark(const std::string& file) {
  const int S = 32;
  Canvas c(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      const float d = length((x + 0.5f) / S * 2 - 1, (y + 0.5f) / S * 2 - 1);
      const float a = std::clamp(1 - d, 0.0f, 1.0f);
      c.blend(x, y, 1, 1, 1, std::clamp(a * a * 1.6f, 0.0f, 1.0f));
    }
  return c.save(file);
}

bool hints_and_particles(const std::string& out) {
  std::filesystem::create_directories(out + "/Hints");
  std::filesystem::create_directories(out + "/Particles");
  bool ok = true;
  ok &= hint_panel(out + "/Hints/Turntrack.png", "JUNCTION AHEAD", "Set the points to pick your track",
                   [&](Canvas& c, float x, float y) {
                     // Both throws of the points, as the two points buttons show them.
                     const Distance left = icon::points(x, y + 2, 50, -1), right = icon::points(x, y + 2, 50, 1);
                     stamp(
                         c, [&](float px, float py) { return std::min(left(px, py), right(px, py)); }, kBlue, 2.5f);
                   });
  // The same hint for a junction of either hand, as the game shows it for the junction ahead: the
  // way that leads on, and only that throw of the points.
  for (float side : {-1.0f, 1.0f})
    ok &= hint_panel(out + (side < 0 ? "/Hints/Turntrackleft.png" : "/Hints/Turntrackright.png"), "JUNCTION AHEAD",
                     side < 0 ? "Set the points to the LEFT" : "Set the points to the RIGHT",
                     [&](Canvas& c, float x, float y) { stamp(c, icon::points(x, y + 2, 50, side), kBlue, 2.5f); });
  ok &= hint_panel(out + "/Hints/Traintrack.png", "TRAIN AHEAD!", "Change tracks to pass it safely",
                   [&](Canvas& c, float x, float y) {
                     auto sign = [=](float px, float py) {
                       return triangle(px, py, x, y - 32, x + 34, y + 26, x - 34, y + 26) - 4;
                     };
                     stamp(c, sign, Rgba{255, 190, 30, 255}, 3);
                     paint(
                         c,
                         [=](float px, float py) {
                           return std::min(segment(px, py, x, y - 12, x, y + 5) - 4.5f, disc(px, py, x, y + 16, 4.5f));
                         },
                         kInk);
                   });
  ok &= hint_panel(out + "/Hints/Brake.png", "STATION AHEAD", "Brake now to stop in the station",
                   [&](Canvas& c, float x, float y) {
                     // The brake button itself, as the player sees it on the right.
                     paint(
                         c, [=](float px, float py) { return disc(px, py, x, y, 41); }, kInk);
                     paint(
                         c, [=](float px, float py) { return disc(px, py, x, y, 39); }, kWhite);
                     paint(
                         c, [=](float px, float py) { return disc(px, py, x, y, 34); },
                         [=](float, float py) {
                           return mix(Rgba{255, 110, 90, 255}, kRed, (py - y + 34) / 50);
                         });
                     stamp(c, icon::brake(x, y, 20), kWhite, 2);
                   });
  ok &= pointing_finger(out + "/Hints/Finger1.png");
  ok &= puff(out + "/Particles/Puff.png");
  ok &= spark(out + "/Particles/Spark.png");
  return ok;
}

// ---- The result and loading screens (Levelcomplete/, Levelfail/, Loading/).
// Drawn at their design size on the 1280-pixel reference page, so that they are shown at most
// a little smaller than drawn; captions are large and rimmed so they read at 800 pixels wide too.

bool levelcomplete_textures(const std::string& out) {
  const std::string dir = out + "/Levelcomplete";
  std::filesystem::create_directories(dir);
  const Rgba white{255, 255, 255, 255}, gold{255, 204, 60, 255}, navy{24, 36, 72, 255};
  bool ok = true;
  {
    Canvas c(640, 360);
    landscape(c, 0.12f, false);
    ok &= c.save(dir + "/Bg.png");
  }
  for (const auto& [name, h, gold_at_bottom] :
       {std::tuple{"Footerup", 88, true}, std::tuple{"Footerdown", 120, false}}) {
    Canvas c(1280, h);
    c.fill([](float, float) { return true; },
           [&](float, float y) {
             const float t = y / c.h;
             return Rgba{static_cast<unsigned char>(30 - 10 * t), static_cast<unsigned char>(44 - 14 * t),
                         static_cast<unsigned char>(86 - 26 * t), 235};
           });
    const float edge = gold_at_bottom ? c.h - 6.0f : 0.0f;
    c.fill([&](float, float y) { return y >= edge && y < edge + 6; }, gold);
    ok &= c.save(dir + "/" + name + ".png");
  }
  {
    Canvas c(640, 64);
    plate(c, Rgba{60, 150, 60, 255}, Rgba{30, 100, 36, 255}, gold, 26, 4);
    caption(c, "LEVEL COMPLETE!", 40, 320, 32, 560, gold, 4);
    ok &= c.save(dir + "/Gametext.png");
  }
  {
    // Three rows: a label on the left, a dark well on the right where the screen writes the figure.
    // The rows' middles lie at 72 %, 46 % and 20 % of the height from the bottom (the scene puts
    // the texts there); the wells begin just left of the screen's middle, where the texts start.
    Canvas c(640, 300);
    info_body(
        c, [&](float x, float y) { return round_box(x, y, 320, 146, 314, 140, 28); }, 6, 286, 1);
    const char* labels[] = {"LEVEL SCORE", "TOTAL SCORE", "CASH"};
    const float rows[] = {0.72f, 0.46f, 0.20f};
    for (int i = 0; i < 3; ++i) {
      const float cy = c.h * (1 - rows[i]);
      c.fill([&](float x, float y) { return round_box(x, y, 466, cy, 156, 30, 12) < 0; }, Rgba{8, 12, 28, 220});
      c.text(labels[i], fitting_size(labels[i], 34, 250), 40, cy + 12, i == 1 ? gold : white, 3, true);
    }
    // A coin beside the cash label.
    const float coin_y = c.h * (1 - rows[2]);
    coin(c, 160, coin_y, 18);
    ok &= c.save(dir + "/Scorepopup.png");
  }
  ok &= screen_button(dir + "/Next.png", "NEXT  >", kGreen, 260, 84);
  ok &= screen_button(dir + "/Restart.png", "RESTART", kOrange, 260, 84, icon::restart);
  ok &= screen_button(dir + "/Moregames.png", "MORE GAMES", kBlue, 260, 84);
  {
    // The promotion strip: the showroom's trains, with a little train at its left.
    Canvas c(520, 84);
    plate(c, Rgba{250, 226, 150, 255}, Rgba{236, 180, 60, 255}, navy, 20, 4);
    Canvas t(120, 46);
    little_train(t);
    paste(c, t, 16, 20);
    c.text("NEW TRAINS IN THE SHOWROOM", fitting_size("NEW TRAINS IN THE SHOWROOM", 26, 350), 148, 52, navy, 0, true);
    ok &= c.save(dir + "/Promo.png");
  }
  ok &= round_button(dir + "/Share.png", 96, kBlue, icon::share);
  return ok;
}

bool levelfail_textures(const std::string& out) {
  const std::string dir = out + "/Levelfail";
  std::filesystem::create_directories(dir);
  bool ok = true;
  ok &= write(dir, "Bg", 16, 16, [](float, float) { return Rgba{8, 10, 20, 160}; });
  {
    // The house's frame, its rim red for the failure, and below the title a dark well where the
    // screen writes why the run was lost (drawn at twice the 600 x 560 it is shown at on the
    // 1280-pixel page; the screen puts the reason's text at the well's middle).
    Canvas c(1200, 1120);
    info_body(
        c, [&](float x, float y) { return round_box(x, y, 600, 554, 588, 542, 60); }, 12, 1096, 2, kRed);
    paint(
        c, [&](float x, float y) { return round_box(x, y, 600, 408, 540, 132, 24); }, Rgba{8, 12, 28, 210});
    ok &= c.save(dir + "/Box.png");
  }
  {
    Canvas c(460, 100);
    plate(c, Rgba{220, 60, 50, 255}, Rgba{150, 28, 26, 255}, Rgba{255, 255, 255, 255}, 34, 4);
    caption(c, "LEVEL FAILED", 52, 230, 50, 400, Rgba{255, 255, 255, 255}, 4);
    ok &= c.save(dir + "/Title.png");
  }
  ok &= screen_button(dir + "/Restart.png", "RESTART", kOrange, 320, 76, icon::restart);
  ok &= screen_button(dir + "/Home.png", "HOME", kGreen, 320, 76, icon::home);
  ok &= screen_button(dir + "/Moregames.png", "MORE GAMES", kBlue, 320, 76, icon::gamepad);
  return ok;
}

bool loading_textures(const std::string& out) {
  const std::string dir = out + "/Loading";
  std::filesystem::create_directories(dir);
  bool ok = true;
  {
    Canvas c(640, 360);
    landscape(c, 0.17f, true);
    ok &= c.save(dir + "/Loadingbg.png");
  }
  {
    Canvas c(320, 110);
    little_train(c);
    ok &= c.save(dir + "/Loadingtrain.png");
  }
  {
    // The frame the "Loading." text is written in, so that it reads over the sky and the hills.
    Canvas c(680, 160);
    info_body(
        c, [&](float x, float y) { return round_box(x, y, 340, 76, 332, 68, 68); }, 8, 144, 2);
    ok &= c.save(dir + "/Plate.png");
  }
  {
    // The spinning sign: a spoked wheel with a gold tyre, so that its turn is plain to see.
    const int S = 256;
    const float m = S / 2.0f;
    Canvas c(S, S);
    c.fill([&](float x, float y) { return length(x - m, y - m) < 124; }, Rgba{60, 40, 20, 255});
    c.fill([&](float x, float y) { return length(x - m, y - m) < 116; }, Rgba{255, 196, 40, 255});
    c.fill([&](float x, float y) { return length(x - m, y - m) < 96; }, Rgba{40, 48, 70, 255});
    for (int i = 0; i < 8; ++i) {
      const float a = i * 3.14159265f / 4, ex = m + 92 * std::cos(a), ey = m + 92 * std::sin(a);
      c.fill([&](float x, float y) { return segment(x, y, m, m, ex, ey) < 9; }, Rgba{230, 230, 236, 255});
    }
    c.fill([&](float x, float y) { return length(x - m, y - m) < 30; }, Rgba{230, 230, 236, 255});
    c.fill([&](float x, float y) { return length(x - m, y - m) < 14; }, Rgba{200, 50, 45, 255});
    // One red spoke marks the turn.
    c.fill([&](float x, float y) { return segment(x, y, m, m, m, m - 92) < 9 && length(x - m, y - m) > 30; },
           Rgba{215, 45, 40, 255});
    ok &= c.save(dir + "/Sign.png");
  }
  return ok;
}

// ---- The start-up chain (Startup/, Premenu/): the splash shown while the game starts, its
// "LOADING" layer, and the logo that the splash scene fades in over its backdrop.

// A night sky over a straight line of track running away to the horizon, with a glow where the
// rails meet; stretched over the whole screen, so it holds nothing that must keep its shape.
void night_line(Canvas& c, float horizon) {
  const float W = c.w, H = c.h, hy = H * horizon;
  for (int y = 0; y < c.h; ++y)
    for (int x = 0; x < c.w; ++x) {
      const float t = y / H;
      const float glow = std::exp(-std::pow((x - W / 2) / (W * 0.28f), 2.0f) - std::pow((y - hy) / (H * 0.22f), 2.0f));
      c.blend(x, y, 0.05f + 0.10f * t + 0.55f * glow, 0.08f + 0.12f * t + 0.35f * glow,
              0.20f + 0.10f * t + 0.12f * glow, 1);
    }
  // The ground below the horizon, darker towards the viewer.
  c.fill([=](float, float y) { return y > hy; },
         [=](float, float y) {
           const float t = (y - hy) / (H - hy);
           return Rgba{static_cast<unsigned char>(30 - 18 * t), static_cast<unsigned char>(38 - 22 * t),
                       static_cast<unsigned char>(52 - 28 * t), 255};
         });
  // Sleepers closer together towards the horizon (a row's height over it goes as 1 / distance), then
  // the two rails catching the glow.
  const float cx = W / 2;
  for (int i = 0; i < 40; ++i) {
    const float k = 1 / (1 + 0.45f * i), y = hy + (H - hy) * k, half = W * 0.42f * k, th = std::fmax(1.0f, 10 * k);
    c.fill([=](float x, float py) { return py > y - th && py < y && std::fabs(x - cx) < half; }, Rgba{58, 46, 40, 255});
  }
  for (float side : {-1.0f, 1.0f})
    c.fill(
        [=](float x, float y) {
          if (y < hy) return false;
          const float k = (y - hy) / (H - hy), rail = cx + side * W * 0.34f * k;
          return std::fabs(x - rail) < 0.6f + 3.0f * k;
        },
        [=](float, float y) {
          const float k = (y - hy) / (H - hy);
          const auto v = static_cast<unsigned char>(240 - 90 * k);
          return Rgba{v, static_cast<unsigned char>(v - 20), static_cast<unsigned char>(v - 50), 255};
        });
}

bool startup_textures(const std::string& out) {
  std::filesystem::create_directories(out + "/Startup");
  std::filesystem::create_directories(out + "/Premenu");
  const Rgba white{255, 255, 255, 255}, gold{255, 204, 60, 255};
  bool ok = true;
  {
    Canvas c(640, 360);
    night_line(c, 0.52f);
    ok &= c.save(out + "/Startup/Splash.png");
  }
  {
    // A layer as big as the screen, clear but for its caption and a row of dots under it.
    Canvas c(640, 360);
    caption(c, "LOADING", 26, 320, 300, 300, white, 2);
    for (int i = 0; i < 3; ++i) {
      const float dx = 320 + (i - 1) * 18.0f;
      c.fill([&](float x, float y) { return length(x - dx, y - 326) < 4; }, gold);
    }
    ok &= c.save(out + "/Startup/Loading.png");
  }
  {
    // The logo, on an opaque ground that glows behind it and fades out to the splash scene's sky
    // colour at the edges, so that the plane it is drawn on has no edge to see at any width.
    const int W = 1024, H = 512;
    const Rgba sky{10, 18, 46, 255};
    Canvas c(W, H);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        const float glow = std::exp(-std::pow((x - W / 2.0f) / 210.0f, 2.0f) - std::pow((y - H / 2.0f) / 95.0f, 2.0f));
        c.blend(x, y, sky.r / 255.0f + 0.30f * glow, sky.g / 255.0f + 0.24f * glow, sky.b / 255.0f + 0.20f * glow, 1);
      }
    // The little train above the name, a stop board's red and white stripe under it.
    Canvas train(300, 103);
    little_train(train);
    paste(c, train, (W - train.w) / 2, 92);
    c.fill([&](float x, float y) { return y > 196 && y < 200 && std::fabs(x - W / 2.0f) < 250; },
           Rgba{200, 200, 210, 255});
    caption(c, "STOPLINE", 130, W / 2.0f, 268, 660, gold, 5);
    const float sy = 350, sh = 22, sw = 470;
    c.fill([&](float x, float y) { return round_box(x, y, W / 2.0f, sy, sw / 2 + 4, sh / 2 + 4, 8) < 0; },
           Rgba{20, 24, 36, 255});
    c.fill([&](float x, float y) { return round_box(x, y, W / 2.0f, sy, sw / 2, sh / 2, 6) < 0; },
           [&](float x, float y) {
             return std::fmod(x - y + 2000, 44.0f) < 22 ? Rgba{215, 40, 35, 255} : white;
           });
    caption(c, "DRIVE  -  STOP  -  DELIVER", 26, W / 2.0f, 398, 520, white, 2);
    ok &= c.save(out + "/Premenu/Logo.png");
  }
  return ok;
}

bool level_hud(const std::string& out) {
  std::filesystem::create_directories(out + "/Pause");
  std::filesystem::create_directories(out + "/Lc");
  const Rgba white{255, 255, 255, 255};
  bool ok = true;
  // The shades behind the pop-ups: black at 60 %, stretched over the screen.
  ok &= write(out + "/Pause", "Bg", 8, 8, [](float, float) { return Rgba{5, 8, 18, 150}; });
  ok &= write(out + "/Lc", "Bg", 8, 8, [](float, float) { return Rgba{5, 8, 18, 170}; });
  // The menu's panel, drawn at twice its 560 x 510 design size, a band behind the title.
  {
    const int W = 1120, H = 1020;
    Canvas c(W, H);
    auto box = [&](float x, float y) {
      return round_box(x, y, W / 2.0f, H / 2.0f - 6, W / 2.0f - 12, H / 2.0f - 18, 64);
    };
    info_body(c, box, 6, H - 30.0f, 2);
    paint(
        c, [&](float x, float y) { return std::max(box(x, y) + 8, std::fabs(y - 145) - 85); }, Rgba{255, 255, 255, 20});
    ok &= c.save(out + "/Pause/Box.png");
  }
  {
    Canvas c(720, 192);
    c.text("PAUSED", 112, 360, 140, white, 6);
    ok &= c.save(out + "/Pause/Title.png");
  }
  ok &= screen_button(out + "/Pause/Restart.png", "RESTART", kGreen, 360, 80, icon::restart);
  ok &= screen_button(out + "/Pause/Home.png", "HOME", kOrange, 360, 80, icon::home);
  ok &= screen_button(out + "/Pause/Moregames.png", "MORE GAMES", kPurple, 360, 80, icon::gamepad);
  ok &= screen_button(out + "/Lc/Continue.png", "CONTINUE", kGreen, 360, 80, icon::play);
  ok &= round_button(out + "/Pause/Close.png", 72, kRed, icon::cross);
  ok &= hint_panel(
      out + "/Hints/Speedlever.png", "FULL SPEED AHEAD", "Push the lever up to drive the train",
      [&](Canvas& c, float x, float y) {
        // The lever as the player sees it: its lit slot, the grip near the top, and
        // the plate's sign for faster beside it.
        auto slot = [=](float px, float py) { return round_box(px, py, x - 8, y + 2, 8, 34, 8); };
        paint(
            c, [&](float px, float py) { return slot(px, py) - 2; }, kInk);
        paint(c, slot, Rgba{14, 20, 40, 255});
        paint(
            c, [=](float px, float py) { return round_box(px, py, x - 8, y + 4, 3, 28, 3); }, Rgba{70, 226, 90, 255});
        auto grip = [=](float px, float py) { return round_box(px, py, x - 8, y - 18, 22, 8, 6); };
        paint(
            c, [&](float px, float py) { return grip(px, py) - 2; }, kInk);
        paint(c, grip, [=](float, float py) { return mix(kWhite, Rgba{170, 182, 204, 255}, (py - y + 26) / 16); });
        paint(
            c, [=](float px, float py) { return round_box(px, py, x - 8, y - 18, 6, 1.6f, 1.5f); }, kRed);
        stamp(c, icon::faster(x + 26, y + 4, 16), Rgba{60, 200, 80, 255}, 2);
      });
  return ok;
}

}  // namespace

namespace {
bool draw_all(const std::string& out, const std::vector<int>& levels);
}  // namespace

int main(int argc, char** argv) {
  // The level tiles are those of the menu's data (by default the checkout's content/menu.json);
  // with --level-tiles the tiles alone are drawn, for a content folder that gained a level.
  const bool tiles_only = argc > 1 && std::string(argv[1]) == "--level-tiles";
  const int first = tiles_only ? 2 : 1;
  if (argc - first < 1 || argc - first > 2) {
    std::fprintf(stderr, "usage: make_textures [--level-tiles] OUTPUT_FOLDER [MENU_DATA]\n");
    return 2;
  }
  const std::string out = argv[first];
  const std::string menu_data = argc - first == 2 ? argv[first + 1] : STOPLINE_MENU_DATA;
  std::string error;
  const auto levels = read_level_numbers(menu_data, error);
  if (!levels) {
    std::fprintf(stderr, "make_textures: %s\n", error.c_str());
    return 1;
  }
  // The folders the pictures go to are made as they are needed; one that cannot be made (a file in
  // the way, no permission) ends the run with its reason rather than an uncaught error.
  try {
    std::filesystem::create_directories(out);
    if (tiles_only) return level_tiles(out, *levels) ? 0 : 1;
    return draw_all(out, *levels) ? 0 : 1;
  } catch (const std::filesystem::filesystem_error& e) {
    std::fprintf(stderr, "make_textures: cannot write into %s: %s\n", out.c_str(), e.what());
    return 1;
  }
}

namespace {

bool draw_all(const std::string& out, const std::vector<int>& levels) {
  bool ok = hud_textures(out);
  ok &= lever_finger(out + "/Finger.png");
  ok &= write(out, "Arrowpanel", 128, 64, [](float u, float v) {
    float chevron = std::fmod(u * 4 + std::fabs(v - 0.5f), 1.0f);
    return chevron < 0.4f ? Rgba{255, 200, 0, 255} : Rgba{30, 30, 30, 255};
  });
  ok &= write(out, "Glow", 128, 128, [](float u, float v) {
    float d = length(u - 0.5f, v - 0.5f) * 2;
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
  ok &= hints_and_particles(out);
  ok &= levelcomplete_textures(out);
  ok &= levelfail_textures(out);
  ok &= loading_textures(out);
  ok &= startup_textures(out);
  ok &= level_hud(out);
  ok &= menu_textures(out, levels);
  ok &= ad_textures(out);
  ok &= camera_textures(out);
  return ok;
}

}  // namespace
