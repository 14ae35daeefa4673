#include "game/driving/triggercheck.hpp"

#include <algorithm>
#include <cmath>

#include "engine/physics/rail_vehicle.hpp"
#include "engine/physics/track_piece.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/screen_text.hpp"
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

// Beyond this distance aside of the head's line a junction's points are on some other line.
constexpr float kAside = 15;
// The indicator: a board on a post beside the signal, higher than the signal's head, turned to
// the oncoming train; lit, so that it reads in the haze and at night.
constexpr float kBoardOut = 2.2f, kBoardHigh = 5.6f;
const engine::Vec3 kBoardSize(6.4f, 2.2f, 0.12f);
const engine::Colour kBoardStraight(0.75f, 0.1f, 0.08f, 1), kBoardThrown(0.1f, 0.6f, 0.2f, 1);

const char* side_word(Points p) { return p == Points::Left ? "left" : p == Points::Right ? "right" : ""; }

void vehicles_below(const engine::SceneObject& o, std::vector<const engine::SceneObject*>& out) {
  if (o.get<engine::RailVehicle>()) out.push_back(&o);
  for (const engine::SceneObject* c : o.children()) vehicles_below(*c, out);
}

engine::Vec3 flat(engine::Vec3 v) {
  v.y = 0;
  const float l = glm::length(v);
  return l > 1e-6f ? v / l : engine::Vec3(0, 0, 1);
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
      .field("ahead", &Triggercheck::ahead)
      .field("setting", &Triggercheck::setting)
      .field("message", &Triggercheck::message)
      .method("Lefttrigger", &Triggercheck::Lefttrigger)
      .method("Righttrigger", &Triggercheck::Righttrigger);
}

void Triggercheck::first_frame() {
  Mee = self<Triggercheck>();
  find_junctions();
}

void Triggercheck::find_junctions() {
  for (const char* tag : {"Lefttrigger", "Righttrigger"})
    for (engine::SceneObject* v : engine::world().find_all_with_tag(tag)) {
      const auto* a = v->get<Attachtrack>();
      if (!a || !a->track) continue;  // warned about when met
      Junction j;
      j.volume = engine::ObjectRef(v);
      j.leads = v->tag == "Lefttrigger" ? Points::Left : Points::Right;
      build_indicator(j);
      junctions_.push_back(j);
    }
}

// Beside the signal, on the side away from the branch (the signal's own side), facing the train.
void Triggercheck::build_indicator(Junction& j) {
  const engine::SceneObject* v = j.volume.get();
  const auto* a = v->get<Attachtrack>();
  const engine::Vec3 fwd = flat(v->forward());
  const engine::Vec3 right(fwd.z, 0, -fwd.x);
  const float out = (j.leads == Points::Left ? 1.0f : -1.0f) * (3.2f + kBoardOut);
  engine::Vec3 at = v->position() + right * out;
  at.y = a->setposition.y + kBoardHigh;
  const float heading = std::atan2(fwd.x, fwd.z);
  engine::SceneObject* board = engine::world().create("Pointsindicator" + v->name);
  board->set_position(at);
  board->set_rotation(glm::angleAxis(heading, engine::Vec3(0, 1, 0)));
  board->set_local_scale(kBoardSize);
  auto* look = board->add<engine::MeshRenderer>();
  look->casts_shadows = false;
  engine::SceneObject* post = engine::world().create("Pointsindicatorpost" + v->name);
  post->set_position(engine::Vec3(at.x, a->setposition.y + kBoardHigh / 2, at.z));
  post->set_local_scale(engine::Vec3(0.15f, kBoardHigh, 0.15f));
  post->add<engine::MeshRenderer>()->materials[0].colour = engine::Colour(0.2f, 0.2f, 0.22f, 1);
  // The text stands just in front of the board's face towards the train, turned as the board is.
  engine::SceneObject* label = engine::world().create("Pointsindicatortext" + v->name);
  label->set_position(at - fwd * 0.1f);
  label->set_rotation(glm::angleAxis(heading, engine::Vec3(0, 1, 0)));
  auto* text = label->add<engine::Text3D>();
  text->font = engine::ResourceRef{"Font/Gobold Bold"};
  text->font_size = 64;
  text->character_size = 0.02f;
  j.board = engine::ObjectRef(board);
  j.label = engine::ObjectRef(label);
  show_indicator(j);
}

void Triggercheck::show_indicator(Junction& j) {
  if (auto* b = j.board.get())
    if (auto* look = b->get<engine::MeshRenderer>()) {
      const engine::Colour c = j.thrown ? kBoardThrown : kBoardStraight;
      look->materials[0].colour = c;
      look->materials[0].emissive = engine::Colour(c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, 1);
    }
  if (auto* l = j.label.get())
    if (auto* text = l->get<engine::Text3D>())
      text->text = !j.thrown ? "STRAIGHT" : j.leads == Points::Left ? "< LEFT" : "RIGHT >";
}

float Triggercheck::ahead_of_head(const Junction& j, float* aside) const {
  const engine::SceneObject* v = j.volume.get();
  const auto* a = v ? v->get<Attachtrack>() : nullptr;
  if (!a) return -1;
  const engine::Vec3 fwd = flat(v->forward());
  const engine::Vec3 d = a->setposition - object()->position();
  if (aside) *aside = std::abs(d.x * fwd.z - d.z * fwd.x);
  return d.x * fwd.x + d.z * fwd.z;
}

