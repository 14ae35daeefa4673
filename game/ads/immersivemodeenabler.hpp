// Full-screen (immersive) mode on a phone: the navigation bar is hidden when the object is
// created and again whenever the game gets the focus back while not paused, through a small
// library on the device side reached by the engine's device bridge; every call into it runs on
// the device's interface thread. On the desktop there is no activity, so nothing is called (F11
// switches full screen there). Survives scene loads; stores nothing.
#pragma once
#include <mutex>

#include "engine/core/engine.hpp"
#include "engine/platform/device_bridge.hpp"

class ImmersiveModeEnabler : public engine::Behaviour {
 public:
  // The device library's entry class.
  static constexpr const char* kEntryClass = "com.stopline.immersive.ImmersiveMode";

  engine::DeviceObject playerActivity, javaObj, javaClass;
  bool paused = false;

  void created() override;
  void app_paused(bool is_paused) override { paused = is_paused; }
  void app_focus(bool focused) override;

 private:
  void HideNavigationBar();
  std::mutex lock_;
};
