// The bridge to the device's own runtime (a phone's app activity and the small libraries beside
// it): the running activity, a library's single object, calls on it and tasks posted to the
// device's interface thread. Objects are handles that the bridge hands out and takes back. The
// desktop has no activity, so its bridge gives none and calls nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

struct DeviceObject {
  std::uint64_t handle = 0;
  explicit operator bool() const { return handle != 0; }
};

class DeviceBridge {
 public:
  virtual ~DeviceBridge() = default;
  // The game runs inside an editing tool rather than as the game (never, here).
  virtual bool in_editor() const { return false; }
  // The running activity (the player class's static "currentActivity"); none on the desktop.
  virtual DeviceObject current_activity() = 0;
  virtual DeviceObject find_class(const std::string& name) = 0;
  // A static method of `cls` that takes nothing and gives an object.
  virtual DeviceObject call_static_object(DeviceObject cls, const std::string& method) = 0;
  // Calls `method` on `target` (`is_static`: the static method of its class) with one object.
  virtual void call(DeviceObject target, const std::string& method, DeviceObject argument, bool is_static) = 0;
  // Runs `task` later on the activity's interface thread.
  virtual void run_on_ui_thread(DeviceObject activity, std::function<void()> task) = 0;
  virtual void release(DeviceObject object) = 0;
};

class DesktopBridge : public DeviceBridge {
 public:
  DeviceObject current_activity() override { return {}; }
  DeviceObject find_class(const std::string&) override { return {}; }
  DeviceObject call_static_object(DeviceObject, const std::string&) override { return {}; }
  void call(DeviceObject, const std::string&, DeviceObject, bool) override {}
  void run_on_ui_thread(DeviceObject, std::function<void()>) override {}
  void release(DeviceObject) override {}
};

}  // namespace engine
