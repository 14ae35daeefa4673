// Shows, over everything the game draws, why this run's progress is not being saved (another
// game holds the data folder, the folder cannot be written, the file refuses writes for now), for
// as long as that holds. Reads the store's own words; owns nothing but the drawing.
#pragma once

namespace engine {

class RenderModule;

// Adds the notice's band to what the renderer draws; call after every other screen source, so
// that the band is on top.
void show_store_notice(RenderModule& renderer);

}  // namespace engine
