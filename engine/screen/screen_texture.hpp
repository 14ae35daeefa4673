// A screen texture: a textured rectangle on the screen, placed by its object's world position x, y
// in viewport units (0 to 1 from the bottom left) plus a pixel inset that offsets and sizes it.
// Its screen rectangle serves for drawing and for hit tests alike; an element on an inactive
// object, or without a texture, is neither drawn nor hit. Colour is a tint: 0.5 is neutral (see
// tinted_colour). Plain data and queries; the renderer reads it, behaviours and tweens change it.
#pragma once
#include <memory>
#include <string>

#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"
#include "engine/screen/image.hpp"
#include "engine/screen/rect.hpp"

namespace engine {

struct Image;

// Drawn colour of a tint: texel × 2 × (r, g, b), opacity texel alpha × min(1, 2 × a).
Colour tinted_colour(const Colour& tint);

// The pixel rectangle (origin bottom left) of an element at viewport point `at` with `inset`.
Rect screen_rect_at(Vec3 at, const Rect& inset);

class ScreenTexture : public Component {
 public:
  Colour colour{0.5f, 0.5f, 0.5f, 0.5f};
  Rect inset;

  // The resource path of the texture, empty for none.
  const std::string& texture() const { return texture_.path; }
  // Shows the texture resource `path`; the empty path (or a missing file) clears the texture.
  void set_texture(const std::string& path);
  bool has_texture() const { return found_; }
  // The texture decoded now (for checks of its pixels: nothing keeps it), null for none.
  std::shared_ptr<const Image> image() const { return found_ ? texture_image(texture_.path) : nullptr; }

  // Pixels, origin bottom left, at the current screen size.
  Rect screen_rect() const;
  // True when `pixel` (origin bottom left) lies in the screen rectangle of a shown element.
  bool hit_test(Vec2 pixel) const;
  // Active in the hierarchy and with a texture.
  bool shown() const;

  // Authored: "texture", "colour", "inset" ([x, y, width, height] in pixels).
  static void describe(ClassBuilder<ScreenTexture>& c);

 private:
  void ready() override;  // joins the live list of screen textures (live_lists.hpp)
  void detached() override;
  ResourceRef texture_;
  Colour inset_field_{0, 0, 0, 0};
  bool found_ = false;
};

}  // namespace engine
