// The OpenGL renderer: draws the live mesh renderers (render_lists.hpp) through the main camera,
// in this order: the sun's shadow map (the depth of the opaque casters inside the shadow box that
// follows the camera, light.hpp); the sky, a gradient by each pixel's height above the horizon
// and the horizon's colour below it; the opaque parts, lit by one directional light, a hemisphere
// of ambient light and the shadow map (only parts inside the box look it up), in fog; the
// see-through parts; the particles (particles.hpp) as camera-facing sprites; then the screen
// layer's quads and texts on top with alpha blending (those wholly clear or off the screen left
// out), into its own framebuffer of the screen's size. Parts that are out of view, beyond the fog
// or outside the distances they are shown at are left out. Copies of one part with equal material
// values are drawn together, instanced, their matrices in one buffer filled once a frame. A window
// shows the framebuffer; a screenshot reads it back, so both show the same picture. Owns every GL
// object; needs a current GL 3.3 context for its whole life and must be destroyed before that
// context.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/image_loader.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/screen_draw.hpp"

namespace engine {

class Camera;
class Fog;
class Light;

class Renderer {
 public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame of w x h pixels into the framebuffer.
  void draw(int w, int h, const ScreenDrawList& screen);
  // What the last frame drew of the world's meshes: draw calls, triangles and copies of parts
  // (instances) through the camera, and draw calls and triangles into the shadow map.
  struct Counts {
    int draws = 0;
    std::size_t triangles = 0;
    std::size_t instances = 0;
    int shadow_draws = 0;
    std::size_t shadow_triangles = 0;
  };
  const Counts& last_counts() const { return counts_; }
  // For benchmarks that draw the same triangles in a bare loop: the parts the last frame drew
  // through the camera, in the order it drew them, each copy with its object's matrix; valid until
  // the next frame. And the program it draws plain colours with, which keeps that frame's light,
  // fog, shadows and view; it takes the model matrix as vertex attributes 4-7 (set them with
  // glVertexAttrib4f when no buffer feeds them).
  void visit_last_parts(const std::function<void(const MeshData&, const MeshData::Submesh&, const Mat4&)>& fn) const;
  unsigned plain_program() const { return programs_[last_shadowed_][0].id; }
  // Draws every part at its nearest detail and leaves nothing out (casting shadows too): the
  // picture that culling and stand-ins must not change to the eye, for tests to compare with.
  bool full_detail = false;
  // Texels across the sun's shadow map: 7.8 cm each over the 80 m the levels cover (11.7 cm over
  // the default 120 m). On the software renderer 2048 cost 2 to 6 ms more a frame (filling and
  // clearing the map, and lookups that miss the cache) for edges hardly finer; 1536 over 120 m
  // looked as 1024 over 80 m does, for 2.6 MB more of a level's memory, which is what limits it.
  static constexpr int kShadowMapSize = 1024;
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
    int colour = -1, emissive = -1, tiling = -1, offset = -1, two_sided = -1;
  };
  // One draw: copies of one part of a mesh with the same look, their matrices a run of the
  // frame's instance buffer.
  struct Batch {
    const GpuMesh* mesh;
    const MeshData::Submesh* sub;
    const Material* material;  // the first copy's; the others' have equal values
    unsigned texture;          // 0: a plain colour
    float distance;            // the order batches are drawn in
    bool shadowed = false;     // inside the shadow box: looks the shadow map up
    std::size_t first = 0, count = 0;
  };
  struct Copy {
    std::size_t batch;
    float distance;
    Mat4 model;
  };
  // What makes two parts one batch: the same part of the same mesh and equal material values.
  struct BatchKey {
    const GpuMesh* mesh;
    const MeshData::Submesh* sub;
    unsigned texture;
    Colour colour, emissive;
    Vec2 tiling, offset;
    bool two_sided, shadowed;
    bool operator==(const BatchKey&) const = default;
  };
  struct BatchKeyHash {
    std::size_t operator()(const BatchKey& k) const;
  };
  static MeshProgram make_mesh_program(bool shadowed, bool textured);
  const GpuMesh* mesh(const std::string& name);
  // 0 when a named texture cannot be had; the empty path is plain white.
  unsigned texture(const std::string& path, bool repeat);
  // Frees the GPU copies of meshes that are no longer registered.
  void drop_unused_meshes();
  unsigned atlas_texture(std::uint64_t id, int w, int h, const std::uint8_t* coverage);
  void ensure_target(int w, int h);
  void draw_world(int w, int h);
  // Gathers this frame's batches and copies, and fills the instance buffer.
  void gather(const Vec3& cam_pos, const std::array<glm::vec4, 6>& view, const std::array<glm::vec4, 6>* sun,
              float fogged_out);
  void draw_shadow_map(const Mat4& light_vp);
  void draw_sky(const Mat4& view, const Mat4& projection, const Camera& cam, const Light* light);
  // Points the mesh's instance attributes at `first` in the instance buffer.
  void bind_copies(const GpuMesh& mesh, std::size_t first) const;
  void draw_particles(const Mat4& vp, const Mat4& view, const Vec3& cam_pos, const Fog* fog);
  void draw_screen(const ScreenDrawList& list, int w, int h);
  void draw_world_texts(const ScreenDrawList& list, int w, int h);
  void screen_quad(unsigned program, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Colour& c, unsigned tex,
                   bool coverage);

  MeshProgram programs_[2][2];  // [with shadows][with a texture]
  bool last_shadowed_ = false;
  unsigned shadow_program_ = 0, sky_program_ = 0;
  unsigned shadow_fbo_ = 0, shadow_map_ = 0;
  unsigned instance_vbo_ = 0;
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
  // This frame's batches: opaque ones near to far, see-through ones (a copy each) far to near,
  // and the shadow casters'; their copies' matrices, in that order, fill the instance buffer.
  std::vector<Batch> opaque_, clear_, casters_;
  std::vector<Copy> copies_, caster_copies_;
  std::unordered_map<BatchKey, std::size_t, BatchKeyHash> batch_of_, caster_of_;
  std::vector<Mat4> instances_;
  Counts counts_;
};

}  // namespace engine
