// The OpenGL renderer: draws the live mesh renderers (render_lists.hpp) through the main camera
// with one directional light, fog and the sky colour, leaving out the parts that are out of view,
// beyond the fog or outside the distances they are shown at; then the particles (particles.hpp)
// as camera-facing sprites over the see-through parts; then the screen layer's quads and texts on top with
// alpha blending, into its own framebuffer of the screen's size. A window shows that framebuffer;
// a screenshot reads it back, so both show the same picture. Owns every GL object; needs a current
// GL 3.3 context for its whole life and must be destroyed before that context.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/image_loader.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen_draw.hpp"

namespace engine {

class Fog;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame of w x h pixels into the framebuffer.
  void draw(int w, int h, const ScreenDrawList& screen);
  // What the last frame drew of the world's meshes: draw calls and triangles.
  struct Counts {
    int draws = 0;
    std::size_t triangles = 0;
  };
  const Counts& last_counts() const { return counts_; }
  // For benchmarks that draw the same triangles in a bare loop: the parts the last frame drew, in
  // the order it drew them, each with its object's matrix; valid until the next frame. And the
  // program it draws plain colours with, which keeps that frame's light, fog and view.
  void visit_last_parts(const std::function<void(const MeshData&, const MeshData::Submesh&, const Mat4&)>& fn) const;
  unsigned plain_program() const { return plain_program_.id; }
  // Draws every part at its nearest detail and leaves nothing out: the picture that culling and
  // stand-ins must not change to the eye, for tests to compare with.
  bool full_detail = false;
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
    std::vector<MeshData::Submesh> parts;  // the source's, bounds fitted; one for a mesh without
  };
  struct MeshProgram {
    unsigned id = 0;
    int model = -1, normal = -1, colour = -1, tiling = -1, offset = -1;
  };
  // This frame's objects with something to draw, and their parts to draw.
  struct Drawn {
    const GpuMesh* mesh;
    Mat4 model;
    glm::mat3 normal;
  };
  struct Part {
    std::size_t object;  // in drawn_
    const MeshData::Submesh* sub;
    const Material* material;
    unsigned texture;  // 0: a plain colour
    float distance;    // the order they are drawn in
  };
  static MeshProgram make_mesh_program(bool textured);
  const GpuMesh* mesh(const std::string& name);
  // 0 when a named texture cannot be had; the empty path is plain white.
  unsigned texture(const std::string& path, bool repeat);
  // Frees the GPU copies of meshes that are no longer registered.
  void drop_unused_meshes();
  unsigned atlas_texture(std::uint64_t id, int w, int h, const std::uint8_t* coverage);
  void ensure_target(int w, int h);
  void draw_world(int w, int h);
  void draw_particles(const Mat4& vp, const Mat4& view, const Vec3& cam_pos, const Fog* fog);
  void draw_screen(const ScreenDrawList& list, int w, int h);
  void draw_world_texts(const ScreenDrawList& list, int w, int h);
  void screen_quad(unsigned program, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Colour& c, unsigned tex,
                   bool coverage);

  MeshProgram plain_program_, textured_program_;
  unsigned screen_program_ = 0;
  unsigned screen_vao_ = 0, screen_vbo_ = 0;
  struct ParticleVertex {
    Vec3 position;
    Vec2 uv;
    Colour colour;
  };
  unsigned particle_program_ = 0, particle_vao_ = 0, particle_vbo_ = 0;
  std::vector<ParticleVertex> particle_vertices_;
  unsigned white_ = 0;
  unsigned fbo_ = 0, colour_rb_ = 0, depth_rb_ = 0;
  int target_w_ = 0, target_h_ = 0;
  std::map<std::string, GpuMesh> meshes_;
  std::map<std::pair<std::string, bool>, unsigned> textures_;  // by path and whether it repeats
  std::map<std::uint64_t, unsigned> atlases_;
  std::vector<Drawn> drawn_;
  std::vector<Part> opaque_, clear_;
  Counts counts_;
};

}  // namespace engine
