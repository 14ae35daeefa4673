// A pixel rectangle: x, y of its corner, w, h of its size. Screen elements use it with the origin
// at the bottom left of the screen, the immediate-mode GUI with the origin at the top left; the
// holder says which. Left and bottom (or top) edges are inside, the far edges outside.
#pragma once
#include "engine/core/values.hpp"

namespace engine {

struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  bool operator==(const Rect&) const = default;
};

}  // namespace engine
