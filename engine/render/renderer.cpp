/*
 * Draws a frame into a framebuffer of its own, from which blit_to_window, read_pixels or
 * read_window_pixels then take the picture. draw() runs the passes in a fixed order: the world,
 * which clears the target, then the texts that stand in the world and use its depth, then the
 * screen's quads and texts. For the world, gather() turns the live mesh renderers into batches and
 * one array of matrices, which the shadow pass, the mesh passes and visit_last_parts all read.
 * Meshes, textures and font atlases are uploaded on first use and kept. A GL context must be
 * current in every call, the constructor and destructor included.
 */
#include "engine/render/renderer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/assets/font.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/render_lists.hpp"
#include "engine/render/shaders.hpp"

namespace engine {
namespace {
// A name the program does not have gives -1, and the glUniform calls ignore -1, so callers can set
// the same uniforms in each variant of a program without asking which of them it uses.
GLint loc(unsigned program, const char* name) { return glGetUniformLocation(program, name); }

// The view's six planes (a, b, c, d: inside where a x + b y + c z + d >= 0), from the combined
// matrix; they hold whichever way the view is mirrored.
std::array<glm::vec4, 6> view_planes(const Mat4& vp) {
  // glm indexes a matrix as [column][row], so a row is picked out of the four columns. A point is
  // inside when -w <= x <= w in clip space, and x + w >= 0 is row 3 plus row 0 applied to the
  // point. The planes are not normalised: their signs can be used, but their values are not
  // distances.
  auto row = [&](int i) { return glm::vec4(vp[0][i], vp[1][i], vp[2][i], vp[3][i]); };
  return {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

// A box in the world (centre, half extents along the axes) around a box in a model's coordinates.
void world_box(const Mat4& model, Vec3 min, Vec3 max, Vec3& centre, Vec3& half) {
  // The extents go through the absolute values of the matrix, which gives the smallest box along
  // the axes that holds the turned one. A box with half extents of 1 turned 45 degrees about y
  // gets 0.707 + 0.707 = 1.414 along x and z, and still 1 along y.
  const Vec3 c = (min + max) * 0.5f, e = (max - min) * 0.5f;
  centre = Vec3(model * glm::vec4(c, 1));
  for (int i = 0; i < 3; ++i)
    half[i] = std::abs(model[0][i]) * e.x + std::abs(model[1][i]) * e.y + std::abs(model[2][i]) * e.z;
}

// For each plane the box's corner farthest along the normal is tested; if even that one is behind
// the plane, the whole box is. With the plane x + 5 >= 0 and a centre at x = -7, a half extent of
// 1 gives -1 and is outside, while 3 gives 1 and is kept. A box beyond a corner of the view may
// pass all six tests: that costs a draw but drops nothing visible.
bool outside_view(const std::array<glm::vec4, 6>& planes, Vec3 centre, Vec3 half) {
  for (const glm::vec4& p : planes)
    if (glm::dot(Vec3(p), centre) + p.w + glm::dot(glm::abs(Vec3(p)), half) < 0) return true;
  return false;
}

// Uploads one image and leaves it bound to the active texture unit. `repeat` decides the wrapping
// and the mipmaps together: surfaces in the world tile and shrink with distance, while sprites,
// glyphs and screen elements are clamped and have a single level.
unsigned make_texture(int w, int h, GLenum format, const void* pixels, bool repeat) {
  GLuint t;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  // Rows are packed without padding. At GL's default alignment of 4, a one-byte-per-texel atlas 5
  // wide would be read as if its rows began 8 bytes apart.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, format == GL_RED ? GL_R8 : GL_RGBA8, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, repeat ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
  // The mipmapped filter set above needs the whole chain of levels; without it the texture is
  // incomplete and samples as black.
  if (repeat) glGenerateMipmap(GL_TEXTURE_2D);
  return t;
}

}  // namespace

// Drawn with its texels' alpha times its colour's, a quad of alpha 0 leaves every pixel as it
// was, and one wholly off the screen touches none. Hidden panels (a pause screen faded out, a hint
// slid away) stay in the screen list, and two of them cover the whole screen: filling them cost
// more than the rest of the screen layer, and their textures are read only once they show.
bool shows_on_screen(const DrawQuad& q, int w, int h) {
  // Written as a negation so that an alpha that is not a number is turned away as well.
  if (!(q.colour.a > 0)) return false;
  const Vec2 a = q.position, b = q.position + q.size;
  // A size may be negative, so the corners are put in order first: x = 100 with a width of -40
  // covers 60 to 100. A quad that merely touches an edge of the screen, such as one ending at x =
  // 0, covers no pixel and is left out.
  const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
  return hi.x > 0 && hi.y > 0 && lo.x < static_cast<float>(w) && lo.y < static_cast<float>(h);
}

// Builds one of the four variants of the mesh shaders. The #version line has to come before all
// else in the source, so the defines are put between it and the shared text. The locations kept
// here are those that change from batch to batch; draw_world looks up the others once a frame.
Renderer::MeshProgram Renderer::make_mesh_program(bool shadowed, bool textured) {
  const std::string head = std::string("#version 330 core\n") + (shadowed ? "#define SHADOWED\n" : "") +
                           (textured ? "#define TEXTURED\n" : "");
  MeshProgram p;
  p.id = link_program((head + kMeshVertex).c_str(), (head + kMeshFragment).c_str());
  p.colour = loc(p.id, "u_colour");
  p.emissive = loc(p.id, "u_emissive");
  p.tiling = loc(p.id, "u_tiling");
  p.offset = loc(p.id, "u_offset");
  p.two_sided = loc(p.id, "u_two_sided");
  glUseProgram(p.id);
  // Which unit a sampler reads is part of the program's state, so setting it once is enough. Unit
  // 0 holds the material's texture and unit 1 the shadow map, and draw_world must bind them the
  // same way.
  glUniform1i(loc(p.id, "u_texture"), 0);
  glUniform1i(loc(p.id, "u_shadow_map"), 1);
  return p;
}

// The emissive's alpha is not hashed, since the keys of opaque batches hold 0 there. Leaving a
// field out of the hash can cost a collision but cannot merge two batches, because the map still
// compares whole keys.
std::size_t Renderer::BatchKeyHash::operator()(const BatchKey& k) const {
  std::size_t h = std::hash<const void*>()(k.mesh) ^ (std::hash<const void*>()(k.sub) * 31) ^ (k.texture * 131u);
  // The multiplication before each value is mixed in makes the order count, so a colour of (0.2,
  // 0.8, 0) does not simply hash like (0.8, 0.2, 0).
  for (float v : {k.colour.r, k.colour.g, k.colour.b, k.colour.a, k.emissive.r, k.emissive.g, k.emissive.b, k.tiling.x,
                  k.tiling.y, k.offset.x, k.offset.y})
    h = h * 1000003u ^ std::hash<float>()(v);
  return h ^ (k.two_sided ? 0x9e3779b9u : 0u) ^ (k.shadowed ? 0x7f4a7c15u : 0u);
}

// Makes what does not depend on the size of the frame; ensure_target makes the rest. What it
// throws is caught by RenderModule::renderer, which keeps the text and does not try again.
Renderer::Renderer() {
  // The two indices are the ones draw_batch chooses by, shadowed first and textured second.
  for (int shadowed = 0; shadowed < 2; ++shadowed)
    for (int textured = 0; textured < 2; ++textured)
      programs_[shadowed][textured] = make_mesh_program(shadowed, textured);
  shadow_program_ = link_program(kShadowVertex, kShadowFragment);
  sky_program_ = link_program(kSkyVertex, kSkyFragment);
  glGenBuffers(1, &instance_vbo_);
  // The shadow map answers "lit" (1) outside itself, and its lookups compare in the sampler.
  glGenTextures(1, &shadow_map_);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
               GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
  const float lit[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, lit);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  // A lookup counts as lit when its depth is at most the stored one. The border's depth of 1 is
  // the farthest there is, so a lookup beside the map passes.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  // This framebuffer has no colour attachment, so drawing and reading colour must be switched off,
  // or GL 3.3 may call it incomplete in the check below.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the shadow map cannot be set up");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  screen_program_ = link_program(kQuadVertex, kScreenFragment);
  particle_program_ = link_program(kParticleVertex, kParticleFragment);
  glGenVertexArrays(1, &particle_vao_);
  glGenBuffers(1, &particle_vbo_);
  // The vertex array remembers the buffer bound when each attribute pointer is set, so the buffer
  // has to be bound before them. Filling the same buffer anew each frame keeps this layout valid.
  // Position is read at offset 0 and so must stay the first member of ParticleVertex.
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  constexpr GLsizei stride = sizeof(ParticleVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(ParticleVertex, colour)));
  glBindVertexArray(0);
  const std::uint8_t white[4] = {255, 255, 255, 255};
  // One white texel, which texture() answers for an empty path, so that something without a
  // picture is drawn in its plain colour.
  white_ = make_texture(1, 1, GL_RGBA, white, true);
  glGenVertexArrays(1, &screen_vao_);
  glGenBuffers(1, &screen_vbo_);
  glBindVertexArray(screen_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, screen_vbo_);
  // Nine vertices of four floats: two of position and two of texture coordinates. A quad fills 24
  // of the 36 floats. Both users write with glBufferSubData, which cannot enlarge a buffer, so
  // this size and the array in draw_sky must grow together.
  glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 36, nullptr, GL_DYNAMIC_DRAW);  // a quad, or the sky's fan
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), reinterpret_cast<void*>(2 * sizeof(float)));
  glBindVertexArray(0);
}

