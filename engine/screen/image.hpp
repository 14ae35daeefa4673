// Texture resources by path name, as the screen layer needs them: whether a texture exists and how
// large it is, read from the file's header once and kept. The pixels are not kept here: the
// renderer decodes what it draws, so a screen's pictures are held once, on the GPU, and not
// again in memory for every scene visited. Loading the empty path is no texture, silently; a
// missing or unreadable file is no texture and one warning.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/assets/image_loader.hpp"

namespace engine {

struct ImageSize {
  int width = 0, height = 0;
};

// The size of texture resource `path` ("Brake" is content/resources/Brake.png or
// content/generated/Brake.png) of the current runtime's content; none for no texture.
std::optional<ImageSize> texture_size(const std::string& path);

// The texture decoded now and not kept (for checks of a picture's pixels); null for none.
std::shared_ptr<const Image> texture_image(const std::string& path);

// Forgets the sizes read (tests that rewrite content, a new content folder).
void clear_texture_cache();

}  // namespace engine
