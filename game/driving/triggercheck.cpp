#include "game/driving/triggercheck.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/track_piece.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "game/driving/attachtrack.hpp"
#include "game/state/level.hpp"

namespace {
constexpr float kThrowTime = 0.001f;
// Closer than this to its thrown place, a piece is there: a tween's last step lands within a
// rounding error of its target, far inside the rails' join distance.
constexpr float kThere = 1e-3f;

void pieces_below(const engine::SceneObject& o, std::vector<const engine::TrackPiece*>& out) {
  if (const auto* p = o.get<engine::TrackPiece>()) out.push_back(p);
  for (const engine::SceneObject* c : o.children()) pieces_below(*c, out);
}

bool stands_on(const engine::SceneObject& o, const std::vector<const engine::TrackPiece*>& pieces) {
  if (const auto* v = o.get<engine::RailVehicle>())
    if (auto on = v->piece.lock(); on && std::find(pieces.begin(), pieces.end(), on.get()) != pieces.end()) return true;
  for (const engine::SceneObject* c : o.children())
    if (stands_on(*c, pieces)) return true;
  return false;
}
}  // namespace

void Triggercheck::describe(engine::ClassBuilder<Triggercheck>& c) {
  c.field("tracktoattach", &Triggercheck::tracktoattach)
      .field("trackcrash", &Triggercheck::trackcrash)
      .field("trackpos", &Triggercheck::trackpos)
      .field("isleft", &Triggercheck::isleft)
      .field("isright", &Triggercheck::isright)
      .method("Lefttrigger", &Triggercheck::Lefttrigger)
      .method("Righttrigger", &Triggercheck::Righttrigger);
}

void Triggercheck::first_frame() { Mee = self<Triggercheck>(); }

void Triggercheck::trigger_enter(engine::SceneObject& other) {
  if (other.tag != "Lefttrigger" && other.tag != "Righttrigger") return;
  const auto* junction = other.get<Attachtrack>();
  if (!junction) {
    // A volume that names no junction offers nothing, rather than a throw of some older one.
    engine::warn_once(engine::scene_name() + ": junction volume \"" + other.name + "\" has no Attachtrack; ignored");
    return;
  }
  if (!junction->track)
    engine::warn_once(engine::scene_name() + ": Attachtrack of \"" + other.name +
                      "\" has no track; its junction cannot be thrown");
  if (other.tag == "Lefttrigger") isleft = true;
  if (other.tag == "Righttrigger") isright = true;
  tracktoattach = junction->track;
  trackpos = junction->setposition;
  trackcrash = junction->trackobstacle;
}

void Triggercheck::Lefttrigger() {
  if (tracktoattach && isleft) throw_points(isleft);
}

void Triggercheck::Righttrigger() {
  if (tracktoattach && isright) throw_points(isright);
}

void Triggercheck::throw_points(bool& offer) {
  offer = false;
  Throw t{tracktoattach, trackcrash, trackpos};
  advance(t);
  if (t.track) throws_.push_back(t);
}

bool Triggercheck::occupied(const engine::SceneObject& piece) const {
  std::vector<const engine::TrackPiece*> pieces;
  pieces_below(piece, pieces);
  if (pieces.empty()) return false;
  const engine::SceneObject* train = object();
  while (train->parent()) train = train->parent();
  return stands_on(*train, pieces);
}

// One look at a throw: start it once its piece is clear, then see it to its place. Three move-to
// tweens (x, y, z) start together; a move-to stops a running one on another axis, which only
// matters when a frame holds less game time than the tween lasts (a hint's slow motion), so a
// throw that has not arrived when its tweens are over asks again, one axis at a time. A throw
// that is done or whose piece has gone drops its piece reference, which ends it.
void Triggercheck::advance(Throw& t) {
  engine::SceneObject* piece = t.track.get();
  if (!piece) return;
  auto* tweens = engine::Tweens::current();
  if (!t.started) {
    if (occupied(*piece)) return;
    t.started = true;
    if (engine::SceneObject* obstacle = t.obstacle.get()) obstacle->set_active(false);
    for (auto axis : {engine::Axis::X, engine::Axis::Y, engine::Axis::Z})
      engine::move_to(piece, axis, t.to[static_cast<int>(axis)], kThrowTime, 0, engine::Ease::ExpoOut);
    return;
  }
  const engine::Vec3 at = piece->position();
  int off = -1;
  for (int i = 0; i < 3 && off < 0; ++i)
    if (std::abs(at[i] - t.to[i]) > kThere) off = i;
  if (off < 0 || !tweens) {
    t.track = engine::ObjectRef();
    return;
  }
  if (tweens->running(*piece, engine::TweenKind::MoveTo) > 0 || tweens->waiting(*piece) > 0) return;
  engine::move_to(piece, static_cast<engine::Axis>(off), t.to[off], kThrowTime, 0, engine::Ease::ExpoOut);
}

bool Triggercheck::pressed(const engine::KeptRef& button) const {
  const auto* input = engine::Input::current();
  const engine::SceneObject* o = button.get();
  const auto* texture = o ? o->get<engine::ScreenTexture>() : nullptr;
  if (!input || !texture) return false;
  // Any finger that comes down on the button presses it, not only the first: a driver may hold
  // the speed lever with one thumb and throw with the other.
  if (input->pointer_went_down() && texture->hit_test(input->pointer_position())) return true;
  for (const engine::Touch& touch : input->touches())
    if (touch.phase == engine::TouchPhase::Began && texture->hit_test(touch.position)) return true;
  return false;
}

void Triggercheck::frame() {
  for (Throw& t : throws_) advance(t);
  std::erase_if(throws_, [](const Throw& t) { return !t.track; });
  // The screen buttons are one way of asking; keys, the controller and the points lever ask too.
  if (pressed(left_)) controls().ask_points(Points::Left);
  if (pressed(right_)) controls().ask_points(Points::Right);
  if (controls().take_points(Points::Left)) Lefttrigger();
  if (controls().take_points(Points::Right)) Righttrigger();
}
