/*
 * Fetches the device library's object once through a class lookup and keeps it with the activity,
 * so that app_focus() can call it again without a new lookup. If there is no activity, the object
 * stays null and both paths do nothing.
 */
#include "game/ads/immersivemodeenabler.hpp"

#include "engine/platform/platform_module.hpp"

void ImmersiveModeEnabler::created() {
  if (!engine::platform().device().in_editor()) HideNavigationBar();
  object()->set_survives_loads();
}

void ImmersiveModeEnabler::HideNavigationBar() {
  std::lock_guard<std::mutex> hold(lock_);
  engine::DeviceBridge& device = engine::platform().device();
  playerActivity = device.current_activity();
  if (playerActivity) {
    javaClass = device.find_class(kEntryClass);
    javaObj = device.call_static_object(javaClass, "instance");
  }
  if (javaObj) {
    const engine::DeviceObject target = javaObj, activity = playerActivity;
    device.run_on_ui_thread(
        activity, [&device, target, activity] { device.call(target, "EnableImmersiveMode", activity, false); });
  }
  // The class handle serves only to reach the instance, so it is released and cleared here, while
  // javaObj is kept for later focus changes.
  if (javaClass) device.release(javaClass);
  javaClass = {};
}

void ImmersiveModeEnabler::app_focus(bool focused) {
  if (!focused || !javaObj || paused) return;
  engine::DeviceBridge& device = engine::platform().device();
  const engine::DeviceObject target = javaObj, activity = playerActivity;
  device.run_on_ui_thread(
      activity, [&device, target, activity] { device.call(target, "ImmersiveModeFromCache", activity, true); });
}
