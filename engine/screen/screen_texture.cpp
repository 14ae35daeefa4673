/*
 * Places a textured element from its object's position and inset, and keeps a flag telling whether
 * its texture was found. Drawing and hit tests both go through shown() and screen_rect(), so they
 * agree on what is visible and where. The flag changes only in set_texture(), which ready() calls
 * for the authored path.
 */
#include "engine/screen/screen_texture.hpp"

#include <algorithm>

#include "engine/core/live_lists.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/screen/image.hpp"

namespace engine {

// Only the opacity is capped: a tint of 0.75 gives a colour factor of 1.5, which brightens, but an
// alpha of 1.
Colour tinted_colour(const Colour& tint) {
  return Colour(2 * tint.r, 2 * tint.g, 2 * tint.b, std::min(1.0f, 2 * tint.a));
}

// Only the position scales with the screen; the size stays in pixels. At x 0.5 on a width of 800
// with inset x -50, the left edge is at 350.
Rect screen_rect_at(Vec3 at, const Rect& inset) {
  const auto& rt = Runtime::current();
  return Rect{at.x * static_cast<float>(rt.screen_width()) + inset.x,
              at.y * static_cast<float>(rt.screen_height()) + inset.y, inset.w, inset.h};
}

void ScreenTexture::set_texture(const std::string& path) {
  texture_.path = path;
  found_ = texture_size(path).has_value();
  // A texture that cannot be loaded leaves the element without one.
  if (!found_) texture_.path.clear();
}

Rect ScreenTexture::screen_rect() const { return screen_rect_at(object() ? object()->position() : Vec3(0.0f), inset); }

bool ScreenTexture::shown() const { return object() && object()->active() && found_; }

bool ScreenTexture::hit_test(Vec2 pixel) const { return shown() && screen_rect().contains(pixel); }

void ScreenTexture::describe(ClassBuilder<ScreenTexture>& c) {
  c.field("texture", &ScreenTexture::texture_)
      .field("colour", &ScreenTexture::colour)
      .field("inset", &ScreenTexture::inset_field_);
}

void ScreenTexture::ready() {
  join_live(this);
  // The authored inset arrives in a four-part colour value, whose z and w are the width and
  // height.
  inset = Rect{inset_field_.x, inset_field_.y, inset_field_.z, inset_field_.w};
  set_texture(texture_.path);
}

void ScreenTexture::detached() { leave_live(this); }

}  // namespace engine
