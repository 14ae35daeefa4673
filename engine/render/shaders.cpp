#include "engine/render/shaders.hpp"

#include <stdexcept>
#include <string>

#include "engine/render/gl.hpp"

namespace engine {

// Every mesh is drawn instanced: each copy's model matrix comes as attributes 4-7, one per copy.
// Its normals turn by the matrix's cofactors, which are its inverse transpose times the
// determinant: right for any scale once normalised, with the determinant's sign kept so a mirrored
// object's normals still point out.
//
// The light is worked out per vertex, and the fragments only blend it: on the software renderer
// the fragment program is most of a frame, and with one sun, a hemisphere of ambient light and no
// highlights the light between vertices hardly differs from the light worked out per pixel (the
// low-poly models' faces have one normal at all their corners, so theirs is the same). The
// ambient light is a hemisphere, the sky's colour from above and the ground's from below. A
// two-sided face seen from behind turns its normal to the camera (one-sided ones are culled, so
// never come here from behind); the side is told per vertex, which for a flat face is the side
// the whole face shows. The fog is the fragments' own: it follows the distance, which is no
// straight line across a large face (a ground plane's corners may lie in the haze while its
// middle is near), so the vertices pass on only the way to the camera.
//
// With SHADOWED the sun's share of the light goes to the fragments apart, to be dimmed there by
// the shadow map, which is looked up a little off the surface, on the side that faces the sun, so
// a face does not shadow itself.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_colour;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_view_projection;
uniform vec4 u_colour;
uniform float u_two_sided;
uniform vec3 u_light_direction;
uniform vec3 u_light_colour;
uniform vec3 u_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_camera;
out vec4 v_lit;
out vec3 v_to_camera;
#ifdef TEXTURED
uniform vec2 u_tiling;
uniform vec2 u_offset;
out vec2 v_uv;
#endif
#ifdef SHADOWED
uniform mat4 u_shadow_matrix;
uniform float u_shadow_offset;
out vec3 v_sun;
out vec3 v_shadow;
#endif
void main() {
  mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
  vec4 world = model * vec4(a_position, 1.0);
  mat3 m = mat3(model);
  vec3 c0 = cross(m[1], m[2]);
  vec3 n = mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) * a_normal;
  n *= (dot(m[0], c0) < 0.0 ? -1.0 : 1.0) * inversesqrt(max(dot(n, n), 1e-20));
  vec3 to_camera = u_camera - world.xyz;
  n *= u_two_sided > 0.5 && dot(n, to_camera) < 0.0 ? -1.0 : 1.0;
  float sun = max(dot(n, -u_light_direction), 0.0);
  vec3 ambient = mix(u_ground_ambient, u_ambient, n.y * 0.5 + 0.5);
  vec4 c = u_colour * a_colour;
#ifdef SHADOWED
  v_lit = vec4(c.rgb * ambient, c.a);
  v_sun = c.rgb * u_light_colour * sun;
  vec3 towards_sun = dot(n, u_light_direction) > 0.0 ? -n : n;
  v_shadow = (u_shadow_matrix * vec4(world.xyz + towards_sun * u_shadow_offset, 1.0)).xyz;
#else
  v_lit = vec4(c.rgb * (ambient + u_light_colour * sun), c.a);
#endif
  v_to_camera = to_camera;
#ifdef TEXTURED
  v_uv = a_uv * u_tiling + u_offset;
#endif
  gl_Position = u_view_projection * world;
}
)";

// Compiled four ways: with TEXTURED for materials with a texture, and with SHADOWED while the sun
// casts shadows, so that plain colours skip the texture fetch and a frame without shadows skips
// the shadow map's (a software renderer runs both sides of a branch, so a switch in a uniform
// would save nothing). The sun is dimmed by the shadow map (one hardware-compared bilinear lookup:
// 2 x 2 texels for the price of one), fading out towards the edges of the box it covers. Emitted
// light goes on after the lighting and thins in the fog more slowly than lit colours, gone only
// where they are.
const char* const kMeshFragment = R"(
in vec4 v_lit;
in vec3 v_to_camera;
uniform vec3 u_emissive;
uniform vec3 u_fog_colour;
uniform vec2 u_fog_range;
uniform float u_fog_on;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_texture;
#endif
#ifdef SHADOWED
in vec3 v_sun;
in vec3 v_shadow;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_strength;
#endif
out vec4 frag;
void main() {
  vec4 lit = v_lit;
#ifdef SHADOWED
  float shade = textureLod(u_shadow_map, v_shadow, 0.0);
  vec2 edge = abs(v_shadow.xy * 2.0 - 1.0);
  float inside = clamp((1.0 - max(edge.x, edge.y)) * 8.0, 0.0, 1.0);
  lit.rgb += v_sun * (1.0 - u_shadow_strength * inside * (1.0 - shade));
#endif
#ifdef TEXTURED
  lit *= texture(u_texture, v_uv);
#endif
  float fog = u_fog_on * clamp((length(v_to_camera) - u_fog_range.x) / max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
  frag = vec4(mix(lit.rgb, u_fog_colour, fog) + u_emissive * (1.0 - fog * fog), lit.a);
}
)";

// The sun's shadow map: the depth of the casters as the light sees them, nothing else.
const char* const kShadowVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
uniform mat4 u_light_view_projection;
void main() {
  gl_Position = u_light_view_projection * (mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0));
}
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// The sky behind the world, above the horizon: a few big triangles whose corners carry their view
// rays (a ray's direction is linear across the screen, so interpolating it is exact); each pixel
// takes its colour from its ray's height above the horizon, the horizon's colour there and the
// zenith's straight up, with a soft glow around the sun.
const char* const kSkyVertex = R"(#version 330 core
layout(location = 0) in vec2 a_position;
uniform mat4 u_inverse_view_rotation;
out vec3 v_ray;
void main() {
  vec4 far = u_inverse_view_rotation * vec4(a_position, 1.0, 1.0);
  v_ray = far.xyz / far.w;
  gl_Position = vec4(a_position, 0.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
in vec3 v_ray;
uniform vec3 u_sky;
uniform vec3 u_horizon;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_colour;
out vec4 frag;
void main() {
  vec3 d = normalize(v_ray);
  float below = 1.0 - max(d.y, 0.0);
  vec3 c = mix(u_sky, u_horizon, below * below * below);
  float s = max(dot(d, u_sun_direction), 0.0);
  s *= s;
  s *= s;
  s *= s;
  s *= s;
  frag = vec4(c + u_sun_colour * (s * s * 0.6 + s * 0.15), 1.0);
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
