// Hands the screen layer's list of what to show (3D texts, screen textures, texts, the GUI's
// draws) to the renderer, in the renderer's terms: quads by their corner and size, texts by their
// baseline. The only place that knows both sides.
#pragma once

namespace engine {

class RenderModule;

void connect_screen_to_renderer(RenderModule& renderer);

}  // namespace engine
