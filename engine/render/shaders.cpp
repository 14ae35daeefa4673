#include "engine/render/shaders.hpp"

#include <stdexcept>
#include <string>

#include "engine/render/gl.hpp"

namespace engine {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
uniform mat4 u_model;
uniform mat4 u_view_projection;
uniform mat3 u_normal_matrix;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = u_view_projection * world;
}
)";

// Compiled twice: with TEXTURED for materials with a texture, and without, so that plain colours
// skip the texture fetch (which dominates shading on a software renderer).
const char* const kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_colour;
uniform vec4 u_colour;
uniform sampler2D u_texture;
uniform vec2 u_tiling;
uniform vec2 u_offset;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_ambient;
uniform vec3 u_camera;
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;
uniform float u_fog_on;
out vec4 frag;
void main() {
#ifdef TEXTURED
  vec4 base = texture(u_texture, v_uv * u_tiling + u_offset) * u_colour * v_colour;
#else
  vec4 base = u_colour * v_colour;
#endif
  vec3 n = normalize(v_normal);
  float diffuse = max(dot(n, -u_light_direction), 0.0);
  vec3 rgb = base.rgb * (u_ambient + u_light_colour * diffuse);
  float d = length(v_world - u_camera);
  float f = u_fog_on * clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
  frag = vec4(mix(rgb, u_fog_colour, f), base.a);
}
)";

// Quads of the screen layer (through a projection of pixels) and the glyphs of 3D texts (through
// the camera): the same quads, placed by one matrix.
const char* const kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
uniform mat4 u_mvp;
out vec2 v_uv;
void main() {
  v_uv = a_uv;
  gl_Position = u_mvp * vec4(a_position, 0.0, 1.0);
}
)";

const char* const kScreenFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_texture;
uniform vec4 u_colour;
uniform float u_coverage;
out vec4 frag;
void main() {
  vec4 t = texture(u_texture, v_uv);
  if (u_coverage > 0.5) t = vec4(1.0, 1.0, 1.0, t.r);
  frag = t * u_colour;
}
)";

// Camera-facing particle sprites, built on the CPU in world space: a texture tinted by each
// particle's colour, in the scene's fog. Fire adds its light (blend one), so the fog dims it
// instead of tinting it; smoke is blended over what is behind.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_colour;
uniform mat4 u_view_projection;
out vec3 v_world;
out vec2 v_uv;
out vec4 v_colour;
void main() {
  v_world = a_position;
  v_uv = a_uv;
  v_colour = a_colour;
  gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

const char* const kParticleFragment = R"(#version 330 core
in vec3 v_world;
in vec2 v_uv;
in vec4 v_colour;
uniform sampler2D u_texture;
uniform vec3 u_camera;
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;
uniform float u_fog_on;
uniform float u_additive;
out vec4 frag;
void main() {
  vec4 c = texture(u_texture, v_uv) * v_colour;
  float d = length(v_world - u_camera);
  float f = u_fog_on * clamp((d - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
  if (u_additive > 0.5)
    frag = vec4(c.rgb * (1.0 - f), c.a);
  else
    frag = vec4(mix(c.rgb, u_fog_colour, f), c.a);
}
)";

namespace {
// Throws `what` with the driver's log unless `ok`.
void require(GLint ok, GLuint id, void (*read_log)(GLuint, GLsizei, GLsizei*, GLchar*), const char* what) {
  if (ok) return;
  char log[2048];
  read_log(id, sizeof log, nullptr, log);
  throw std::runtime_error(std::string(what) + log);
}

unsigned compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  require(ok, s, glGetShaderInfoLog, "shader does not compile: ");
  return s;
}

}  // namespace

unsigned link_program(const char* vs, const char* fs) {
  GLuint p = glCreateProgram();
  GLuint a = compile(GL_VERTEX_SHADER, vs), b = compile(GL_FRAGMENT_SHADER, fs);
  glAttachShader(p, a);
  glAttachShader(p, b);
  glLinkProgram(p);
  glDeleteShader(a);
  glDeleteShader(b);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  require(ok, p, glGetProgramInfoLog, "shaders do not link: ");
  return p;
}

}  // namespace engine
