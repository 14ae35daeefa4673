// An engine subsystem that the frame drives at fixed points (physics, screen, audio, render).
// Modules are owned by the Runtime; see runtime.hpp for where each hook falls in the frame.
#pragma once
#include <vector>

namespace engine {
class SceneObject;
}

namespace engine {

class Module {
 public:
  virtual ~Module() = default;
  virtual void begin_frame() {}               // 1: poll input, compute touch phases
  virtual void physics_step(float /*dt*/) {}  // 3: step the world, deliver contacts and triggers
  virtual void after_physics() {}             // 3: once, after the frame's steps (none or many)
  virtual void after_timers() {}              // 5: after delayed calls and routines (tweens)
  virtual void gui_begin() {}                 // 6: before the behaviours' GUI calls
  virtual void gui_end() {}                   // 6: after them
  virtual void scene_unloading() {}           // 7: before the old scene's objects go
  // 7 (and whenever objects are freed): these objects are about to go, still whole; a scene's
  // own objects go after scene_unloading.
  virtual void objects_leaving(const std::vector<SceneObject*>& /*doomed*/) {}
  // 7: the old scene is gone and the new one's objects are built, before their creation calls.
  virtual void scene_starting() {}
  virtual void scene_loaded() {}  // 7: after the new scene's objects came to life
  virtual void end_frame() {}     // 8: render, play audio
};

}  // namespace engine