// The GL names can be deleted only while their context is current, which is why RenderModule
// resets the renderer before the offscreen context and when the window closes.
Renderer::~Renderer() {
  for (auto& [name, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  // Pictures that could not be loaded are held as 0, which glDeleteTextures ignores.
  for (auto& [name, t] : textures_)
    if (t != white_) glDeleteTextures(1, &t);
  for (auto& [id, t] : atlases_) glDeleteTextures(1, &t);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &screen_vbo_);
  glDeleteVertexArrays(1, &screen_vao_);
  glDeleteBuffers(1, &particle_vbo_);
  glDeleteVertexArrays(1, &particle_vao_);
  glDeleteProgram(particle_program_);
  for (auto& row : programs_)
    for (MeshProgram& p : row) glDeleteProgram(p.id);
  glDeleteProgram(shadow_program_);
  glDeleteProgram(sky_program_);
  glDeleteFramebuffers(1, &shadow_fbo_);
  glDeleteTextures(1, &shadow_map_);
  glDeleteBuffers(1, &instance_vbo_);
  glDeleteProgram(screen_program_);
  // These three are made together at the first draw, so a renderer that has drawn nothing has none
  // of them to delete.
  if (fbo_) {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteRenderbuffers(1, &colour_rb_);
    glDeleteRenderbuffers(1, &depth_rb_);
  }
}

// Makes the framebuffer at the first draw and gives its two renderbuffers new storage when the
// size changes; at an unchanged size it returns at once. New storage has undefined contents, so a
// frame must clear it before drawing.
void Renderer::ensure_target(int w, int h) {
  if (fbo_ && w == target_w_ && h == target_h_) return;
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &colour_rb_);
    glGenRenderbuffers(1, &depth_rb_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colour_rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_rb_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_rb_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_rb_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the frame buffer cannot be set up");
  // Recorded after the check, so that a new size that failed is not taken for the current one and
  // is set up again when it is next asked for.
  target_w_ = w;
  target_h_ = h;
}

// Gives the GPU's copy of a mesh and uploads it when it is new or has changed; null, with one
// warning, when the name is unknown. Batches keep the pointer while later calls add more meshes,
// so the elements of meshes_ must not move when it grows.
const Renderer::GpuMesh* Renderer::mesh(const std::string& name) {
  auto data = find_mesh(name);
  if (!data) {
    warn_once("mesh \"" + name + "\" does not exist; the object is not drawn");
    return nullptr;
  }
  GpuMesh& m = meshes_[name];
  // Both are compared because another mesh put under the same name may carry the same version
  // number. A vao of 0 marks an entry that the lookup above has just made.
  if (m.vao && m.version == data->version && m.source == data.get()) return &m;
  if (!m.vao) {
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
  }
  // The vertex array must be bound first: the index buffer's binding is stored in it, and so is
  // the vertex buffer that each attribute pointer below is set from.
  glBindVertexArray(m.vao);
  glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->vertices.size() * sizeof(MeshVertex)),
               data->vertices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data->indices.size() * sizeof(std::uint32_t)),
               data->indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<void*>(offsetof(MeshVertex, colour)));
  // The copies' matrices, one per instance; each batch points them at its run (bind_copies).
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  // A matrix fills four attribute locations, 4 to 7, one for each column of 16 bytes, with 64
  // bytes from one copy to the next. The divisor of 1 moves them on once per instance instead of
  // once per vertex.
  for (GLuint c = 0; c < 4; ++c) {
    glEnableVertexAttribArray(4 + c);
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4), reinterpret_cast<void*>(c * sizeof(glm::vec4)));
    glVertexAttribDivisor(4 + c, 1);
  }
  glBindVertexArray(0);
  m.version = data->version;
  m.source = data.get();
  m.parts = data->submeshes;
  // A mesh that lists no parts is drawn as a single part over all its indices.
  if (m.parts.empty()) m.parts.push_back({0, static_cast<std::uint32_t>(data->indices.size())});
  for (MeshData::Submesh& part : m.parts) {
    // A box that comes with the part is trusted as it is; one whose min lies above its max counts
    // as not given and is grown from the vertices the part's indices name. Doing this at upload
    // lets gather cull without touching a vertex.
    if (part.min.x <= part.max.x) continue;
    for (std::uint32_t i = part.first; i < part.first + part.count; ++i) {
      part.min = glm::min(part.min, data->vertices[data->indices[i]].position);
      part.max = glm::max(part.max, data->vertices[data->indices[i]].position);
    }
  }
  return &m;
}