float Triggercheck::clearance(const Junction& j) const {
  const engine::SceneObject* v = j.volume.get();
  const auto* a = v ? v->get<Attachtrack>() : nullptr;
  if (!a) return 1e9f;
  const engine::Vec3 fwd = flat(v->forward());
  const engine::SceneObject* train = object();
  while (train->parent()) train = train->parent();
  std::vector<const engine::SceneObject*> cars;
  vehicles_below(*train, cars);
  float least = ahead_of_head(j);
  for (const engine::SceneObject* car : cars) {
    const engine::Vec3 d = a->setposition - car->position();
    least = std::min(least, d.x * fwd.x + d.z * fwd.z);
  }
  return least;
}

bool Triggercheck::is_thrown(const Junction& j) const {
  const engine::SceneObject* v = j.volume.get();
  const auto* a = v ? v->get<Attachtrack>() : nullptr;
  const engine::SceneObject* piece = a ? a->track.get() : nullptr;
  return piece && glm::length(piece->position() - a->setposition) <= kThere;
}

int Triggercheck::junction_of(const engine::SceneObject* track) const {
  for (std::size_t i = 0; i < junctions_.size(); ++i)
    if (const engine::SceneObject* v = junctions_[i].volume.get())
      if (const auto* a = v->get<Attachtrack>(); a && a->track.get() == track && track) return static_cast<int>(i);
  return -1;
}

void Triggercheck::watch_junctions() {
  ahead_ = -1;
  float best = kNear;
  for (std::size_t i = 0; i < junctions_.size(); ++i) {
    Junction& j = junctions_[i];
    const bool thrown = is_thrown(j);
    if (thrown != j.thrown) {
      j.thrown = thrown;
      show_indicator(j);
    }
    float aside = 0;
    const float along = ahead_of_head(j, &aside);
    if (along > 0 && along <= best && aside < kAside) {
      best = along;
      ahead_ = static_cast<int>(i);
    }
  }
  const Points side = ahead_side();
  ahead = side_word(side);
  setting = ahead_ < 0 ? "" : ahead_set() ? side_word(side) : "straight";
  if (message_left_ > 0) {
    message_left_ -= engine::clock().unscaled_frame_time();
    if (message_left_ <= 0) message.clear();
  }
}

void Triggercheck::say(std::string text) {
  message = std::move(text);
  message_left_ = kMessageSeconds;
}

bool Triggercheck::offers(Points side) const {
  if ((side == Points::Left && isleft) || (side == Points::Right && isright)) return true;
  return side != Points::None && ahead_side() == side && !ahead_set();
}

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
  // Thrown already, on the advice before its volume: nothing is left to offer.
  if (const int k = junction_of(junction->track.get()); k >= 0 && junctions_[k].thrown) return;
  if (other.tag == "Lefttrigger") isleft = true;
  if (other.tag == "Righttrigger") isright = true;
  tracktoattach = junction->track;
  trackpos = junction->setposition;
  trackcrash = junction->trackobstacle;
}

void Triggercheck::Lefttrigger() { ask(Points::Left, isleft); }

void Triggercheck::Righttrigger() { ask(Points::Right, isright); }

// The junction ahead as its volume would announce it.
void Triggercheck::offer_junction(const Junction& j) {
  const engine::SceneObject* v = j.volume.get();
  const auto* a = v ? v->get<Attachtrack>() : nullptr;
  if (!a) return;
  tracktoattach = a->track;
  trackpos = a->setposition;
  trackcrash = a->trackobstacle;
}

void Triggercheck::ask(Points side, bool& offer) {
  constexpr const char* kTooLate = "TOO LATE - the train is over the points";
  // The junction the offer would throw, when it is a throw of a junction into its branch.
  const int k = junction_of(tracktoattach.get());
  const engine::SceneObject* volume = k >= 0 ? junctions_[k].volume.get() : nullptr;
  const auto* data = volume ? volume->get<Attachtrack>() : nullptr;
  const bool into_branch = data && glm::length(trackpos - data->setposition) <= kThere;
  if (tracktoattach && offer) {
    if (into_branch && !junctions_[k].thrown && clearance(junctions_[k]) < kTooClose)
      say(kTooLate);
    else
      throw_points(offer);
    return;
  }
  if (ahead_ >= 0 && !junctions_[ahead_].thrown) {
    const Junction& j = junctions_[ahead_];
    if (j.leads == side && clearance(j) < kTooClose) {
      say(kTooLate);
    } else if (j.leads == side) {
      offer_junction(j);
      throw_points(offer);
    } else {
      say(j.leads == Points::Left ? "WRONG WAY - these points turn LEFT" : "WRONG WAY - these points turn RIGHT");
    }
    return;
  }
  // Asked of a junction the train has reached unthrown.
  if (into_branch && !junctions_[k].thrown && clearance(junctions_[k]) < kTooClose) say(kTooLate);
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
  // After this frame's throws, so that the HUD shows a throw in the frame after it was asked.
  watch_junctions();
}
