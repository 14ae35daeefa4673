/*
 * Opens EGL without a window, trying the surfaceless platform first and the default display with a
 * small pbuffer second. Each handle goes into the object as soon as it is made, so a failure
 * partway returns null and the destructor releases what exists so far. On success create ends by
 * calling make_current for the calling thread.
 */
#include "engine/render/offscreen_context.hpp"

#include <cstdio>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace engine {
namespace {
// eglGetError reports the thread's latest EGL call and then resets, so this has to run before any
// other EGL call.
std::string egl_error(const char* what) {
  char buf[64];
  std::snprintf(buf, sizeof buf, " (EGL error 0x%x)", static_cast<unsigned>(eglGetError()));
  return std::string(what) + buf;
}
}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string& error) {
  std::unique_ptr<OffscreenContext> c(new OffscreenContext);
  EGLDisplay dpy = EGL_NO_DISPLAY;
  bool surfaceless = false;
  auto get_platform_display =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (get_platform_display) {
    dpy = get_platform_display(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    surfaceless = dpy != EGL_NO_DISPLAY && eglInitialize(dpy, nullptr, nullptr);
  }
  if (!surfaceless) {
    dpy = eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
      error = egl_error("no EGL display for offscreen rendering");
      return nullptr;
    }
  }
  // Set only once the display is initialised: on the earlier returns it is still null, and the
  // destructor then makes no EGL call.
  c->display_ = dpy;
  // EGL starts each thread on OpenGL ES, so desktop OpenGL must be bound before the context is
  // created.
  if (!eglBindAPI(EGL_OPENGL_API)) {
    error = egl_error("EGL has no desktop OpenGL");
    return nullptr;
  }
  EGLConfig config = nullptr;
  EGLint count = 0;
  // The surface type is given even when it is 0, because EGL asks for window support when the
  // attribute is left out.
  const EGLint config_attribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_SURFACE_TYPE,
                                   surfaceless ? 0 : EGL_PBUFFER_BIT, EGL_NONE};
  eglChooseConfig(dpy, config_attribs, &config, 1, &count);
  if (count == 0) config = nullptr;  // surfaceless contexts need no config (EGL_KHR_no_config_context)
  if (!config && !surfaceless) {
    error = egl_error("no EGL configuration for a pbuffer");
    return nullptr;
  }
  const EGLint context_attribs[] = {
      EGL_CONTEXT_MAJOR_VERSION,           3,       EGL_CONTEXT_MINOR_VERSION, 3, EGL_CONTEXT_OPENGL_PROFILE_MASK,
      EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT, EGL_NONE};
  EGLContext ctx = eglCreateContext(dpy, config, EGL_NO_CONTEXT, context_attribs);
  if (ctx == EGL_NO_CONTEXT) {
    error = egl_error("no OpenGL 3.3 core context offscreen");
    return nullptr;
  }
  c->context_ = ctx;
  if (!surfaceless) {
    const EGLint pbuffer_attribs[] = {EGL_WIDTH, 16, EGL_HEIGHT, 16, EGL_NONE};
    c->surface_ = eglCreatePbufferSurface(dpy, config, pbuffer_attribs);
    if (c->surface_ == EGL_NO_SURFACE) {
      error = egl_error("no EGL pbuffer");
      return nullptr;
    }
  }
  c->make_current();
  return c;
}

void OffscreenContext::make_current() {
  EGLSurface s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
  eglMakeCurrent(static_cast<EGLDisplay>(display_), s, s, static_cast<EGLContext>(context_));
}

OffscreenContext::~OffscreenContext() {
  if (!display_) return;
  EGLDisplay dpy = static_cast<EGLDisplay>(display_);
  // EGL puts off destroying a context or surface that is still current, so the thread lets go of
  // it first.
  eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (surface_) eglDestroySurface(dpy, static_cast<EGLSurface>(surface_));
  if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
  // The display stays initialised for the process: terminating it unloads Mesa's driver, and a
  // later screenshot would load it again (and the leak checker could no longer name its frames).
}

}  // namespace engine
