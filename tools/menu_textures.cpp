// The main menu and the showroom, for the 1280 x 720 page, in the house style of canvas.hpp: navy
// panels in gold rims, the push buttons with their signs (drawn at twice their size, so that they
// stay sharp on wide screens), and white captions in an ink rim so that they read over the moving
// 3D scene behind the menu.
#include "menu_textures.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "canvas.hpp"
#include "engine/assets/font.hpp"
#include "icons.hpp"

using namespace art;

namespace {

constexpr float kPi = 3.14159265f;

const Rgba white{255, 255, 255, 255}, gold{255, 204, 60, 255}, ink{24, 36, 72, 255};
const Rgba green{40, 170, 70, 255}, blue{40, 110, 210, 255}, orange{235, 125, 30, 255}, slate{84, 110, 150, 255};

float smooth(float e0, float e1, float x) {
  const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A text whose left end is at x and whose capitals' middle is at y.
void text_left(Canvas& c, const std::string& s, int size, float x, float y, Rgba colour, int rim) {
  c.text(s, size, x, y + size * 0.31f, colour, rim, true);
}

float text_width(const std::string& s, int size) { return engine::measure_text("", size, s).x; }

// A title on a clear ground: white capitals that fill the height, centred. Round letters reach a
// little past the capitals' height and the rim and shadow add to it, so the size is found by
// drawing: the largest whose ink, rim and shadow included, keeps a pixel clear of every edge.
bool title(const std::string& file, int w, int h, const std::string& s) {
  const int rim = h >= 50 ? 4 : 3;
  for (int size = static_cast<int>(h / 0.6f); size > 10; --size) {
    if (text_width(s, size) > w - 2.0f * rim - 4) continue;
    // Drawn first on a canvas with room all round, to see where the ink goes.
    Canvas trial(w, 3 * h);
    const float baseline = 1.5f * h + size * 0.31f;
    trial.text(s, size, w / 2.0f, baseline, white, rim);
    int top = trial.h, bottom = -1;
    for (int y = 0; y < trial.h; ++y)
      for (int x = 0; x < trial.w; ++x)
        if (trial.px[(static_cast<std::size_t>(y) * trial.w + x) * 4 + 3] > 0.01f)
          top = std::min(top, y), bottom = std::max(bottom, y);
    if (bottom - top + 1 > h - 2) continue;
    Canvas c(w, h);
    c.text(s, size, w / 2.0f, baseline + std::round(h / 2.0f - (top + bottom + 1) / 2.0f), white, rim);
    return c.save(file);
  }
  return false;
}

// A menu button: the house's button (see push_button), drawn at twice its design size.
bool button(const std::string& file, int w, int h, const std::string& s, Rgba colour, const Sign& sign = {}) {
  return screen_button(file, s, colour, w, h, sign);
}

// A round arrow button: the house's round button in blue, a chevron pointing left (-1) or right (1).
bool arrow_button(const std::string& file, int side) {
  return round_button(file, 100, kBlue,
                      [side](float x, float y, float r) { return icon::chevron(x, y, r, static_cast<float>(side)); });
}

// The top and bottom bars: a navy gradient with a gold line along the edge towards the page.
Canvas bar(int w, int h, bool gold_at_bottom) {
  Canvas c(w, h);
  c.fill([](float, float) { return true; },
         [&](float, float y) {
           const float t = gold_at_bottom ? y / h : 1 - y / h;
           return Rgba{static_cast<unsigned char>(30 - 10 * t), static_cast<unsigned char>(44 - 14 * t),
                       static_cast<unsigned char>(86 - 26 * t), 235};
         });
  const float edge = gold_at_bottom ? h - 6.0f : 0.0f;
  c.fill([&](float, float y) { return y >= edge && y < edge + 6; }, gold);
  return c;
}

// The front of a locomotive in gold on a navy disc: the emblem of the top bar and the studio badge.
void loco_front(Canvas& c, float x, float y, float s, Rgba col, Rgba back) {
  c.fill([=](float px, float py) { return round_box(px, py, x, y + s * 0.05f, s * 0.52f, s * 0.62f, s * 0.22f) < 0; },
         col);
  // The windscreen in two panes, the headlight and the buffer beam.
  for (float side : {-1.0f, 1.0f})
    c.fill(
        [=](float px, float py) {
          return round_box(px, py, x + side * s * 0.22f, y - s * 0.22f, s * 0.17f, s * 0.16f, s * 0.05f) < 0;
        },
        back);
  c.fill([=](float px, float py) { return length(px - x, py - (y + s * 0.24f)) < s * 0.12f; }, back);
  c.fill([=](float px, float py) { return length(px - x, py - (y + s * 0.24f)) < s * 0.07f; },
         Rgba{255, 250, 225, 255});
  c.fill([=](float px, float py) { return round_box(px, py, x, y + s * 0.58f, s * 0.66f, s * 0.07f, s * 0.03f) < 0; },
         col);
  for (float side : {-1.0f, 1.0f})
    c.fill([=](float px, float py) { return length(px - (x + side * s * 0.42f), py - (y + s * 0.42f)) < s * 0.07f; },
           back);
}

bool footers(const std::string& dir) {
  bool ok = true;
  {
    Canvas c = bar(1280, 86, true);
    const float cx = 62, cy = 40, r = 31;
    c.fill([&](float x, float y) { return length(x - cx, y - cy) < r; }, gold);
    c.fill([&](float x, float y) { return length(x - cx, y - cy) < r - 4; }, Rgba{18, 28, 60, 255});
    loco_front(c, cx, cy - 1, 30, gold, Rgba{18, 28, 60, 255});
    const float x0 = 104, room = 330 - x0;
    const int size = fitting_size("STOPLINE", 58, room);
    text_left(c, "STOPLINE", size, x0, cy, gold, 3);
    ok &= c.save(dir + "/Footerup.png");
  }
  ok &= bar(1280, 60, false).save(dir + "/Footerdown.png");
  return ok;
}

// The frame over the 3D scene: dark at the top and the bottom where the bars and buttons sit,
// clear in the middle but for a soft vignette at the sides.
bool menu_frame(const std::string& dir) {
  return write(dir, "Menubg", 1280, 720, [](float u, float v) {
    const float top = std::pow(1 - smooth(0.0f, 0.18f, v), 1.3f);
    const float bottom = std::pow(smooth(0.78f, 1.0f, v), 1.3f);
    const float side = std::pow(smooth(0.16f, 0.0f, std::min(u, 1 - u)), 2.0f) * 0.55f;
    const float a = 1 - (1 - std::max(top, bottom)) * (1 - side);
    return Rgba{10, 16, 42, static_cast<unsigned char>(std::lround(200 * a))};
  });
}

// A level's tile: a gold-rimmed rounded square, its number large under the word LEVEL and a stretch
// of track below. Locked tiles are shown dimmed, so the full-strength face is what says "play me".
bool level_tile(const std::string& file, int n) {
  const int S = 160;
  Canvas c(S, S);
  rimmed_panel(c, 6, 26, Rgba{0, 0, 0, 100}, 2, 4, gold, 6, [](float, float y) {
    return mix(Rgba{24, 40, 92, 255}, Rgba{44, 104, 206, 255}, std::clamp((y - 12) / 136, 0.0f, 1.0f));
  });
  c.fill(
      [&](float x, float y) { return y < 64 && round_box(x, y, 80, 80, 62, 62, 18) < 0; },
      [](float, float y) {
        return Rgba{255, 255, 255, static_cast<unsigned char>(std::lround(34 * std::clamp((64 - y) / 50, 0.0f, 1.0f)))};
      });
  caption(c, "LEVEL", 24, 80, 34, 110, gold, 2);
  const std::string number = std::to_string(n);
  caption(c, number, 70, 80, 80, 120, white, 4);
  // Sleepers under two rails.
  for (int i = 0; i < 7; ++i) {
    const float sx = 44 + i * 12.0f;
    c.fill([=](float x, float y) { return round_box(x, y, sx, 128, 2.5f, 10, 1) < 0; }, Rgba{150, 112, 70, 255});
  }
  for (float ry : {122.0f, 134.0f})
    c.fill([=](float x, float y) { return round_box(x, y, 80, ry, 42, 2, 1) < 0; }, Rgba{225, 230, 240, 255});
  return c.save(file);
}

bool money(const std::string& file) {
  Canvas c(120, 52);
  c.fill([](float x, float y) { return length(x - 27, y - 28) < 21; }, Rgba{0, 0, 0, 90});
  coin(c, 26, 26, 21);
  text_left(c, "CASH", fitting_size("CASH", 34, 66), 52, 26, white, 3);
  return c.save(file);
}

// The studio's badge: a gold ring round a navy disc with a locomotive, and a ribbon with the names.
bool studio_badge(const std::string& file) {
  const int W = 330, H = 300;
  const float cx = W / 2.0f, cy = 122, r = 114;
  const Rgba face{18, 28, 60, 255};
  Canvas c(W, H);
  c.fill([&](float x, float y) { return length(x - cx - 2, y - cy - 5) < r; }, Rgba{0, 0, 0, 100});
  c.fill([&](float x, float y) { return length(x - cx, y - cy) < r; }, gold);
  c.fill([&](float x, float y) { return length(x - cx, y - cy) < r - 8; }, face);
  c.fill([&](float x, float y) { return std::fabs(length(x - cx, y - cy) - (r - 16)) < 1.5f; }, gold);
  // Rivets round the ring.
  for (int i = 0; i < 24; ++i) {
    const float a = i * 2 * kPi / 24, rx = cx + (r - 4) * std::cos(a), ry = cy + (r - 4) * std::sin(a);
    c.fill([=](float x, float y) { return length(x - rx, y - ry) < 1.8f; }, Rgba{160, 110, 20, 255});
  }
  // The ground, the locomotive's front coming on, and the rails from under it running towards us.
  const float ground = cy + 26;
  c.fill([&](float x, float y) { return length(x - cx, y - cy) < r - 20 && y > ground; }, Rgba{30, 46, 90, 255});
  for (float side : {-1.0f, 1.0f})
    c.fill(
        [&](float x, float y) {
          if (y < ground || length(x - cx, y - cy) > r - 20) return false;
          const float k = (y - ground) / 60;
          return std::fabs(x - (cx + side * (22 + 44 * k))) < 2.5f + 2 * k;
        },
        gold);
  for (int i = 0; i < 3; ++i) {
    const float k = (i + 0.5f) / 3, y = ground + 60 * k * k;
    c.fill(
        [&](float x, float py) { return std::fabs(py - y) < 1 + 1.5f * k && std::fabs(x - cx) < 22 + 44 * k * k + 2; },
        Rgba{200, 150, 40, 255});
  }
  loco_front(c, cx, cy - 12, 56, gold, face);
  c.text("RAILWAY WORKS", fitting_size("RAILWAY WORKS", 20, 140), cx, cy - 60, gold, 2);
  // The ribbon, its ends folded back behind it.
  const float ry = 236;
  for (float side : {-1.0f, 1.0f}) {
    const float ex = cx + side * 138;
    c.fill(
        [=](float x, float y) {
          return std::fabs(x - ex) < 26 && std::fabs(y - (ry + 10)) < 22 &&
                 !in_triangle(x, y, ex + side * 27, ry - 13, ex + side * 10, ry + 10, ex + side * 27, ry + 33);
        },
        Rgba{140, 30, 26, 255});
  }
  c.fill([&](float x, float y) { return round_box(x, y, cx, ry, 132, 30, 6) < 0; }, Rgba{120, 80, 10, 255});
  c.fill([&](float x, float y) { return round_box(x, y, cx, ry, 128, 26, 4) < 0; },
         [&](float, float y) {
           return mix(Rgba{225, 60, 50, 255}, Rgba{160, 30, 26, 255}, std::clamp((y - (ry - 26)) / 52, 0.0f, 1.0f));
         });
  caption(c, "STOPLINE", 40, cx, ry, 236, white, 3);
  return c.save(file);
}

// Paints `top` onto `c` at (x, y), only inside a rounded box, so a picture sits in a rounded window.
void paste_rounded(Canvas& c, const Canvas& top, int x, int y, float radius) {
  for (int py = 0; py < top.h; ++py)
    for (int px = 0; px < top.w; ++px) {
      const float d = round_box(px + 0.5f, py + 0.5f, top.w / 2.0f, top.h / 2.0f, top.w / 2.0f, top.h / 2.0f, radius);
      const float* p = &top.px[(static_cast<std::size_t>(py) * top.w + px) * 4];
      c.blend(x + px, y + py, p[0], p[1], p[2], p[3] * cover(d, 1));
    }
}

bool promo(const std::string& file) {
  const int W = 400, H = 300;
  Canvas c(W, H);
  plate(c, Rgba{36, 54, 100, 250}, Rgba{20, 30, 62, 250}, gold, 24);
  Canvas scene(364, 172);
  const float rail = 0.2f;
  landscape(scene, rail, false);
  Canvas train(210, 72);
  little_train(train);
  const float ground = scene.h * (1 - rail);
  paste(scene, train, 120, static_cast<int>(ground - scene.h * 0.008f) - train.h + 2);
  paste_rounded(c, scene, 18, 18, 14);
  caption(c, "NEW TRAINS", 46, W / 2.0f, 226, W - 50.0f, gold, 3);
  caption(c, "IN THE SHOWROOM", 28, W / 2.0f, 264, W - 60.0f, white, 3);
  return c.save(file);
}

bool menu_buttons(const std::string& dir) {
  auto speaker = [](bool on) { return [on](float x, float y, float r) { return icon::speaker(x, y, r, on); }; };
  bool ok = true;
  ok &= button(dir + "/Play.png", 360, 130, "PLAY", green, icon::play);
  ok &= button(dir + "/Moregames.png", 250, 90, "MORE GAMES", blue);
  ok &= button(dir + "/Settings.png", 250, 90, "SETTINGS", slate, icon::gear);
  ok &= button(dir + "/Circuit.png", 250, 90, "CAR CIRCUIT", Rgba{196, 64, 52, 255});
  ok &= button(dir + "/Assistauto.png", 250, 90, "ASSIST AUTO", slate);
  ok &= button(dir + "/Assiston.png", 250, 90, "ASSIST ON", green);
  ok &= button(dir + "/Assistoff.png", 250, 90, "ASSIST OFF", Rgba{150, 92, 92, 255});
  ok &= button(dir + "/Ghoston.png", 250, 90, "GHOST ON", green);
  ok &= button(dir + "/Ghostoff.png", 250, 90, "GHOST OFF", Rgba{150, 92, 92, 255});
  ok &= button(dir + "/Home.png", 250, 90, "HOME", orange, icon::home);
  ok &= button(dir + "/Levelplay.png", 300, 90, "PLAY", green, icon::play);
  ok &= button(dir + "/Soundon.png", 250, 90, "SOUND ON", green, speaker(true));
  ok &= button(dir + "/Soundoff.png", 250, 90, "SOUND OFF", Rgba{150, 92, 92, 255}, speaker(false));
  ok &= arrow_button(dir + "/Previous.png", -1);
  ok &= arrow_button(dir + "/Next.png", 1);
  ok &= button(dir + "/Share.png", 230, 84, "SHARE", blue, icon::share);
  return ok;
}

}  // namespace

std::optional<std::vector<int>> read_level_numbers(const std::string& menu_data, std::string& error) {
  std::ifstream in(menu_data);
  if (!in) {
    error = menu_data + ": cannot be read";
    return std::nullopt;
  }
  const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("levels") || !j["levels"].is_array()) {
    error = menu_data + ": /levels: expected the list of levels";
    return std::nullopt;
  }
  std::vector<int> out;
  for (std::size_t i = 0; i < j["levels"].size(); ++i) {
    const std::string want = "Level" + std::to_string(i + 1);
    if (j["levels"][i] != want) {
      error = menu_data + ": /levels/" + std::to_string(i) + ": expected \"" + want + "\"";
      return std::nullopt;
    }
    out.push_back(static_cast<int>(i + 1));
  }
  return out;
}

