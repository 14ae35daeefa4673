/*
 * Gives the game's screens their common lookups, press tests and width scaling. The lookups warn
 * and return null instead of stopping, so callers have to test the result, as place_part does. The
 * press functions read the current input afresh on each call and keep nothing. The scaling
 * functions work on the present sizes, so each is meant to run once per element: a second run
 * would scale the scaled size again.
 */
#include "game/layout/screen_parts.hpp"

#include <algorithm>
#include <cmath>

#include "engine/screen/input.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/layout/guitexscale.hpp"

engine::SceneObject* find_part(const std::string& asker, const std::string& name) {
  engine::SceneObject* o = engine::find(name);
  if (!o)
    engine::warn_once("scene \"" + engine::scene_name() + "\": " + asker + " finds no object \"" + name +
                      "\"; it goes on without it");
  return o;
}

void find_parts(const std::string& asker, std::initializer_list<std::pair<engine::ObjectRef*, const char*>> parts) {
  // A name that is not found overwrites its reference with an empty one, so no earlier target
  // lingers.
  for (auto [ref, name] : parts) *ref = engine::ObjectRef(find_part(asker, name));
}

namespace {
// Searches depth first: a child is tested, then everything below it, and only then its next
// sibling. With a name used twice, a deep match under the first child therefore wins over the
// second child itself. The root's own name is not tested.
engine::SceneObject* descendant(const engine::SceneObject& root, const std::string& name) {
  for (engine::SceneObject* child : root.children()) {
    if (child->name == name) return child;
    if (engine::SceneObject* found = descendant(*child, name)) return found;
  }
  return nullptr;
}
}  // namespace

engine::SceneObject* find_part_under(const engine::SceneObject& root, const std::string& asker,
                                     const std::string& name) {
  engine::SceneObject* o = descendant(root, name);
  if (!o)
    engine::warn_once("scene \"" + engine::scene_name() + "\": " + asker + " on \"" + root.name + "\" has no child \"" +
                      name + "\"; it goes on without it");
  return o;
}

std::optional<engine::Vec2> press_began_now() {
  const engine::Input* input = engine::Input::current();
  if (!input) return std::nullopt;
  if (input->pointer_went_down()) return input->pointer_position();
  for (const engine::Touch& touch : input->touches())
    if (touch.phase == engine::TouchPhase::Began) return touch.position;
  return std::nullopt;
}

bool pressed_now(const engine::SceneObject* part) {
  const engine::Input* input = engine::Input::current();
  const engine::ScreenTexture* texture = part ? part->get<engine::ScreenTexture>() : nullptr;
  // A null part, a part without a texture and a moment without input all count as not pressed, so
  // a result of find_part can be passed in untested.
  if (!input || !texture) return false;
  if (input->pointer_went_down() && texture->hit_test(input->pointer_position())) return true;
  // Every touch that began is tested, not just the first, so a second finger landing on the part
  // counts even when another came down elsewhere in the same frame.
  for (const engine::Touch& touch : input->touches())
    if (touch.phase == engine::TouchPhase::Began && texture->hit_test(touch.position)) return true;
  return false;
}

void fit_children(const engine::SceneObject& parent) {
  for (engine::SceneObject* child : parent.children())
    if (auto* t = child->get<engine::ScreenTexture>()) fit_width(*t);
}

void place_part(const std::string& asker, const std::string& name, engine::Vec3 position) {
  if (engine::SceneObject* o = find_part(asker, name)) o->set_position(position);
}

void fit_to_screen_width(engine::SceneObject* control) {
  if (!control) return;
  // On a 1920-pixel screen k is 1.5. Unlike fit_width, the inset's x and y are scaled too, so the
  // control keeps its offset in proportion.
  const float k = static_cast<float>(engine::screen_width()) / 1280;
  if (auto* t = control->get<engine::ScreenTexture>())
    t->inset = engine::Rect{t->inset.x * k, t->inset.y * k, t->inset.w * k, t->inset.h * k};
  for (engine::SceneObject* c : control->children())
    if (auto* text = c->get<engine::ScreenText>()) {
      // Rounded to whole pixels and held at 8 or more to stay readable: at k = 0.5 a size of 14
      // gives 7 and becomes 8.
      text->font_size = std::max(8, static_cast<int>(std::lround(text->effective_font_size() * k)));
      text->pixel_offset *= k;
    }
}
