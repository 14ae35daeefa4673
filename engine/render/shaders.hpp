// The renderer's GLSL programs as source text, and the one way they are compiled and linked. Only
// the renderer uses them; a program that fails to build is a programmer's mistake and throws with
// the driver's log.
#pragma once

namespace engine {

// Lit meshes, drawn instanced: both stages' text without the version line, which the renderer
// completes with or without the texture fetch and the shadow map.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The depth of shadow casters as the sun sees them.
extern const char* const kShadowVertex;
extern const char* const kShadowFragment;
// The sky: a gradient by each pixel's height above the horizon, drawn behind the world.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// Screen quads and the glyphs of 3D texts, placed by a matrix.
extern const char* const kQuadVertex;
extern const char* const kScreenFragment;
// Camera-facing particle sprites built on the CPU in world space.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

// Compiles both stages and links them; throws with the driver's log when either fails.
unsigned link_program(const char* vertex, const char* fragment);

}  // namespace engine
