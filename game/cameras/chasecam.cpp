#include "game/cameras/chasecam.hpp"

#include <cmath>

void Chasecam::describe(engine::ClassBuilder<Chasecam>& c) {
  c.field("Target", &Chasecam::Target)
      .field("Distance", &Chasecam::Distance)
      .field("Height", &Chasecam::Height)
      .field("Lookahead", &Chasecam::Lookahead)
      .field("Stiffness", &Chasecam::Stiffness);
}

// The train is made after the camera's scene starts: it is kept from the frame it is there.
void Chasecam::first_frame() { target_ = engine::KeptRef::tagged(Target); }

void Chasecam::frame() {
  engine::SceneObject* t = target_.get();
  if (!t) return;
  // The train as the player sees it (blended between physics steps), so the view moves as
  // smoothly as the train does.
  const engine::Vec3 seen = t->shown_position();
  engine::Vec3 ahead = t->shown_forward();
  ahead.y = 0;
  ahead = glm::length(ahead) > 1e-4f ? glm::normalize(ahead) : engine::Vec3(0, 0, 1);
  const engine::Vec3 want = seen - ahead * Distance + engine::Vec3(0, Height, 0);
  // Eased by frame time; the first frame jumps straight there.
  const float k = placed_ ? 1 - std::exp(-Stiffness * engine::frame_time()) : 1;
  object()->set_position(glm::mix(object()->position(), want, k));
  object()->look_at(seen + ahead * Lookahead);
  placed_ = true;
}
