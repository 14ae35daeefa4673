// The OpenGL 3.3 core entry points. The system's libGL (glvnd) exports every core function and
// dispatches to whichever context is current, an SDL window's or an EGL offscreen one, so no
// loader is needed. Only engine/render/ includes this.
#pragma once
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