// An empty path gives the white texel, and a picture that cannot be had gives 0; callers must tell
// these apart. A registered image goes before a file of the same path. Wrapping and filtering
// belong to the texture object, so `repeat` is part of the key, and a picture used both on a mesh
// and on the screen is uploaded twice.
unsigned Renderer::texture(const std::string& path, bool repeat) {
  if (path.empty()) return white_;
  const auto key = std::make_pair(path, repeat);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second;
  unsigned t = 0;
  if (auto held = find_registered_image(path)) {
    t = make_texture(held->width, held->height, GL_RGBA, held->rgba.data(), repeat);
  } else if (auto file = resources().locate(path, {".png"})) {
    std::string error;
    if (auto img = read_png(*file, error))
      t = make_texture(img->width, img->height, GL_RGBA, img->rgba.data(), repeat);
    else
      warn_once(file->string() + ": " + error);
  }
  // Kept even when it is 0, so that a path that fails is looked for once and not at every draw.
  textures_[key] = t;
  return t;
}

// Frees the GPU's copies of meshes whose names are gone. draw() calls this before gather, so the
// batches gathered for the frame point at entries that stay until it is drawn.
void Renderer::drop_unused_meshes() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (find_mesh(it->first)) {
      ++it;
      continue;
    }
    glDeleteVertexArrays(1, &it->second.vao);
    glDeleteBuffers(1, &it->second.vbo);
    glDeleteBuffers(1, &it->second.ibo);
    it = meshes_.erase(it);
  }
}

// The coverage is read only when the id is first seen, so an atlas with other contents needs
// another id. It has one byte per texel and becomes a one-channel texture.
unsigned Renderer::atlas_texture(std::uint64_t id, int w, int h, const std::uint8_t* coverage) {
  if (auto it = atlases_.find(id); it != atlases_.end()) return it->second;
  return atlases_[id] = make_texture(w, h, GL_RED, coverage, false);
}

// The order matters: the world clears the target and leaves its depth, the world's texts are
// tested against that depth, and the screen's items go over everything without a depth test.
// Unused meshes are dropped before any pass asks for one.
void Renderer::draw(int w, int h, const ScreenDrawList& screen) {
  counts_ = {};
  ensure_target(w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, w, h);
  drop_unused_meshes();
  draw_world(w, h);
  draw_world_texts(screen, w, h);
  draw_screen(screen, w, h);
  glBindVertexArray(0);
}

// Points the matrix attributes at a batch's run in the shared buffer, since GL 3.3 has no draw
// call that starts at a given instance. A run starting at copy 10 begins at byte 640, with its
// columns at 640, 656, 672 and 688. The setting stays in the mesh's vertex array, which several
// batches may share, so each draw must call this first.
void Renderer::bind_copies(const GpuMesh& mesh, std::size_t first) const {
  glBindVertexArray(mesh.vao);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                          reinterpret_cast<void*>(first * sizeof(Mat4) + c * sizeof(glm::vec4)));
}

