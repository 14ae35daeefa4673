/*
 * Turns design sizes made for a 1280-pixel page into sizes for the real screen. fit_width runs the
 * shared calculation, reads its two public results at once and writes the new inset. Each call
 * starts from the inset as it stands, so fitting a texture twice scales it twice.
 */
#include "game/layout/guitexscale.hpp"

#include <cmath>

#include "engine/core/engine.hpp"

void Guitexscale::buttoncalculations(float buttonwidth, float buttonheight, float pageres, float minscreen) {
  // The order matters: ydashfun needs xdashval, and zfun needs both xval and ydashval. For a 320 x
  // 100 texture, page 1280 and minscreen 720: xval 3.2, xdashval 180, ydashval 4, zval 12.8. A
  // 1920-pixel screen then gives 480 x 150. minscreen cancels out, leaving pageres / width and
  // pageres / height.
  xfun(buttonwidth, buttonheight);
  xdashfun(buttonwidth, pageres, minscreen);
  ydashfun(minscreen, xdashval);
  zfun();
}

void Guitexscale::xfun(float buttonwidth, float buttonheight) { xval = buttonwidth / buttonheight; }

void Guitexscale::xdashfun(float buttonwidth, float pageres, float minscreen) {
  float product = buttonwidth * minscreen;
  xdashval = product / pageres;
}

void Guitexscale::ydashfun(float minscreen, float xdashval_in) { ydashval = minscreen / xdashval_in; }

void Guitexscale::zfun() { zval = xval * ydashval; }

void fit_width(engine::ScreenTexture& texture) {
  const float w = texture.inset.w, h = texture.inset.h;
  Guitexscale::buttoncalculations(w, h, 1280, 720);
  const float screen = static_cast<float>(engine::screen_width());
  float new_w = screen / Guitexscale::ydashval, new_h = screen / Guitexscale::zval;
  // A zero side divides by zero above (infinity, then not-a-number); scaled, zero stays zero.
  if (!std::isfinite(new_w) || !std::isfinite(new_h)) {
    engine::warn_once("screen texture on \"" + (texture.object() ? texture.object()->name : std::string("?")) +
                      "\" has a zero-sized inset; it stays zero-sized");
    new_w = w * screen / 1280;
    new_h = h * screen / 1280;
  }
  texture.inset = engine::Rect{0, 0, new_w, new_h};
}

void stretch_fullscreen(engine::ScreenTexture& texture) {
  texture.inset =
      engine::Rect{0, 0, static_cast<float>(engine::screen_width()), static_cast<float>(engine::screen_height())};
}

int text_size(int divisor) {
  // Covers a divisor of zero, which integer division cannot take, and negative ones, which would
  // give a negative size.
  if (divisor <= 0) return 0;
  return engine::screen_width() / divisor;
}
