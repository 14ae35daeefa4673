/*
 * Works out the camera's pose each frame from a view number and the flags the train raises.
 * frame() chooses the view and eases distance, height and angle towards its values, and Cam()
 * makes a position of them; the cab, trackside and platform views place the camera without Cam().
 * gui() changes the same angle and view number, which the next frame() picks up.
 */
#include "game/cameras/camfollow.hpp"

#include <cmath>
#include <limits>

#include "engine/core/routine.hpp"
#include "game/cameras/approach.hpp"
#include "game/cameras/camcheck.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/move.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/state/level.hpp"

namespace {

constexpr float kTowards = 5;  // the rate at which distances, heights and angles settle

// Degrees from +z towards +x, so a forward of (1, 0, 0) gives 90. Cam() turns a heading back into
// a direction with sin for x and cos for z, and the two must agree.
float heading_of(const engine::Vec3& forward) { return glm::degrees(std::atan2(forward.x, forward.z)); }

// The heading `from` turned towards `to` along the shorter way by `fraction`.
float turn_towards(float from, float to, float fraction) {
  // From 350 to 10 the difference is -340, which becomes 20, so half the way gives 360 and not
  // 180. fmod also drops the whole turns that a long orbit adds to the angle.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180) d -= 360;
  if (d < -180) d += 360;
  return from + d * fraction;
}

}  // namespace

void camfollow::describe(engine::ClassBuilder<camfollow>& c) {
  c.field("distance", &camfollow::distance)
      .field("heightDamping", &camfollow::heightDamping)
      .field("rotationDamping", &camfollow::rotationDamping);
}

void camfollow::first_frame() {
  // Angle and view are static and outlast the object, so a new camera must reset them. Height is
  // not reset and eases on from its last value.
  angle = 0;
  camview = 1;
  Camchange = engine::ObjectRef(engine::find("Camerachange"));
  for (engine::SceneObject* o : engine::world().objects())
    if (o->name == "Camerachange") stop_views_.emplace_back(o);
}

void camfollow::Cam() {
  engine::SceneObject* t = Player1.get();
  if (!t) return;
  engine::SceneObject& c = *object();
  const float dt = engine::frame_time();
  const engine::Vec3 seen = t->shown_position();
  // Subtracting the angle swings the camera round the train: with the train heading 0, angle 10
  // and distance 20, it settles about 3.5 towards +x and 19.7 behind.
  const float wanted_heading = heading_of(t->shown_forward()) - angle;
  const float wanted_height = seen.y + height;
  const float heading = turn_towards(heading_of(c.forward()), wanted_heading, approach_fraction(rotationDamping, dt));
  const float h = towards(c.position().y, wanted_height, heightDamping, dt);
  const float r = glm::radians(heading);
  engine::Vec3 at = seen - distance * engine::Vec3(std::sin(r), 0, std::cos(r));
  at.y = h;
  c.set_position(at);
  c.look_at(seen);
}

engine::SceneObject* camfollow::nearest_stop_view() const {
  // A level has a platform view beside each stop; the one by the standing train is meant.
  engine::SceneObject* best = Camchange.get();
  // Camchange is the answer when there is no train yet or no platform view is active.
  const engine::SceneObject* t = Player1.get();
  if (!t) return best;
  float best_d = std::numeric_limits<float>::max();
  for (const engine::ObjectRef& ref : stop_views_) {
    engine::SceneObject* o = ref.get();
    if (!o || !o->active()) continue;
    const float d = glm::length(o->position() - t->position());
    if (d < best_d) best_d = d, best = o;
  }
  return best;
}

void camfollow::glide_to(const engine::SceneObject* spot, float rate) {
  if (!spot) return;
  engine::SceneObject& c = *object();
  const float f = approach_fraction(rate, engine::frame_time());
  c.set_position(glm::mix(c.position(), spot->position(), f));
  if (const engine::SceneObject* b = Body.get()) c.look_at(b->shown_position());
}