// Chooses what the frame draws and lays it out. Each part of each live mesh is tested for detail,
// sun and view, then joins a batch with the copies that share its key. The matrices are written to
// instances_ in the order opaque, see-through, casters, and each batch is given its run there.
// `sun` is null when nothing is to cast shadows.
void Renderer::gather(const Vec3& cam_pos, const std::array<glm::vec4, 6>& view, const std::array<glm::vec4, 6>* sun,
                      float fogged_out) {
  opaque_.clear();
  clear_.clear();
  casters_.clear();
  copies_.clear();
  caster_copies_.clear();
  batch_of_.clear();
  caster_of_.clear();
  instances_.clear();
  // Until the see-through batches have been sorted, their `first` is an index into this list and
  // not into instances_.
  std::vector<Copy> clear_copies;
  auto add = [](std::vector<Batch>& batches, std::unordered_map<BatchKey, std::size_t, BatchKeyHash>& of,
                std::vector<Copy>& copies, const BatchKey& key, const Batch& batch, const Mat4& model) {
    // A new key is given the index of the batch about to be pushed; a known one keeps its own.
    // Keys A, B, A make batches 0 and 1 and copies numbered 0, 1, 0.
    auto [it, made] = of.try_emplace(key, batches.size());
    if (made) batches.push_back(batch);
    Batch& b = batches[it->second];
    b.distance = std::min(b.distance, batch.distance);
    copies.push_back({it->second, batch.distance, model});
  };
  for (const MeshRenderer* mr : live<MeshRenderer>()) {
    const SceneObject* o = mr->object();
    // The test for no materials is also what keeps the choice of material below in range: size() -
    // 1 would wrap round at a size of 0.
    if (!o || !o->active() || o->destroy_pending() || !mr->visible || mr->materials.empty()) continue;
    const GpuMesh* m = mesh(mr->mesh);
    if (!m) continue;
    const Mat4 model = o->shown_world_matrix();
    const float object_distance = glm::distance(cam_pos, Vec3(model[3]));
    const bool casts = sun && mr->casts_shadows;
    for (const MeshData::Submesh& sub : m->parts) {
      Vec3 centre, half;
      world_box(model, sub.min, sub.max, centre, half);
      // The detail shown is the one the camera's distance picks, in the shadow map too, so a
      // shadow is cast by what is seen.
      const float nearest = glm::length(glm::max(glm::abs(cam_pos - centre) - half, Vec3(0)));
      // `nearest` is the distance to the closest point of the part's box, and 0 inside it: a
      // camera at x = 10 before a box at 0 with half extents of 2 is 8 away. The part's range and
      // the renderer's must both hold, so the later start and the earlier end count.
      const float from = std::max(sub.shown_from, mr->shown_from), to = std::min(sub.shown_to, mr->shown_to);
      // A range holds its start but not its end, so of two levels from 0 to 20 and from 20 to 60
      // exactly one shows at 20. Under full_detail the distance is not asked and just the parts
      // that start at 0 are taken.
      if (full_detail ? from > 0 : nearest < from || nearest >= to) continue;
      // A mesh with more parts than materials draws the rest with the last material.
      const Material& mat = mr->materials[std::min<std::size_t>(sub.material, mr->materials.size() - 1)];
      // The colour's alpha alone decides. A textured part with clear texels but a colour of alpha
      // 1 stays among the opaque ones, where it is blended and still writes depth.
      const bool see_through = mat.colour.a < 1;
      // In the sun's box a part may cast and take shadows; wholly outside it, it does neither and
      // is spared the shadow map's lookups, which are most of what shadows cost.
      const bool in_sun_box = sun && !outside_view(*sun, centre, half);
      // Asked before the view's test, since something out of sight may still throw its shadow into
      // view.
      if (casts && !see_through && (full_detail || in_sun_box)) {
        // The shadow map holds depth alone, so colour and texture are left blank and copies that
        // differ only in those share a draw. Being two-sided stays in the key because it changes
        // the culling.
        const BatchKey key{m, &sub, 0, {}, {}, {}, {}, mat.two_sided, false};
        add(casters_, caster_of_, caster_copies_, key, {m, &sub, &mat, 0, 0}, model);
      }
      if (!full_detail && (outside_view(view, centre, half) || (!see_through && nearest >= fogged_out))) continue;
      const unsigned t = texture(mat.texture.path, true);
      // The white texel and a missing picture both become 0, which picks the untextured program: a
      // mesh whose texture is missing still shows in its colour, unlike a screen quad.
      const unsigned tex = t && t != white_ ? t : 0;
      if (see_through) {
        // The distance is to the object's origin and not to the part, so the parts of one object
        // tie and the stable sort keeps them in the mesh's order.
        clear_.push_back({m, &sub, &mat, tex, object_distance, in_sun_box, clear_copies.size(), 1});
        clear_copies.push_back({0, object_distance, model});
        continue;
      }
      // A plain colour's tiling and offset change nothing, so they do not part batches.
      const BatchKey key{m,
                         &sub,
                         tex,
                         mat.colour,
                         Colour(Vec3(mat.emissive), 0),
                         tex ? mat.texture_tiling : Vec2(0),
                         tex ? mat.texture_offset : Vec2(0),
                         mat.two_sided,
                         in_sun_box};
      // A batch keeps the material of its first copy, and draw_batch reads its uniforms from
      // there. This is right because each property it reads is in the key; a new material property
      // that is drawn must be added to the key too.
      add(opaque_, batch_of_, copies_, key, {m, &sub, &mat, tex, glm::distance(cam_pos, centre), in_sun_box}, model);
    }
  }

  // Opaque batches from near to far by their nearest copy, and each batch's copies near to far,
  // so that depth testing spares the shading of what they hide.
  std::vector<std::size_t> order(opaque_.size()), rank(opaque_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return opaque_[a].distance < opaque_[b].distance; });
  std::vector<Batch> sorted;
  sorted.reserve(opaque_.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    // `order` gives the old index at each place, and `rank` is its inverse, which renumbers the
    // copies. Distances of 30, 10 and 20 give the order 1, 2, 0 and the ranks 2, 0, 1, so copies
    // of the old batch 0 now belong to batch 2.
    rank[order[i]] = i;
    sorted.push_back(opaque_[order[i]]);
  }
  opaque_ = std::move(sorted);
  for (Copy& c : copies_) c.batch = rank[c.batch];
  std::stable_sort(copies_.begin(), copies_.end(), [](const Copy& a, const Copy& b) {
    return a.batch != b.batch ? a.batch < b.batch : a.distance < b.distance;
  });
  // Needs the copies sorted by batch, so that each batch's matrices form one unbroken run. With 5
  // matrices already there, copies of batches 0, 0, 1 give batch 0 a first of 5 and a count of 2,
  // and batch 1 a first of 7 and a count of 1.
  auto lay_out = [&](std::vector<Batch>& batches, const std::vector<Copy>& copies) {
    for (Batch& b : batches) b.count = 0;
    for (const Copy& c : copies) {
      Batch& b = batches[c.batch];
      if (b.count++ == 0) b.first = instances_.size();
      instances_.push_back(c.model);
    }
  };
  lay_out(opaque_, copies_);
  // The see-through ones one by one from far to near, so nearer glass covers farther glass.
  std::stable_sort(clear_.begin(), clear_.end(),
                   [](const Batch& a, const Batch& b) { return a.distance > b.distance; });
  // Each of these holds a single copy. Its matrix is fetched by the old index, and `first` is then
  // turned into its place in instances_.
  for (Batch& b : clear_) {
    instances_.push_back(clear_copies[b.first].model);
    b.first = instances_.size() - 1;
  }
  // Grouping is enough here; the order in depth is not worked out for the shadow map.
  std::stable_sort(caster_copies_.begin(), caster_copies_.end(),
                   [](const Copy& a, const Copy& b) { return a.batch < b.batch; });
  lay_out(casters_, caster_copies_);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  // One upload serves the shadow pass and the mesh passes, so it must come before either of them.
  // Giving the buffer new storage each frame spares waiting for draws that still read the old one.
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Mat4)), instances_.data(),
               GL_STREAM_DRAW);
}