bool level_tiles(const std::string& out, const std::vector<int>& levels) {
  std::filesystem::create_directories(out + "/Menu");
  bool ok = true;
  for (int n : levels) ok &= level_tile(out + "/Menu/Level" + std::to_string(n) + ".png", n);
  return ok;
}

namespace {

bool menu_pages(const std::string& dir) {
  bool ok = true;
  ok &= title(dir + "/Leveltitle.png", 520, 38, "SELECT A LEVEL");
  ok &= title(dir + "/Upgradetitle.png", 600, 56, "CHOOSE YOUR TRAIN");
  ok &= title(dir + "/Settingstitle.png", 520, 40, "SETTINGS");
  ok &= write(dir, "Levelbg", 1280, 720, [](float u, float v) {
    const float edge = length((u - 0.5f) * 1.6f, v - 0.5f);
    return Rgba{8, 14, 36, static_cast<unsigned char>(std::lround(135 + 40 * smooth(0.2f, 0.8f, edge)))};
  });
  {
    Canvas c(960, 440);
    plate(c, Rgba{36, 54, 100, 245}, Rgba{20, 30, 62, 245}, gold, 34);
    ok &= c.save(dir + "/Levelbox.png");
  }
  ok &= money(dir + "/Money.png");
  ok &= studio_badge(dir + "/Kavro.png");
  ok &= promo(dir + "/Promo.png");
  ok &= write(dir, "Focusbar", 8, 8, [](float, float) { return Rgba{255, 220, 90, 255}; });
  return ok;
}

// ---- The showroom.

struct Train {
  const char* name;
  Rgba colour;
  bool passenger;
  int cars;
  const char* sprint;  // 0 to 80 km/h
  const char *length, *weight, *price;
};

const Train kTrains[5] = {
    {"BLUEBELL EXPRESS", {38, 77, 191, 255}, true, 2, "10.2 S", "42 M", "11 T", "FREE"},
    {"RED RIVER FREIGHT", {179, 38, 26, 255}, false, 3, "12.0 S", "39 M", "13 T", "25000"},
    {"FOREST LINE", {26, 128, 51, 255}, false, 4, "14.8 S", "53 M", "16 T", "50000"},
    {"SUNRISE FLYER", {217, 179, 26, 255}, true, 3, "12.9 S", "57 M", "14 T", "75000"},
    {"NIGHT HAULER", {64, 64, 71, 255}, false, 5, "15.7 S", "64 M", "17 T", "100000"},
};

// Texts and coins (the empty pieces) in a row, centred on (x, y) as a group.
float row_width(const std::vector<std::string>& pieces, int size) {
  float total = -size * 0.3f;
  for (const std::string& p : pieces) total += (p.empty() ? size * 0.72f : text_width(p, size)) + size * 0.3f;
  return total;
}

void row(Canvas& c, const std::vector<std::string>& pieces, int size, float x, float y, Rgba colour, int rim) {
  const float coin_r = size * 0.36f, gap = size * 0.3f;
  float at = x - row_width(pieces, size) / 2;
  for (const std::string& p : pieces) {
    if (p.empty()) {
      c.fill([&](float px, float py) { return length(px - at - coin_r - 1, py - y - 2) < coin_r + 1; },
             Rgba{0, 0, 0, 110});
      coin(c, at + coin_r, y, coin_r);
      at += 2 * coin_r + gap;
    } else {
      text_left(c, p, size, at, y, colour, rim);
      at += text_width(p, size) + gap;
    }
  }
}

// The showroom's buttons and badge are drawn at twice their design size.
constexpr float kShowroomScale = 2;

bool buy_button(const std::string& file, const std::string& price) {
  const float s = kShowroomScale;
  Canvas c(static_cast<int>(330 * s), static_cast<int>(70 * s));
  const float face = push_plate(c, Rgba{250, 160, 30, 255}, s);
  const std::vector<std::string> pieces{"BUY", "", price};
  int size = static_cast<int>(32 * s);
  while (size > 12 && row_width(pieces, size) > c.w - 48 * s) --size;
  row(c, pieces, size, c.w / 2.0f, face, white, static_cast<int>(2.5f * s));
  return c.save(file);
}

// A caption led by a sign, centred as a group at height `y`, the sign `mark` wide in `colour`.
void signed_caption(Canvas& c, const Sign& sign, Rgba colour, const std::string& text, int most, float y, float mark,
                    float s) {
  const float gap = 10 * s, room = c.w - 40 * s - mark - gap;
  const int size = fitting_size(text, most, room);
  const float total = mark + gap + text_width(text, size), x0 = (c.w - total) / 2;
  stamp(c, sign(x0 + mark / 2, y, mark / 2), colour, 2.5f * s);
  text_left(c, text, size, x0 + mark + gap, y, white, static_cast<int>(2.5f * s));
}

bool showroom_buttons(const std::string& out) {
  const float s = kShowroomScale;
  bool ok = true;
  {
    Canvas c(static_cast<int>(330 * s), static_cast<int>(70 * s));
    const float face = push_plate(c, Rgba{250, 160, 30, 255}, s);
    signed_caption(c, icon::check, white, "OWNED", static_cast<int>(32 * s), face, 30 * s, s);
    ok &= c.save(out + "/Buynow.png");
  }
  const char* prices[] = {"25000", "50000", "75000", "100000"};
  for (int i = 0; i < 4; ++i) ok &= buy_button(out + "/Buynow" + std::to_string(i + 1) + ".png", prices[i]);
  {
    Canvas c(static_cast<int>(330 * s), static_cast<int>(84 * s));
    const float face = push_plate(c, green, s);
    signed_caption(c, icon::check, white, "SELECT", static_cast<int>(36 * s), face, 36 * s, s);
    ok &= c.save(out + "/Unlock.png");
  }
  {
    Canvas c(static_cast<int>(330 * s), static_cast<int>(84 * s));
    const float face = push_plate(c, Rgba{110, 114, 128, 255}, s);
    signed_caption(c, icon::padlock, Rgba{220, 224, 232, 255}, "LOCKED", static_cast<int>(36 * s), face, 36 * s, s);
    ok &= c.save(out + "/Lock.png");
  }
  {
    // A badge, not a button: the frame of something read, its rim the green of "yours".
    Canvas c(static_cast<int>(330 * s), static_cast<int>(70 * s));
    const Rgba owned{70, 200, 90, 255};
    auto box = [&](float x, float y) {
      return round_box(x, y, c.w / 2.0f, c.h / 2.0f - 2 * s, c.w / 2.0f - 4 * s, c.h / 2.0f - 7 * s, 20 * s);
    };
    info_body(c, box, 5 * s, c.h - 9 * s, s, owned);
    signed_caption(c, icon::check, Rgba{90, 220, 110, 255}, "OWNED", static_cast<int>(30 * s), c.h / 2.0f - 2 * s,
                   28 * s, s);
    ok &= c.save(out + "/Available.png");
  }
  return ok;
}

// A brass name plate with two rivets at each end and the name engraved in dark navy.
bool name_plate(const std::string& file, const std::string& name) {
  const int W = 460, H = 90;
  Canvas c(W, H);
  plate(c, Rgba{252, 226, 150, 255}, Rgba{200, 146, 48, 255}, Rgba{70, 46, 18, 255}, 18);
  c.fill([&](float x,
             float y) { return std::fabs(round_box(x, y, W / 2.0f, H / 2.0f, W / 2.0f - 18, H / 2.0f - 16, 8)) < 1; },
         Rgba{120, 80, 24, 200});
  for (float rx : {26.0f, W - 26.0f})
    for (float ry : {30.0f, 60.0f}) {
      c.fill([=](float x, float y) { return length(x - rx, y - ry) < 5; }, Rgba{120, 80, 24, 255});
      c.fill([=](float x, float y) { return length(x - rx + 1, y - ry + 1) < 3; }, Rgba{255, 240, 190, 255});
    }
  const int size = fitting_size(name, 50, W - 90.0f);
  // A light edge under the letters makes them look cut into the brass.
  c.text(name, size, W / 2.0f, H / 2.0f + 1 + size * 0.31f, Rgba{255, 244, 205, 255}, 0);
  c.text(name, size, W / 2.0f, H / 2.0f + size * 0.31f, ink, 0);
  return c.save(file);
}

// A train side on, facing right, its wheels on `rail`, centred on x and no wider than `room`.
void train_side(Canvas& c, const Train& t, float x, float rail, float room) {
  const float loco = 1.5f, car = t.passenger ? 1.35f : 0.95f, gap = 0.07f;
  const float units = loco + t.cars * (car + gap);
  const float u = std::min(52.0f, room / units);
  const Rgba dark{28, 30, 38, 255}, glass{170, 210, 240, 255}, body = t.colour;
  const Rgba light = shade(body, 1.35f), deep = shade(body, 0.7f);
  auto box = [&](float x0, float y0, float x1, float y1, float r, Rgba col) {
    c.fill_within(
        x0, y0, x1, y1,
        [=](float px, float py) {
          return round_box(px, py, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r) < 0;
        },
        col);
  };
  auto wheel = [&](float wx) {
    const float wr = u * 0.13f, wy = rail - wr;
    c.fill_within(
        wx - wr, wy - wr, wx + wr, wy + wr, [=](float px, float py) { return length(px - wx, py - wy) < wr; }, dark);
    c.fill_within(
        wx - wr, wy - wr, wx + wr, wy + wr, [=](float px, float py) { return length(px - wx, py - wy) < wr * 0.45f; },
        Rgba{160, 160, 170, 255});
  };
  const float floor = rail - u * 0.2f;
  float at = x - units * u / 2;
  for (int i = 0; i < t.cars; ++i) {
    const float x0 = at, x1 = at + car * u;
    if (t.passenger) {
      box(x0, floor - u * 0.62f, x1, floor, u * 0.08f, dark);
      box(x0 + 1.5f, floor - u * 0.62f + 1.5f, x1 - 1.5f, floor - 1.5f, u * 0.07f, body);
      box(x0 + 2, floor - u * 0.64f, x1 - 2, floor - u * 0.56f, u * 0.05f, deep);  // the roof
      // The window band, split into windows.
      box(x0 + u * 0.08f, floor - u * 0.46f, x1 - u * 0.08f, floor - u * 0.27f, 2, dark);
      const int panes = 5;
      const float pw = (x1 - x0 - u * 0.2f) / panes;
      for (int p = 0; p < panes; ++p)
        box(x0 + u * 0.1f + p * pw + 1, floor - u * 0.44f, x0 + u * 0.1f + (p + 1) * pw - 1, floor - u * 0.29f, 1.5f,
            glass);
      box(x0 + u * 0.04f, floor - u * 0.16f, x1 - u * 0.04f, floor - u * 0.11f, 1, light);
      for (float wx : {0.14f, 0.3f, car - 0.3f, car - 0.14f}) wheel(x0 + wx * u);
    } else {
      // An open wagon: a box with ribs down its side and a dark load showing over its top.
      box(x0 + u * 0.06f, floor - u * 0.5f, x1 - u * 0.06f, floor - u * 0.38f, 2, Rgba{50, 44, 40, 255});
      box(x0, floor - u * 0.42f, x1, floor, u * 0.04f, dark);
      box(x0 + 1.5f, floor - u * 0.42f + 1.5f, x1 - 1.5f, floor - 1.5f, u * 0.03f, body);
      for (int r = 1; r < 4; ++r) {
        const float rx = x0 + (x1 - x0) * r / 4;
        box(rx - u * 0.02f, floor - u * 0.4f, rx + u * 0.02f, floor - 2, 0.5f, deep);
      }
      box(x0 + 1.5f, floor - u * 0.42f + 1.5f, x1 - 1.5f, floor - u * 0.36f, 0.5f, light);
      for (float wx : {0.22f, car - 0.22f}) wheel(x0 + wx * u);
    }
    box(x1 - 1, floor - u * 0.14f, x1 + gap * u + 1, floor - u * 0.08f, 0.5f, dark);  // the coupling
    at = x1 + gap * u;
  }
  // The locomotive: a long hood with a cab at the front, its nose sloped.
  const float x0 = at, x1 = at + loco * u;
  box(x0, floor - u * 0.56f, x1, floor, u * 0.08f, dark);
  box(x0 + 1.5f, floor - u * 0.56f + 1.5f, x1 - 1.5f, floor - 1.5f, u * 0.07f, body);
  box(x1 - u * 0.5f, floor - u * 0.78f, x1 - u * 0.04f, floor - u * 0.3f, u * 0.1f, dark);
  box(x1 - u * 0.5f + 1.5f, floor - u * 0.78f + 1.5f, x1 - u * 0.04f - 1.5f, floor - u * 0.3f, u * 0.09f, body);
  box(x1 - u * 0.4f, floor - u * 0.7f, x1 - u * 0.12f, floor - u * 0.5f, 2, glass);
  for (int g = 0; g < 3; ++g) {
    const float gx = x0 + u * (0.16f + g * 0.26f);
    box(gx, floor - u * 0.46f, gx + u * 0.16f, floor - u * 0.28f, 1, deep);  // the hood's grilles
  }
  box(x0 + u * 0.04f, floor - u * 0.16f, x1 - u * 0.04f, floor - u * 0.11f, 1, light);
  c.fill([=](float px, float py) { return length(px - (x1 - 2), py - (floor - u * 0.2f)) < u * 0.05f; },
         Rgba{255, 240, 170, 255});
  for (float wx : {0.16f, 0.36f, loco - 0.36f, loco - 0.16f}) wheel(x0 + wx * u);
  // The rail under it all.
  c.fill([=](float px, float py) { return py > rail && py < rail + 3 && std::fabs(px - x) < room / 2 + 6; },
         Rgba{96, 98, 110, 255});
}

bool details_card(const std::string& file, const Train& t) {
  const int W = 330, H = 250;
  Canvas c(W, H);
  plate(c, Rgba{36, 54, 100, 250}, Rgba{20, 30, 62, 250}, gold, 22);
  caption(c, t.name, 26, W / 2.0f, 30, W - 50.0f, white, 2);
  // A pale window behind the train, so that the dark and the blue trains stand out as well as the
  // bright ones.
  c.fill([&](float x, float y) { return round_box(x, y, W / 2.0f, 80, W / 2.0f - 20, 32, 10) < 0; },
         [](float, float y) {
           return mix(Rgba{150, 185, 225, 255}, Rgba{215, 228, 240, 255}, std::clamp((y - 48) / 64, 0.0f, 1.0f));
         });
  train_side(c, t, W / 2.0f, 100, W - 56.0f);
  const char* labels[] = {"0-80", "LENGTH", "WEIGHT", "PRICE"};
  const char* figures[] = {t.sprint, t.length, t.weight, t.price};
  for (int i = 0; i < 4; ++i) {
    const float y = 135 + i * 27.0f;
    if (i % 2 == 0)
      c.fill([&](float x, float py) { return round_box(x, py, W / 2.0f, y, W / 2.0f - 20, 12.5f, 6) < 0; },
             Rgba{255, 255, 255, 16});
    text_left(c, labels[i], 22, 28, y, gold, 2);
    const float w = text_width(figures[i], 22);
    text_left(c, figures[i], 22, W - 28 - w, y, white, 2);
    if (i == 3 && std::string(figures[i]) != "FREE") coin(c, W - 28 - w - 14, y, 9);
  }
  return c.save(file);
}

bool showroom(const std::string& out) {
  std::filesystem::create_directories(out + "/Trainnames");
  std::filesystem::create_directories(out + "/Traindetails");
  bool ok = showroom_buttons(out);
  for (int i = 0; i < 5; ++i) {
    const std::string n = std::to_string(i + 1);
    ok &= name_plate(out + "/Trainnames/Train" + n + ".png", kTrains[i].name);
    ok &= details_card(out + "/Traindetails/Train" + n + ".png", kTrains[i]);
  }
  return ok;
}

// The pause menu's sound switch, one picture for each of its states.
bool pause_sound(const std::string& out) {
  bool ok = screen_button(out + "/Pause/Soundon.png", "SOUND: ON", kBlue, 360, 80,
                          [](float x, float y, float r) { return icon::speaker(x, y, r, true); });
  ok &= screen_button(out + "/Pause/Soundoff.png", "SOUND: OFF", Rgba{120, 128, 148, 255}, 360, 80,
                      [](float x, float y, float r) { return icon::speaker(x, y, r, false); });
  return ok;
}

// The car circuit's screen-mode switch, 34 x 24: a navy key with a frame in it and four corner
// arrows, pointing out (to full screen) or in (to a window).
bool screen_mode_keys(const std::string& dir) {
  bool ok = true;
  for (const bool out : {true, false}) {
    Canvas c(34, 24);
    c.fill([](float x, float y) { return x > 0.5f && x < 33.5f && y > 0.5f && y < 23.5f; }, kInk);
    c.fill([](float x, float y) { return x > 1.5f && x < 32.5f && y > 1.5f && y < 22.5f; }, kNavy);
    auto line = [&](float x0, float y0, float x1, float y1) {
      c.fill(
          [=](float x, float y) {
            const float dx = x1 - x0, dy = y1 - y0,
                        t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
            return std::hypot(x - x0 - t * dx, y - y0 - t * dy) < 1.1f;
          },
          kWhite);
    };
    for (const float sx : {-1.0f, 1.0f})
      for (const float sy : {-1.0f, 1.0f}) {
        const float cx = 17 + sx * 9, cy = 12 + sy * 6;  // the corner
        const float ix = 17 + sx * 4, iy = 12 + sy * 2;  // towards the middle
        line(ix, iy, cx, cy);
        const float hx = out ? cx : ix, hy = out ? cy : iy;  // the arrow's head
        line(hx, hy, hx - sx * (out ? 4.0f : -4.0f), hy);
        line(hx, hy, hx, hy - sy * (out ? 3.0f : -3.0f));
      }
    ok &= c.save(dir + (out ? "/Tofullscreen.png" : "/Towindow.png"));
  }
  return ok;
}

}  // namespace

bool menu_textures(const std::string& out, const std::vector<int>& levels) {
  const std::string dir = out + "/Menu";
  std::filesystem::create_directories(dir);
  std::filesystem::create_directories(out + "/Pause");
  bool ok = menu_frame(dir);
  ok &= footers(dir);
  ok &= menu_buttons(dir);
  ok &= menu_pages(dir);
  ok &= level_tiles(out, levels);
  ok &= showroom(out);
  ok &= pause_sound(out);
  std::filesystem::create_directories(out + "/Circuit");
  ok &= screen_mode_keys(out + "/Circuit");
  return ok;
}
