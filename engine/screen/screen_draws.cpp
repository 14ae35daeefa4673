/*
 * Builds the frame's draw list in two stages and registers readers for the same elements'
 * properties. Screen elements are gathered from the world and sorted by depth; GUI draws are then
 * appended unsorted, which puts them after every element whatever its z. The property readers look
 * at components directly and do not depend on the list having been collected.
 */
#include "engine/screen/screen_draws.hpp"

#include <algorithm>

#include "engine/core/object_alpha.hpp"
#include "engine/core/object_properties.hpp"
#include "engine/core/runtime.hpp"
#include "engine/screen/gui.hpp"
#include "engine/screen/screen_texture.hpp"

namespace engine {

std::vector<ScreenDraw> collect_screen_draws() {
  struct Keyed {
    float z;
    std::size_t order;
    ScreenDraw draw;
  };
  std::vector<Keyed> elements;
  for (SceneObject* o : Runtime::current().world.objects()) {
    if (!o->active() || o->destroy_pending()) continue;
    // One object may add several entries. They share its z, so they stay in the order of its
    // components.
    for (const auto& c : o->components()) {
      if (auto* t = dynamic_cast<const ScreenTexture*>(c.get()); t && t->shown()) {
        ScreenDraw d;
        d.rect = t->screen_rect();
        d.texture = t->texture();
        d.colour = tinted_colour(t->colour);
        elements.push_back({o->position().z, elements.size(), d});
      } else if (auto* s = dynamic_cast<const ScreenText*>(c.get()); s && s->shown()) {
        ScreenDraw d;
        d.kind = ScreenDraw::Kind::Text;
        d.rect = s->screen_rect();
        d.colour = tinted_colour(s->colour);
        d.text = s->text;
        d.font = s->font.path;
        // The effective size is stored, so an unset font size reaches the renderer as
        // kDefaultFontSize and not as 0.
        d.font_size = s->effective_font_size();
        d.font_style = s->font_style;
        d.alignment = s->alignment;
        elements.push_back({o->position().z, elements.size(), d});
      }
    }
  }
  // Lower z comes first in the list. The sort must be stable, since the comparison looks at z
  // alone and equal elements have to keep the order they were gathered in.
  std::stable_sort(elements.begin(), elements.end(), [](const Keyed& a, const Keyed& b) { return a.z < b.z; });
  std::vector<ScreenDraw> out;
  for (auto& e : elements) out.push_back(std::move(e.draw));

  const Gui* gui = Runtime::current().module<Gui>();
  // Without a GUI module the list is just the screen elements.
  if (!gui) return out;
  const float h = static_cast<float>(Runtime::current().screen_height());
  for (const GuiDraw& g : gui->draws()) {
    // The GUI measures y down from the top to the box's upper edge, while the list wants the lower
    // edge measured up from the bottom. On a screen 600 high, a box at y 10 and 50 high lands at
    // 600 - 10 - 50 = 540.
    Rect r{g.rect.x, h - g.rect.y - g.rect.h, g.rect.w, g.rect.h};
    // A draw with both a texture and a text becomes two entries, texture first. The texture keeps
    // ScreenDraw's default white.
    if (!g.texture.empty()) {
      ScreenDraw d;
      d.rect = r;
      d.texture = g.texture;
      out.push_back(d);
    }
    if (!g.text.empty()) {
      ScreenDraw d;
      d.kind = ScreenDraw::Kind::Text;
      d.rect = r;
      d.colour = g.style.colour;
      d.text = g.text;
      d.font = g.style.font;
      d.font_size = g.style.font_size > 0 ? g.style.font_size : kDefaultFontSize;
      d.font_style = g.style.font_style;
      d.alignment = g.style.alignment;
      out.push_back(d);
    }
  }
  return out;
}

namespace {
using Json = nlohmann::json;
using Reader = std::function<std::optional<Json>(const SceneObject&)>;

// An object with both a screen texture and a screen text answers with the texture's box. Whether
// the element is shown plays no part.
std::optional<Rect> element_rect(const SceneObject& o) {
  if (auto* t = o.get<ScreenTexture>()) return t->screen_rect();
  if (auto* s = o.get<ScreenText>()) return s->screen_rect();
  return std::nullopt;
}

// Captures which member of Rect to read, so one function serves x, y, w and h. The box is worked
// out anew at each read.
Reader rect_part(float Rect::*part) {
  return [part](const SceneObject& o) -> std::optional<Json> {
    auto r = element_rect(o);
    if (!r) return std::nullopt;
    return readable((*r).*part);
  };
}

// Reads the inset as stored on the texture, and only textures have one.
Reader inset_part(float Rect::*part) {
  return [part](const SceneObject& o) -> std::optional<Json> {
    auto* t = o.get<ScreenTexture>();
    if (!t) return std::nullopt;
    return readable(t->inset.*part);
  };
}
}  // namespace

void register_screen_properties() {
  register_screen_alpha();
  add_object_property("alpha", [](const SceneObject& o) -> std::optional<Json> {
    auto a = object_alpha(o);
    if (!a) return std::nullopt;
    return readable(*a);
  });
  add_object_property("texture", [](const SceneObject& o) -> std::optional<Json> {
    if (auto* t = o.get<ScreenTexture>()) return t->texture();
    return std::nullopt;
  });
  // A screen text wins over a 3D text on the same object, here and for the font size below.
  add_object_property("text", [](const SceneObject& o) -> std::optional<Json> {
    if (auto* s = o.get<ScreenText>()) return s->text;
    if (auto* s = o.get<Text3D>()) return s->text;
    return std::nullopt;
  });
  // Gives the size as set, so a text that relies on the default reads 0 here although it is drawn
  // at 16.
  add_object_property("fontsize", [](const SceneObject& o) -> std::optional<Json> {
    if (auto* s = o.get<ScreenText>()) return s->font_size;
    if (auto* s = o.get<Text3D>()) return s->font_size;
    return std::nullopt;
  });
  add_object_property("inset.x", inset_part(&Rect::x));
  add_object_property("inset.y", inset_part(&Rect::y));
  add_object_property("inset.w", inset_part(&Rect::w));
  add_object_property("inset.h", inset_part(&Rect::h));
  add_object_property("rect.x", rect_part(&Rect::x));
  add_object_property("rect.y", rect_part(&Rect::y));
  add_object_property("rect.w", rect_part(&Rect::w));
  add_object_property("rect.h", rect_part(&Rect::h));
}

}  // namespace engine
