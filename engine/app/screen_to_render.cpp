#include "engine/app/screen_to_render.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/assets/font.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/render_module.hpp"
#include "engine/screen/screen_draws.hpp"
#include "engine/screen/screen_text.hpp"

namespace engine {

namespace {
DrawItem convert(const ScreenDraw& d) {
  if (d.kind == ScreenDraw::Kind::Texture) {
    DrawQuad q;
    q.position = Vec2(d.rect.x, d.rect.y);
    q.size = Vec2(d.rect.w, d.rect.h);
    q.texture = d.texture;
    q.colour = d.colour;
    q.uv_min = Vec2(d.uv.x, d.uv.y);
    q.uv_max = Vec2(d.uv.x + d.uv.w, d.uv.y + d.uv.h);
    return q;
  }
  DrawText t;
  t.text = d.text;
  t.font = d.font;
  t.size_px = d.font_size;
  t.colour = d.colour;
  // The text block sits in its rectangle by the alignment; the renderer wants the first baseline.
  float width = 0, ascent = 0;
  if (auto atlas = font_atlas(d.font, d.font_size)) {
    TextLayout l = atlas->layout(d.text);
    width = l.width;
    ascent = l.ascent;
  }
  const Vec2 block = measure_text(d.font, d.font_size, d.text);
  const float left = d.rect.x + (d.rect.w - width) * d.alignment.horizontal;
  // Y grows upwards, so rect.y is the bottom edge and alignment 1 means the top. With rect.y 100,
  // height 50, a block 20 high and alignment 0.5, top is 100 + 20 + 15 = 135, and an ascent of 15
  // puts the baseline at 120.
  const float top = d.rect.y + block.y + (d.rect.h - block.y) * d.alignment.vertical;
  t.origin = Vec2(left, top - ascent);
  return t;
}
// A 3D text: its block placed around the object's origin by the alignment, in the object's x-y
// plane, `character_size` world units to a font pixel.
WorldText convert(const SceneObject& o, const Text3D& t) {
  WorldText w;
  w.text = t.text;
  w.font = t.font.path;
  w.size_px = t.font_size > 0 ? t.font_size : kDefaultFontSize;
  w.colour = t.colour;
  float ascent = 0;
  if (auto atlas = font_atlas(w.font, w.size_px)) ascent = atlas->layout(w.text).ascent;
  const Vec2 block = measure_text(w.font, w.size_px, w.text);
  const Vec3 offset(-block.x * t.alignment.horizontal, block.y * (1 - t.alignment.vertical) - ascent, 0);
  // Multiplies out as object matrix, scale, offset, so the offset is given in font pixels and
  // character_size scales it together with the glyphs.
  w.model = glm::translate(glm::scale(o.shown_world_matrix(), Vec3(t.character_size)), offset);
  return w;
}
}  // namespace

void connect_screen_to_renderer(RenderModule& renderer) {
  renderer.add_screen_source([](ScreenDrawList& list) {
    for (const Text3D* t : texts_in_the_world()) list.push_back(convert(*t->object(), *t));
    for (const ScreenDraw& d : collect_screen_draws()) list.push_back(convert(d));
  });
}

}  // namespace engine