// Draws the depth of the casters gathered for this frame as the sun sees them. It relies on the
// front face draw_world has set, and leaves the frame's target bound but the viewport at the
// shadow map's size, which draw_world sets back.
void Renderer::draw_shadow_map(const Mat4& light_vp) {
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, kShadowMapSize, kShadowMapSize);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // glClear leaves the depth alone while depth writes are off, so this has to come before it.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Pushed away from the sun by the slope of each triangle as the light sees it: a face turned
  // nearly edge-on to the light would otherwise shadow itself in stripes.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(shadow_program_);
  glUniformMatrix4fv(loc(shadow_program_, "u_light_view_projection"), 1, GL_FALSE, glm::value_ptr(light_vp));
  for (const Batch& b : casters_) {
    if (b.material->two_sided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    bind_copies(*b.mesh, b.first);
    // The last part of the index range is an offset in bytes: a part whose first index is 300
    // starts at byte 1200.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.sub->count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.sub->first) * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(b.count));
    ++counts_.shadow_draws;
    // Counted over all copies: 36 indices are 12 triangles, and 10 copies of them count as 120.
    counts_.shadow_triangles += b.sub->count / 3 * b.count;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  glEnable(GL_CULL_FACE);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void Renderer::draw_sky(const Mat4& view, const Mat4& projection, const Camera& cam, const Light* light) {
  // The view's turn alone: the rays start at the camera wherever it is. A ray's height is linear
  // across the screen, so the horizon is a straight line on it; below the line the sky is the
  // horizon's colour, which the frame is cleared to, and only the part above is drawn.
  Mat4 turn = view;
  turn[3] = glm::vec4(0, 0, 0, 1);
  const Mat4 rays = glm::inverse(projection * turn);
  auto height = [&](Vec2 p) { return (rays * glm::vec4(p, 1, 1)).y; };
  const Vec2 screen[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
  std::vector<Vec2> above;
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = screen[i], b = screen[(i + 1) % 4];
    const float ha = height(a), hb = height(b);
    if (ha >= 0) above.push_back(a);
    // An edge that crosses the horizon adds the point where the height is 0. With heights of 3 and
    // -1 that is 3 / 4 of the way from a to b. The division cannot be by 0, since one height is at
    // least 0 and the other below it.
    if ((ha >= 0) != (hb >= 0)) above.push_back(a + (b - a) * (ha / (ha - hb)));
  }
  // With the whole screen below the horizon nothing is left to draw. The most there can be is five
  // points, three corners and two crossings, which make three triangles and fill the nine vertices
  // below.
  if (above.size() < 3) return;
  float corners[9 * 4] = {};  // a fan of at most three triangles over the part above the line
  std::size_t n = 0;
  for (std::size_t i = 1; i + 1 < above.size(); ++i)
    for (const Vec2& p : {above[0], above[i], above[i + 1]}) {
      corners[n++] = p.x;
      corners[n++] = p.y;
      // The vertices share the layout of the screen's quads; their texture coordinates stay 0.
      n += 2;
    }
  const Colour sky = cam.sky, horizon = cam.horizon_colour();
  // A light's forward is the way its light travels, so the sun is seen the opposite way. Without a
  // light the direction is straight up and the colour black, so the sun adds nothing of its own.
  const Vec3 sun = light ? -glm::normalize(light->object()->forward()) : Vec3(0, 1, 0);
  const Vec3 sun_colour = light ? Vec3(light->colour) * std::max(light->intensity, 0.0f) : Vec3(0);
  // With the depth test off GL writes no depth either, so the cleared depth stays and every mesh
  // in range covers the sky.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glUseProgram(sky_program_);
  glUniformMatrix4fv(loc(sky_program_, "u_inverse_view_rotation"), 1, GL_FALSE, glm::value_ptr(rays));
  glUniform3f(loc(sky_program_, "u_sky"), sky.r, sky.g, sky.b);
  glUniform3f(loc(sky_program_, "u_horizon"), horizon.r, horizon.g, horizon.b);
  glUniform3fv(loc(sky_program_, "u_sun_direction"), 1, glm::value_ptr(sun));
  glUniform3fv(loc(sky_program_, "u_sun_colour"), 1, glm::value_ptr(sun_colour));
  glBindVertexArray(screen_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, screen_vbo_);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * sizeof(float)), corners);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(n / 4));
  glEnable(GL_CULL_FACE);
}

