/*
 * Flattens the screen textures, screen texts and GUI draws of the moment into one ordered list of
 * plain values, and picks out the 3D texts separately as pointers to the components themselves.
 * Everything is computed anew on each call, so positions, tints and rectangles follow the current
 * state and screen size. The property readers at the end look at the components an object has and
 * answer nullopt when none of them can supply the value.
 */
#include "engine/screen/screen_draws.hpp"

#include <algorithm>

#include "engine/core/live_lists.hpp"
#include "engine/core/object_alpha.hpp"
#include "engine/core/object_properties.hpp"
#include "engine/core/runtime.hpp"
#include "engine/screen/gui.hpp"
#include "engine/screen/screen_texture.hpp"

namespace engine {

std::vector<ScreenDraw> collect_screen_draws() {
  // From the live lists, not a walk over the scene: in order of z, then of the objects' creation
  // (their ids) and of the components on each.
  struct Keyed {
    // Object id and component index break ties in z, so std::sort, which is not stable, still
    // gives equal depths the same order from frame to frame.
    float z;
    std::uint64_t object;
    std::size_t component;
    ScreenDraw draw;
  };
  std::vector<Keyed> elements;
  // The index of a component among those of its object, found by linear search; it serves only as
  // the last sort key.
  auto place = [](const SceneObject& o, const Component* c) {
    std::size_t i = 0;
    while (i < o.components().size() && o.components()[i].get() != c) ++i;
    return i;
  };
  // An object marked for destruction is left out, even if its components are still in the live
  // lists.
  auto drawn = [](const SceneObject* o) { return o && o->active() && !o->destroy_pending(); };
  for (const ScreenTexture* t : live<ScreenTexture>()) {
    const SceneObject* o = t->object();
    if (!drawn(o) || !t->shown()) continue;
    ScreenDraw d;
    d.rect = t->screen_rect();
    d.texture = t->texture();
    // The tint rule is applied here, so the list carries the final multiplier: an authored 0.5
    // becomes 1 and leaves the texel as it is.
    d.colour = tinted_colour(t->colour);
    elements.push_back({o->position().z, o->id(), place(*o, t), d});
  }
  for (const ScreenText* s : live<ScreenText>()) {
    const SceneObject* o = s->object();
    if (!drawn(o) || !s->shown()) continue;
    ScreenDraw d;
    d.kind = ScreenDraw::Kind::Text;
    d.rect = s->screen_rect();
    d.colour = tinted_colour(s->colour);
    d.text = s->text;
    d.font = s->font.path;
    // Resolves an unset size to the default, so a font size of 0 does not reach the list.
    d.font_size = s->effective_font_size();
    d.font_style = s->font_style;
    d.alignment = s->alignment;
    elements.push_back({o->position().z, o->id(), place(*o, s), d});
  }
  std::sort(elements.begin(), elements.end(), [](const Keyed& a, const Keyed& b) {
    if (a.z != b.z) return a.z < b.z;
    return a.object != b.object ? a.object < b.object : a.component < b.component;
  });
  std::vector<ScreenDraw> out;
  out.reserve(elements.size());
  for (auto& e : elements) out.push_back(std::move(e.draw));

  // GUI draws are appended after the sort, so the z of a screen element cannot move it past them.
  // Without a Gui module the list ends here.
  const Gui* gui = Runtime::current().module<Gui>();
  if (!gui) return out;
  const float h = static_cast<float>(Runtime::current().screen_height());
  for (const GuiDraw& g : gui->draws()) {
    // Flips y from a top to a bottom origin and moves the corner to the lower edge: on a screen
    // 600 high, a GUI rectangle at y 10 with height 20 gets y 570.
    Rect r{g.rect.x, h - g.rect.y - g.rect.h, g.rect.w, g.rect.h};
    // One GUI draw can give two entries over the same rectangle, the texture first and then its
    // text.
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
      // A GUI colour is passed on undoubled: here 1, not 0.5, is neutral.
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

std::vector<const Text3D*> texts_in_the_world() {
  std::vector<const Text3D*> out;
  for (const Text3D* t : live<Text3D>()) {
    const SceneObject* o = t->object();
    // Comparing with get() keeps a single text for each object, so the ids in the list are unique
    // and the sort below needs no second key.
    if (o && o->active() && !t->text.empty() && o->get<Text3D>() == t) out.push_back(t);
  }
  std::sort(out.begin(), out.end(),
            [](const Text3D* a, const Text3D* b) { return a->object()->id() < b->object()->id(); });
  return out;
}

namespace {
using Json = nlohmann::json;
using Reader = std::function<std::optional<Json>(const SceneObject&)>;

// On an object with both components the texture's rectangle is the one reported.
std::optional<Rect> element_rect(const SceneObject& o) {
  if (auto* t = o.get<ScreenTexture>()) return t->screen_rect();
  if (auto* s = o.get<ScreenText>()) return s->screen_rect();
  return std::nullopt;
}

// The pointer to member picks the field, so one function makes the readers for x, y, w and h. The
// rectangle is worked out at each read.
Reader rect_part(float Rect::*part) {
  return [part](const SceneObject& o) -> std::optional<Json> {
    auto r = element_rect(o);
    if (!r) return std::nullopt;
    return readable((*r).*part);
  };
}

// Only screen textures have an inset; for a screen text these properties are absent although its
// rect properties exist.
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
  add_object_property("text", [](const SceneObject& o) -> std::optional<Json> {
    if (auto* s = o.get<ScreenText>()) return s->text;
    if (auto* s = o.get<Text3D>()) return s->text;
    return std::nullopt;
  });
  // Reports the size as set, so a text left at the default reads 0, not 16.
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
