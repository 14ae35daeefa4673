// The cards the local ad provider shows over the game: promotion cards of the game's own, drawn
// at the reference page's 1280 x 720 and stretched to the screen. Each says plainly what it is and
// how it goes away, since an ad that cannot be told from the game would confuse the player.
#include "ad_textures.hpp"

#include <cmath>
#include <filesystem>

#include "canvas.hpp"

using namespace art;

namespace {

const Rgba kWhite{255, 255, 255, 255}, kGold{255, 204, 60, 255}, kNavy{20, 30, 62, 255};

// A dark full-screen card with a gold frame, a picture in its upper part and the two lines below.
bool card(const std::string& file, const std::string& title, const std::string& line, const std::string& corner,
          bool video) {
  Canvas c(1280, 720);
  c.fill([](float, float) { return true; },
         [](float, float y) {
           const float t = y / 720;
           return Rgba{static_cast<unsigned char>(18 + 14 * t), static_cast<unsigned char>(26 + 18 * t),
                       static_cast<unsigned char>(56 + 20 * t), 255};
         });
  c.fill(
      [](float x, float y) {
        return round_box(x, y, 640, 360, 620, 340, 30) < 0 && round_box(x, y, 640, 360, 610, 330, 24) > 0;
      },
      kGold);
  // The picture: the evening landscape with the little train, in a rounded window.
  Canvas scene(760, 330);
  landscape(scene, 0.18f, false);
  Canvas train(300, 115);
  little_train(train);
  paste(scene, train, 230, 330 - 60 - 115);
  for (int y = 0; y < scene.h; ++y)
    for (int x = 0; x < scene.w; ++x) {
      if (round_box(x + 0.5f, y + 0.5f, 380, 165, 380, 165, 26) > 0) continue;
      const float* p = &scene.px[(static_cast<std::size_t>(y) * scene.w + x) * 4];
      c.blend(x + 260, y + 90, p[0], p[1], p[2], p[3]);
    }
  if (video) {
    // A play sign over the picture: this card stands for a film.
    c.fill([](float x, float y) { return length(x - 640, y - 255) < 62; }, Rgba{0, 0, 0, 120});
    c.fill([](float x, float y) { return in_triangle(x, y, 620, 222, 620, 288, 672, 255); }, kWhite);
  }
  caption(c, title, 64, 640, 500, 1000, kGold, 4);
  caption(c, line, 34, 640, 572, 1000, kWhite, 3);
  caption(c, corner, 22, 640, 650, 900, Rgba{170, 200, 240, 255}, 2);
  // The little "AD" mark in the corner, as every ad carries one.
  c.fill([](float x, float y) { return round_box(x, y, 1170, 70, 44, 22, 8) < 0; }, kGold);
  caption(c, "AD", 26, 1170, 70, 70, kNavy, 0);
  return c.save(file);
}

}  // namespace

bool ad_textures(const std::string& out) {
  std::filesystem::create_directories(out + "/Ads");
  bool ok = card(out + "/Ads/Interstitial.png", "FIVE TRAINS. TEN LINES.", "Drive them all in STOPLINE",
                 "TOUCH TO CLOSE", false);
  ok &= card(out + "/Ads/Video.png", "STOPLINE: THE FILM", "Five trains, ten lines, one stop line", "TOUCH TO CLOSE",
             true);
  return ok;
}