// Draws the scene as the main camera sees it. Without a camera the target is just cleared to
// black, and the screen's items still go over that. The order is gather, shadow map, clear, sky,
// opaque, see-through, particles, each relying on state or depth the earlier ones leave.
void Renderer::draw_world(int w, int h) {
  Camera* cam = Camera::main();
  glClearDepth(1);
  if (!cam) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return;
  }

  // The first active light and fog in the order their objects were made.
  auto first_active = [](const auto& list) {
    // The type is taken from front() without calling it, so an empty list is allowed and gives
    // null. The lowest id wins, whatever order the live list is in.
    std::remove_cvref_t<decltype(list.front())> best = nullptr;
    for (auto* c : list) {
      const SceneObject* o = c->object();
      if (o && o->active() && !o->destroy_pending() && (!best || o->id() < best->object()->id())) best = c;
    }
    return best;
  };
  const Light* light = first_active(live<Light>());
  const Fog* fog = first_active(live<Fog>());
  // A scene without a light is still lit, by a fixed slanting direction and grey colours, so that
  // its shapes can be made out.
  Vec3 light_dir = light ? glm::normalize(light->object()->forward()) : glm::normalize(Vec3(-0.3f, -1, -0.4f));
  Vec3 light_colour = light ? Vec3(light->colour) * light->intensity : Vec3(0.75f);
  Vec3 ambient = light ? Vec3(light->ambient) : Vec3(0.45f);
  Vec3 ground = light ? Vec3(light->ground_colour()) : ambient * Light::kGroundShare;

  const Mat4 view = cam->view();
  const Mat4 projection = cam->projection(static_cast<float>(w) / static_cast<float>(h));
  const Mat4 vp = projection * view;
  const Vec3 cam_pos = cam->object()->shown_position();
  // An opaque part wholly beyond this distance comes out in the fog's colour alone, like the ground
  // behind it; a see-through one would still tint what it covers.
  const float fogged_out = fog ? std::max(fog->end, fog->start + 0.001f) : std::numeric_limits<float>::infinity();

  // The sun casts only when it shines; its box's six sides cull the casters as the camera's cull
  // what it sees.
  const bool sun_casts = light && light->shadows && light->shadow_strength > 0 && light->shadow_distance > 0 &&
                         glm::length(light_colour) > 0;
  ShadowBox box;
  std::array<glm::vec4, 6> sun_planes{};
  if (sun_casts) {
    box = shadow_box(light_dir, cam_pos, cam->object()->shown_forward(), light->shadow_distance, kShadowMapSize);
    sun_planes = view_planes(box.view_projection);
  }
  gather(cam_pos, view_planes(vp), sun_casts ? &sun_planes : nullptr, fogged_out);
  // Known only after gather: with no caster in range the shadow pass is left out and the parts are
  // drawn by the programs without shadow lookups.
  const bool shadowed = sun_casts && !casters_.empty();
  last_shadowed_ = shadowed;
  glFrontFace(GL_CW);  // the camera's view, and the sun's, are mirrored (camera.hpp, light.hpp)
  if (shadowed) draw_shadow_map(box.view_projection);
  // The shadow pass changes the viewport, and the clear below needs depth writes on.
  glViewport(0, 0, w, h);
  glDepthMask(GL_TRUE);
  const Colour horizon = cam->horizon_colour();
  glClearColor(horizon.r, horizon.g, horizon.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  draw_sky(view, projection, *cam, light);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // The shadow map's clip space to its texture's: 0..1 on every axis.
  const Mat4 to_texture = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
  // The scale is the factor on the right and applies first: -1 becomes -0.5 and is moved to 0, and
  // 1 becomes 0.5 and is moved to 1.
  const Mat4 shadow_matrix = to_texture * box.view_projection;
  // Uniforms belong to a program, so the frame's values are given to all four variants, as any of
  // them may be picked below.
  for (const MeshProgram* p : {&programs_[0][0], &programs_[0][1], &programs_[1][0], &programs_[1][1]}) {
    glUseProgram(p->id);
    glUniformMatrix4fv(loc(p->id, "u_view_projection"), 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(loc(p->id, "u_light_direction"), 1, glm::value_ptr(light_dir));
    glUniform3fv(loc(p->id, "u_light_colour"), 1, glm::value_ptr(light_colour));
    glUniform3fv(loc(p->id, "u_ambient"), 1, glm::value_ptr(ambient));
    glUniform3fv(loc(p->id, "u_ground_ambient"), 1, glm::value_ptr(ground));
    glUniform3fv(loc(p->id, "u_camera"), 1, glm::value_ptr(cam_pos));
    glUniformMatrix4fv(loc(p->id, "u_shadow_matrix"), 1, GL_FALSE, glm::value_ptr(shadow_matrix));
    glUniform1f(loc(p->id, "u_shadow_strength"), shadowed ? std::min(light->shadow_strength, 1.0f) : 0.0f);
    glUniform1f(loc(p->id, "u_shadow_offset"), box.texel * 1.5f);
    glUniform1f(loc(p->id, "u_fog_on"), fog ? 1.0f : 0.0f);
    if (fog) {
      glUniform3f(loc(p->id, "u_fog_colour"), fog->colour.r, fog->colour.g, fog->colour.b);
      glUniform2f(loc(p->id, "u_fog_range"), fog->start, fog->end);
    }
  }
  // The shadow map stays on unit 1 for all the batches. Unit 0 must be the active one afterwards,
  // because draw_batch binds the materials' textures to whichever unit is active.
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glActiveTexture(GL_TEXTURE0);

  const MeshProgram* program = nullptr;
  auto draw_batch = [&](const Batch& b, bool blend) {
    // A part outside the sun's box takes the program without shadows even when others are
    // shadowed, which is what its in_sun_box flag was kept for.
    const MeshProgram* want = &programs_[shadowed && b.shadowed][b.texture ? 1 : 0];
    if (want != program) {
      program = want;
      glUseProgram(program->id);
    }
    bind_copies(*b.mesh, b.first);
    // A plain colour drawn opaque has alpha 1, so blending would change nothing but its cost.
    if (blend || b.texture)
      glEnable(GL_BLEND);
    else
      glDisable(GL_BLEND);
    if (b.material->two_sided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    // Set for each batch, since batches of different materials share a program and it would
    // otherwise keep the last one's values.
    glUniform4fv(program->colour, 1, glm::value_ptr(b.material->colour));
    glUniform3fv(program->emissive, 1, glm::value_ptr(b.material->emissive));
    glUniform1f(program->two_sided, b.material->two_sided ? 1.0f : 0.0f);
    if (b.texture) {
      glUniform2fv(program->tiling, 1, glm::value_ptr(b.material->texture_tiling));
      glUniform2fv(program->offset, 1, glm::value_ptr(b.material->texture_offset));
      glBindTexture(GL_TEXTURE_2D, b.texture);
    }
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.sub->count), GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::uintptr_t>(b.sub->first) * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(b.count));
    ++counts_.draws;
    counts_.triangles += b.sub->count / 3 * b.count;
    counts_.instances += b.count;
  };
  for (const Batch& b : opaque_) draw_batch(b, false);
  // The see-through ones without writing depth, so a faded object never cuts a hole through what
  // stands behind it.
  glDepthMask(GL_FALSE);
  for (const Batch& b : clear_) draw_batch(b, true);
  glEnable(GL_CULL_FACE);
  // Comes after the see-through meshes, which wrote no depth, so sprites are hidden by opaque
  // parts alone.
  draw_particles(vp, view, cam_pos, fog);
  glDepthMask(GL_TRUE);
  glEnable(GL_BLEND);
}

