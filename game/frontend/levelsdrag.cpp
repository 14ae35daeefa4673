#include "game/frontend/levelsdrag.hpp"

#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
// The finger must be this far right of where it came down (in hundredths of a pixel, as the
// offset is divided by 10000 before the test) before the strip moves.
constexpr float kDeadOffset = 0.001f;
// The reference frame length: the creep was measured per frame at 60 frames a second and is
// applied per second of game time so that it is the same at any frame rate.
constexpr float kReferenceFrame = 1.0f / 60.0f;
}  // namespace

void Levelsdrag::describe(engine::ClassBuilder<Levelsdrag>& c) { c.field("Parent", &Levelsdrag::Parent); }

bool Levelsdrag::press_on_strip(engine::Vec2 at) const {
  if (const auto* own = object()->get<engine::ScreenTexture>(); own && own->hit_test(at)) return true;
  for (const engine::SceneObject* child : object()->children())
    if (const auto* t = child->get<engine::ScreenTexture>(); t && t->hit_test(at)) return true;
  return false;
}

void Levelsdrag::frame() {
  const engine::Input* input = engine::Input::current();
  if (!input) return;
  if (!ishold) {
    if (auto at = press_began_now(); at && press_on_strip(*at)) {
      ishold = true;
      pos1 = pos2 = *at;
    }
    return;
  }
  const engine::Touch* finger = nullptr;
  for (const engine::Touch& t : input->touches())
    if (t.phase != engine::TouchPhase::Ended && t.phase != engine::TouchPhase::Cancelled) {
      finger = &t;
      break;
    }
  if (!input->pointer_held() && !finger) {
    ishold = false;
    pos1 = pos2 = engine::Vec2(0.0f);
    return;
  }
  pos2 = input->pointer_held() ? input->pointer_position() : finger->position;
  const float d = (pos2.x - pos1.x) / 10000;
  if (d <= kDeadOffset || !Parent) return;
  const float step = d / 10000 * engine::frame_time() / kReferenceFrame;
  engine::move_to(Parent.get(), engine::Axis::X, Parent->position().x + step, 0, 0, engine::Ease::ExpoOut);
}
