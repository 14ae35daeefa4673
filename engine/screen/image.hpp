// Texture resources by path name, decoded once and kept, so that screen elements can ask whether
// a texture exists and how large it is. Loading the empty path is no texture, silently; a missing
// or broken file is no texture and one warning. Decoding itself is the image loader's.
#pragma once
#include <memory>
#include <string>

#include "engine/assets/image_loader.hpp"

namespace engine {

// The texture resource `path` ("Brake" is content/resources/Brake.png or content/generated/Brake.png)
// of the current runtime's content; null for none.
std::shared_ptr<const Image> texture_image(const std::string& path);

// Forgets decoded textures (tests that rewrite content, a new content folder).
void clear_texture_cache();

}  // namespace engine
