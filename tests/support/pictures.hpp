// What picture tests share: a frame drawn offscreen and read back, and a test of a pixel's hue
// that holds under lighting and fog, where exact colours would not.
#pragma once
#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/assets/image_loader.hpp"
#include "engine/core/values.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderer.hpp"

namespace testing_support {

// The frame as drawn now; an empty image (and a test failure) when it cannot be drawn.
inline engine::Image shot(engine::RenderModule& render) {
  std::string error;
  auto img = render.render_image(error);
  if (!img) ADD_FAILURE() << error;
  return img ? *img : engine::Image{};
}

// The module's renderer (made on first use); a test cannot go on without one.
inline engine::Renderer& renderer_of(engine::RenderModule& render) {
  std::string error;
  engine::Renderer* r = render.renderer(error);
  if (!r) throw std::runtime_error(error);
  return *r;
}

// True where the pixel's hue is dominated by channel `c` (0 red, 1 green, 2 blue).
inline bool dominated_by(const engine::Image& img, engine::Vec3 screen, int c) {
  const std::uint8_t* p = img.pixel(static_cast<int>(screen.x), static_cast<int>(screen.y));
  int other = 0;
  for (int i = 0; i < 3; ++i)
    if (i != c) other = std::max(other, int(p[i]));
  return p[c] > other + 40;
}

}  // namespace testing_support
