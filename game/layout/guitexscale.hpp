// Sizing of screen elements relative to the screen width: the shared size calculation (its four
// results live in process-wide statics, overwritten by every call, so a caller reads `ydashval`
// and `zval` right after its own call) and the three rules built on it: width fit of a texture
// authored for the 1280-pixel reference page, full-screen stretch, and text size by divisor.
#pragma once
#include "engine/screen/screen_texture.hpp"

class Guitexscale {
 public:
  static inline float ydashval = 0;
  static inline float zval = 0;

  static void buttoncalculations(float buttonwidth, float buttonheight, float pageres, float minscreen);

 private:
  static inline float xval = 0;
  static inline float xdashval = 0;
  static void xfun(float buttonwidth, float buttonheight);
  static void xdashfun(float buttonwidth, float pageres, float minscreen);
  static void ydashfun(float minscreen, float xdashval_in);
  static void zfun();
};

// Resizes the texture from its design size (its current inset) to the screen width; the inset's
// offset is dropped. A design size with a zero side stays zero on that side instead of becoming
// not-a-number.
void fit_width(engine::ScreenTexture& texture);
// Covers the whole screen.
void stretch_fullscreen(engine::ScreenTexture& texture);
// Screen width in pixels divided by `divisor`, remainder dropped.
int text_size(int divisor);
