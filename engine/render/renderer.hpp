// The OpenGL renderer: draws the world's visible mesh renderers through the main camera with one
// directional light, fog and the sky colour, then the screen layer's quads and texts on top with
// alpha blending, into its own framebuffer of the screen's size. A window shows that framebuffer;
// a screenshot reads it back, so both show the same picture. Owns every GL object; needs a current
// GL 3.3 context for its whole life and must be destroyed before that context.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/image_loader.hpp"
#include "engine/render/screen_draw.hpp"

namespace engine {

class World;
struct MeshData;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame of w x h pixels into the framebuffer.
  void draw(const World& world, int w, int h, const ScreenDrawList& screen);
  // Reads the framebuffer back.
  Image read_pixels() const;
  // Copies the framebuffer to the window's (framebuffer 0) of w x h pixels.
  void blit_to_window(int w, int h) const;
  // What the window's back buffer holds after blit_to_window: the picture the player gets.
  Image read_window_pixels(int w, int h) const;

 private:
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    std::uint64_t version = 0;
    const MeshData* source = nullptr;
  };
  const GpuMesh* mesh(const std::string& name);
  // 0 when a named texture cannot be had; the empty path is plain white.
  unsigned texture(const std::string& path, bool repeat);
  // Frees the GPU copies of meshes that are no longer registered.
  void drop_unused_meshes();
  unsigned atlas_texture(std::uint64_t id, int w, int h, const std::uint8_t* coverage);
  void ensure_target(int w, int h);
  void draw_world(const World& world, int w, int h);
  void draw_screen(const ScreenDrawList& list, int w, int h);
  void draw_world_texts(const ScreenDrawList& list, int w, int h);
  void screen_quad(unsigned program, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Colour& c, unsigned tex,
                   bool coverage);

  unsigned mesh_program_ = 0, screen_program_ = 0;
  unsigned screen_vao_ = 0, screen_vbo_ = 0;
  unsigned white_ = 0;
  unsigned fbo_ = 0, colour_rb_ = 0, depth_rb_ = 0;
  int target_w_ = 0, target_h_ = 0;
  std::map<std::string, GpuMesh> meshes_;
  std::map<std::pair<std::string, bool>, unsigned> textures_;  // by path and whether it repeats
  std::map<std::uint64_t, unsigned> atlases_;
};

}  // namespace engine
