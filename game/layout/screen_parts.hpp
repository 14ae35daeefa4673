// What the game's screens (the menu, the result and loading screens) share: finding their named
// parts (a missing one is one line on stderr naming the scene and the object, and the screen goes
// on without it), the press that began this frame, and the width fit of a parent's direct
// children. Touches nothing but the objects it is handed or asked to find.
#pragma once
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/engine.hpp"

// The active object `name`, or null after one warning that names the scene, the asker and the object.
engine::SceneObject* find_part(const std::string& asker, const std::string& name);
// Fills each reference with the object of its name (found as find_part finds it).
void find_parts(const std::string& asker, std::initializer_list<std::pair<engine::ObjectRef*, const char*>> parts);
// The same among the descendants of `root` only, so that a screen placed in a bigger scene never
// takes another part's "Bg" or "Restart" for its own.
engine::SceneObject* find_part_under(const engine::SceneObject& root, const std::string& asker,
                                     const std::string& name);
// Where a press of the mouse or a touch began this frame, pixels from the bottom left; the mouse
// first (it is also touch 0), then the first finger that came down.
std::optional<engine::Vec2> press_began_now();
// True when a press or touch began this frame inside the shown screen texture of `part`.
bool pressed_now(const engine::SceneObject* part);
// Fits every direct child of `parent` that carries a screen texture to the screen width.
void fit_children(const engine::SceneObject& parent);
// Scales a HUD control laid out for a screen 1280 pixels wide (its texture's inset, its child
// texts' sizes and offsets) to the screen's width, as the HUD's other controls grow and shrink.
void fit_to_screen_width(engine::SceneObject* control);
// Puts the object `name` at `position` (a missing one is warned of, as with find_part).
void place_part(const std::string& asker, const std::string& name, engine::Vec3 position);
