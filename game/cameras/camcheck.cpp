/*
 * Entering a tagged volume sets a static flag or starts a routine that borrows
 * `camfollow::camview` for a few seconds and then hands it back.
 */
#include "game/cameras/camcheck.hpp"

#include "engine/core/random.hpp"
#include "engine/core/routine.hpp"
#include "game/cameras/camfollow.hpp"

void Camcheck::first_frame() {
  issubway = false;
  isnearfinish = false;
}

void Camcheck::trigger_enter(engine::SceneObject& other) {
  if (other.tag == "Camtrigger") {
    camvalue = camfollow::camview;
    start_routine(showcase(engine::random().range(4, 6)));
  }
  if (other.tag == "Subwayenter") issubway = true;
  if (other.tag == "Subwayexit") issubway = false;
  if (other.tag == "Nearfinish") isnearfinish = true;
}

engine::Routine Camcheck::showcase(int view) {
  camfollow::camview = view;
  co_await engine::wait_seconds(static_cast<float>(view));
  // The orbit view adds to this shared angle, so it is cleared before the old view returns.
  camfollow::angle = 0;
  camfollow::camview = camvalue;
}