// Collects the sprites of all live emitters, sorts them, builds their corners on the CPU in that
// same order and draws them in runs. The vertices must keep the order of the sprites, since each
// run finds its own by counting six per sprite.
void Renderer::draw_particles(const Mat4& vp, const Mat4& view, const Vec3& cam_pos, const Fog* fog) {
  // Every sprite of the frame; the blended ones far to near, so nearer smoke covers farther
  // smoke, then the added ones, whose order does not matter.
  struct Sprite {
    Vec3 at;
    float half, angle;
    Colour colour;
    unsigned texture;
    bool additive;
    float distance;
  };
  std::vector<Sprite> sprites;
  for (const ParticleEmitter* e : live<ParticleEmitter>()) {
    const SceneObject* o = e->object();
    if (!o || !o->active() || o->destroy_pending() || e->particles().empty()) continue;
    // An emitter without a texture path gets the white texel and draws plain squares; one whose
    // picture cannot be had draws nothing.
    const unsigned tex = texture(e->texture.path, false);
    if (!tex) continue;
    for (const ParticleEmitter::Particle& p : e->particles()) {
      const Colour c = e->colour_of(p);
      const float size = e->size_of(p);
      if (c.a <= 0 || size <= 0) continue;
      const Vec3 at = e->position_of(p);
      sprites.push_back({at, size * 0.5f, p.angle + p.spin * p.age, c, tex, e->additive, glm::distance(at, cam_pos)});
    }
  }
  if (sprites.empty()) return;
  // Blended sprites are not grouped by texture, because their order in depth shows. For the added
  // ones the texture is the sorting key, which makes the runs below longer.
  std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite& a, const Sprite& b) {
    if (a.additive != b.additive) return !a.additive;
    if (!a.additive) return a.distance > b.distance;
    return a.texture < b.texture;
  });
  // The camera's right and up in the world: a sprite's corners lie in the view's plane.
  const Vec3 right(view[0][0], view[1][0], view[2][0]), up(view[0][1], view[1][1], view[2][1]);
  particle_vertices_.clear();
  for (const Sprite& s : sprites) {
    // a and b are the camera's right and up turned by the sprite's angle and scaled to half its
    // size. At angle 0 they are right and up; at 90 degrees a is up and b is minus right.
    const float c = std::cos(s.angle) * s.half, n = std::sin(s.angle) * s.half;
    const Vec3 a = right * c + up * n, b = up * c - right * n;
    const ParticleVertex v[4] = {{s.at - a - b, {0, 0}, s.colour},
                                 {s.at + a - b, {1, 0}, s.colour},
                                 {s.at + a + b, {1, 1}, s.colour},
                                 {s.at - a + b, {0, 1}, s.colour}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    for (int i : {0, 1, 2, 0, 2, 3}) particle_vertices_.push_back(v[i]);
  }
  glUseProgram(particle_program_);
  glUniformMatrix4fv(loc(particle_program_, "u_view_projection"), 1, GL_FALSE, glm::value_ptr(vp));
  glUniform3fv(loc(particle_program_, "u_camera"), 1, glm::value_ptr(cam_pos));
  glUniform1f(loc(particle_program_, "u_fog_on"), fog ? 1.0f : 0.0f);
  if (fog) {
    glUniform3f(loc(particle_program_, "u_fog_colour"), fog->colour.r, fog->colour.g, fog->colour.b);
    glUniform2f(loc(particle_program_, "u_fog_range"), fog->start, fog->end);
  }
  glUniform1i(loc(particle_program_, "u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(particle_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, particle_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particle_vertices_.size() * sizeof(ParticleVertex)),
               particle_vertices_.data(), GL_STREAM_DRAW);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Runs of sprites that share a texture and a way of blending go in one draw.
  std::size_t first = 0;
  // Three sprites with textures 5, 5 and 7 and the same blending give two draws, of 12 and of 6
  // vertices. Looking only at neighbours keeps the sorted order intact.
  while (first < sprites.size()) {
    std::size_t end = first + 1;
    while (end < sprites.size() && sprites[end].texture == sprites[first].texture &&
           sprites[end].additive == sprites[first].additive)
      ++end;
    const bool add = sprites[first].additive;
    // An added sprite keeps all of what is behind it and brightens it; a blended one covers it by
    // its alpha. The alpha channel has factors of its own, so it does not depend on the kind of
    // sprite.
    glBlendFuncSeparate(GL_SRC_ALPHA, add ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(loc(particle_program_, "u_additive"), add ? 1.0f : 0.0f);
    glBindTexture(GL_TEXTURE_2D, sprites[first].texture);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first * 6), static_cast<GLsizei>((end - first) * 6));
    first = end;
  }
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_CULL_FACE);
}

// Hands over each copy of each part that the last gather chose for the view, opaque ones first,
// with its matrix. Casters are left out. It reads the lists of that gather, so it is to be called
// after a draw and before the meshes it used are changed or removed.
void Renderer::visit_last_parts(
    const std::function<void(const MeshData&, const MeshData::Submesh&, const Mat4&)>& fn) const {
  for (const auto* list : {&opaque_, &clear_})
    for (const Batch& b : *list)
      for (std::size_t i = 0; i < b.count; ++i) fn(*b.mesh->source, *b.sub, instances_[b.first + i]);
}

