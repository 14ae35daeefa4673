#include "game/cameras/menucam.hpp"

#include "engine/core/random.hpp"
#include "engine/physics/rigid_body.hpp"
#include "game/cameras/approach.hpp"
#include "game/driving/collision_layers.hpp"
#include "game/frontend/menu.hpp"

void Menucam::describe(engine::ClassBuilder<Menucam>& c) {
  c.field("speed", &Menucam::speed).method("changecam", &Menucam::changecam);
}

void Menucam::first_frame() {
  if (!Menu::islevelcomplete) camview = 1;
  call_repeating("changecam", 6, 7);
}

void Menucam::changecam() { camview = engine::random().range(2, 5); }

void Menucam::approach(engine::KeptRef& target, float rate, const engine::SceneObject* look) {
  const engine::SceneObject* to = target.get();
  if (!to) {
    engine::warn_once("scene \"" + engine::scene_name() + "\": Menucam finds no \"" + target.key() + "\"");
    return;
  }
  engine::SceneObject& c = *object();
  c.set_position(glm::mix(c.position(), to->position(), approach_fraction(rate, engine::frame_time())));
  if (look) c.look_at(look->shown_position());
}

void Menucam::frame() {
  const engine::SceneObject* train = Player1.get();
  if (Menu::isupgrade) {
    approach(showroom_view_, 1.5f, train);
  } else if (Menu::inlevel) {
    // The level select page's approach: always the slower of its two speeds, since the routine
    // that would quicken it is started afresh every frame before it is used.
    speed = 0.5f;
    approach(top_view_, speed, train);
  } else if (camview == 1) {
    approach(intro_view_, 0.5f, intro_look_.get());
  } else if (camview >= 2 && camview <= 4) {
    approach(views_[camview - 2], 1.5f, train);
  }
}

void Menumove::first_frame() {
  // The desktop window keeps the screen awake while the game runs, so there is no sleep timeout to
  // set here.
  start_routine(start_next_frame());
  if (auto* body = object()->get<engine::RigidBody>()) body->max_angular_velocity = 50;
  apply_train_collision_layers();
}

engine::Routine Menumove::start_next_frame() {
  isstart = false;
  co_await engine::wait_frame();
  isstart = true;
}

void Menumove::frame() {
  if (!isstart) return;
  if (auto* body = object()->get<engine::RigidBody>()) body->add_relative_torque({5000, 0, 0});
}
