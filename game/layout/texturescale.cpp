/*
 * Fits the children in one pass on the first frame only, because fit_width takes the current size
 * as the design size and a repeat would scale again.
 */
#include "game/layout/texturescale.hpp"

#include "engine/screen/screen_texture.hpp"
#include "game/layout/guitexscale.hpp"

void Texturescale::first_frame() {
  for (engine::SceneObject* child : object()->children()) {
    if (auto* t = child->get<engine::ScreenTexture>())
      fit_width(*t);
    else
      engine::warn_once("Texturescale on \"" + object()->name + "\": child \"" + child->name +
                        "\" has no screen texture to fit");
  }
}