// Draws one rectangle with p0 at uv0 and p1 at uv1. The caller must have bound the program,
// screen_vao_ and screen_vbo_ already. Each call overwrites the start of the same buffer, which is
// allowed because GL carries out its commands in order. `coverage` tells the shader that the
// texture holds a glyph's coverage and not colours.
void Renderer::screen_quad(unsigned program, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, const Colour& c, unsigned tex,
                           bool coverage) {
  const float v[24] = {p0.x, p0.y, uv0.x, uv0.y, p1.x, p0.y, uv1.x, uv0.y, p1.x, p1.y, uv1.x, uv1.y,
                       p0.x, p0.y, uv0.x, uv0.y, p1.x, p1.y, uv1.x, uv1.y, p0.x, p1.y, uv0.x, uv1.y};
  glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof v, v);
  glUniform4fv(loc(program, "u_colour"), 1, glm::value_ptr(c));
  glUniform1f(loc(program, "u_coverage"), coverage ? 1.0f : 0.0f);
  glBindTexture(GL_TEXTURE_2D, tex);
  glDrawArrays(GL_TRIANGLES, 0, 6);
}

// Draws the quads and texts in the list's order, so later items cover earlier ones. Texts that
// stand in the world are passed over here, as draw_world_texts has already drawn them.
void Renderer::draw_screen(const ScreenDrawList& list, int w, int h) {
  if (list.empty()) return;
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(screen_program_);
  // Positions are in pixels with y upwards: (0, 0) is the lower left corner and (w, h) the upper
  // right one.
  const Mat4 pixels = glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f);
  glUniformMatrix4fv(loc(screen_program_, "u_mvp"), 1, GL_FALSE, glm::value_ptr(pixels));
  glUniform1i(loc(screen_program_, "u_texture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(screen_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, screen_vbo_);
  for (const DrawItem& item : list) {
    if (const auto* q = std::get_if<DrawQuad>(&item)) {
      if (!shows_on_screen(*q, w, h)) continue;
      // Clamped at the edges: a screen element's border must not pick up its opposite side. A
      // texture that cannot be had is no element at all, not a white box.
      const unsigned tex = texture(q->texture, false);
      if (tex)
        screen_quad(screen_program_, q->position, q->position + q->size, q->uv_min, q->uv_max, q->colour, tex, false);
    } else if (const auto* t = std::get_if<DrawText>(&item)) {
      if (t->colour.a <= 0) continue;
      auto atlas = font_atlas(t->font, t->size_px);
      if (!atlas) continue;
      const unsigned tex = atlas_texture(atlas->id, atlas->width, atlas->height, atlas->coverage.data());
      // The layout places the glyphs relative to the text's start, so the origin is added to both
      // corners. Each glyph is a draw of its own.
      for (const GlyphQuad& g : atlas->layout(t->text).glyphs)
        screen_quad(screen_program_, t->origin + g.min, t->origin + g.max, g.uv_min, g.uv_max, t->colour, tex, true);
    }
  }
}

// Needs the depth the meshes have left, and so runs between draw_world and draw_screen. The matrix
// is built from the same camera and aspect as in draw_world, so that the depths agree.
void Renderer::draw_world_texts(const ScreenDrawList& list, int w, int h) {
  Camera* cam = Camera::main();
  if (!cam) return;
  const Mat4 vp = cam->projection(static_cast<float>(w) / static_cast<float>(h)) * cam->view();
  // The state is set when the first text that can be drawn turns up, so a frame without any
  // changes nothing.
  bool started = false;
  for (const DrawItem& item : list) {
    const auto* t = std::get_if<WorldText>(&item);
    if (!t || t->colour.a <= 0) continue;
    auto atlas = font_atlas(t->font, t->size_px);
    if (!atlas) continue;
    if (!started) {
      // In the scene's depth, seen from either side, blended over what is behind.
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      glUseProgram(screen_program_);
      glUniform1i(loc(screen_program_, "u_texture"), 0);
      glActiveTexture(GL_TEXTURE0);
      glBindVertexArray(screen_vao_);
      glBindBuffer(GL_ARRAY_BUFFER, screen_vbo_);
      started = true;
    }
    // Each text has a model matrix of its own. Its glyphs keep the layout's coordinates, and the
    // matrix alone gives them their place and size in the world.
    const Mat4 mvp = vp * t->model;
    glUniformMatrix4fv(loc(screen_program_, "u_mvp"), 1, GL_FALSE, glm::value_ptr(mvp));
    const unsigned tex = atlas_texture(atlas->id, atlas->width, atlas->height, atlas->coverage.data());
    for (const GlyphQuad& g : atlas->layout(t->text).glyphs)
      screen_quad(screen_program_, g.min, g.max, g.uv_min, g.uv_max, t->colour, tex, true);
  }
  // Without this the next clear of a frame that has no camera would leave the old depth, since
  // that path does not turn depth writes on itself.
  if (started) glDepthMask(GL_TRUE);
}

// Reads the frame last drawn, at the size of the target. GL hands the rows over from the bottom
// up. The size is widened before the multiplication, so a large picture does not overflow an int.
Image Renderer::read_pixels() const {
  Image img;
  img.width = target_w_;
  img.height = target_h_;
  img.rgba.resize(static_cast<std::size_t>(img.width) * img.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, img.width, img.height, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  // The picture is opaque whatever the blending left in the alpha channel.
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

Image Renderer::read_window_pixels(int w, int h) const {
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<std::size_t>(w) * h * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The back buffer has to be read before the window is presented, since its contents are
  // undefined after the swap. RenderModule::screenshot therefore blits and reads without
  // presenting.
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  for (std::size_t i = 3; i < img.rgba.size(); i += 4) img.rgba[i] = 255;
  return img;
}

// Copies the frame to the window and stretches it smoothly when the two sizes differ. It leaves
// the window's framebuffer bound; draw() binds its own target again.
void Renderer::blit_to_window(int w, int h) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, w, h);
  glBlitFramebuffer(0, 0, target_w_, target_h_, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