void camfollow::frame() {
  // A key or the controller asks for the camera button's press; it counts only where the button
  // is on offer, as a finger's does.
  if (controls().take_camera()) press_camera_button();
  const float dt = engine::frame_time();
  const bool at_stop = Move::changecamera;
  const bool crashed = crashcheck::iscrashed;

  // This runs again on each frame while the flag is up, so a button press cannot leave view 3 for
  // long. Clearing the tunnel flag selects the open-air branch of view 3, which leaves the angle
  // at -30.
  if (Camcheck::isnearfinish && !at_stop && !crashed) {
    previouscam = camview;
    angle = -30;
    camview = 3;
    Camcheck::issubway = false;
  }
  if (crashed) {
    distance = towards(distance, 10, kTowards, dt);
    height = towards(height, 3, kTowards, dt);
    angle += kTurnRate * dt;
    if (!isshown) start_routine(crash_slow_motion());
    Cam();
    return;
  }
  const bool tunnel = Camcheck::issubway;
  if (camview == 1) {
    previouscam = 1;
    if (at_stop) camview = 6;
    distance = towards(distance, tunnel ? 10 : 20, kTowards, dt);
    height = towards(height, tunnel ? 4 : 12, kTowards, dt);
    angle = towards(angle, 10, kTowards, dt);
    Cam();
  }
  if (camview == 2) {
    previouscam = 2;
    if (at_stop) {
      camview = 6;
    } else if (const engine::SceneObject* d = Driver.get()) {
      angle = 0;
      object()->set_position(d->shown_position());
      object()->set_rotation(d->shown_rotation());
    }
  }
  if (camview == 3) {
    previouscam = 3;
    if (at_stop) camview = 6;
    if (tunnel) {
      distance = towards(distance, 10, kTowards, dt);
      height = towards(height, 4, kTowards, dt);
      angle = towards(angle, -20, kTowards, dt);
    } else {
      distance = towards(distance, 20, kTowards, dt);
      height = towards(height, 5, kTowards, dt);
    }
    Cam();
  }
  // Views 1 to 3 are handled above, so a stop met in one of them starts the glide in the same
  // frame; from views 4 and 5 it starts a frame later.
  if (camview == 6) glide_to(nearest_stop_view(), 3);
  if (camview == 4) {
    previouscam = 4;
    if (at_stop)
      camview = 6;
    else
      glide_to(Camview4.get(), 3);
  }
  if (camview == 5) {
    previouscam = 5;
    if (tunnel) {
      distance = towards(distance, 10, kTowards, dt);
      height = towards(height, 4, kTowards, dt);
      angle = towards(angle, 0, kTowards, dt);
    } else {
      distance = towards(distance, 30, kTowards, dt);
      height = towards(height, 5, kTowards, dt);
      angle += kTurnRate * dt;
    }
    Cam();
  }
  // View 6 is not ended here when the train leaves. It never records itself in previouscam, which
  // therefore still holds the view from before the stop.
  if (at_stop)
    camview = 6;
  else if (camview != 6)
    camview = previouscam;
}

// The slow motion is a hold on the game's speed; the failure routine's end of the run, half a
// second in, outranks it, so whichever comes first ends it.
engine::Routine camfollow::crash_slow_motion() {
  // Set before the wait, because frame() tests it on every crashed frame and would otherwise start
  // another slow motion each time.
  isshown = true;
  game_speed().crash_slow_motion(true);
  co_await engine::wait_seconds(1);
  game_speed().crash_slow_motion(false);
}

bool camfollow::camera_button_shown() const {
  return is_live() && !crashcheck::iscrashed && !Leveltarget::islevelcomplete && !Levelhud::ispaused &&
         !Move::changecamera;
}

void camfollow::press_camera_button() {
  if (!camera_button_shown()) return;
  angle = 0;
  // Views 4, 5 and 6 all lead back to 1, as only 1 and 2 have a successor of their own.
  camview = camview == 1 ? 2 : camview == 2 ? 3 : 1;
  if (camview == 3) angle = -30;
}

void camfollow::gui() {
  engine::Gui* g = engine::Gui::current();
  if (!g) return;
  const int w = engine::screen_width();
  const float W = static_cast<float>(w);
  const bool running = !crashcheck::iscrashed && !Leveltarget::islevelcomplete && !Levelhud::ispaused;
  // The arrows are offered only where the angle is the player's: in a tunnel frame() eases it to
  // -20, and near the finish it resets it to -30.
  if (camview == 3 && running && !Camcheck::issubway && !Camcheck::isnearfinish) {
    const float side = static_cast<float>(w / 25), top = static_cast<float>(w / 45);
    engine::GuiStyle right = myStyle, left = myStyle;
    right.background = Rightrot;
    left.background = Leftrot;
    // Held, an arrow turns the view at an even rate, whatever the frame rate.
    const float step = kTurnRate * engine::frame_time();
    if (g->repeat_button(engine::Rect{W / 7, top, side, side}, "", right)) angle += step;
    if (g->repeat_button(engine::Rect{W / 11.5f, top, side, side}, "", left)) angle -= step;
  }
  if (camera_button_shown()) {
    engine::GuiStyle style = myStyle;
    style.background = cam;
    const float side = static_cast<float>(w / 20);
    if (g->button(engine::Rect{static_cast<float>(w / 48), static_cast<float>(w / 60), side, side}, "", style))
      press_camera_button();
  }
}
