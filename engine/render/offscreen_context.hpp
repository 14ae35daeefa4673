// An OpenGL 3.3 core context with no window and no display: EGL on Mesa's surfaceless platform
// (a pbuffer on the default display where that platform is missing). Made only when a headless
// run needs a picture; the renderer draws into its own framebuffer object either way.
#pragma once
#include <memory>
#include <string>

namespace engine {

class OffscreenContext {
 public:
  // Null, with the reason in `error`, when no context can be made.
  static std::unique_ptr<OffscreenContext> create(std::string& error);
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;
  void make_current();

 private:
  OffscreenContext() = default;
  void* display_ = nullptr;
  void* context_ = nullptr;
  void* surface_ = nullptr;
};

}  // namespace engine
