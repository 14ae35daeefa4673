#include "game/levelflow/ghostrun.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/physics/rail_vehicle.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/driving/traininstantiation.hpp"
#include "game/layout/screen_parts.hpp"
#include "game/levelflow/leveltarget.hpp"

namespace {

// The ghost's look: its own colours drawn faintly and washed towards a pale blue, with a little
// light of their own so that it reads in a tunnel's shade as well as in the sun.
constexpr float kOpacity = 0.4f;
constexpr float kWash = 0.35f;
const engine::Vec3 kTint{0.7f, 0.86f, 1.0f};
const engine::Vec3 kGlow{0.05f, 0.08f, 0.13f};
// Screen tints, where 0.5 shows a colour as it is: a sooner stop in green, a later one in amber.
const engine::Colour kSooner{0.28f, 0.5f, 0.3f, 0.5f}, kLater{0.5f, 0.32f, 0.16f, 0.5f};

bool shows_something(const engine::SceneObject& o) {
  if (!o.active() || o.get<engine::RailVehicle>()) return false;
  if (const auto* mr = o.get<engine::MeshRenderer>(); mr && mr->visible) return true;
  for (const engine::SceneObject* c : o.children())
    if (shows_something(*c)) return true;
  return false;
}

void copy_renderer(const engine::SceneObject& from, engine::SceneObject& to) {
  const auto* mr = from.get<engine::MeshRenderer>();
  if (!mr || !mr->visible) return;
  auto copy = std::make_shared<engine::MeshRenderer>();
  copy->mesh = mr->mesh;
  copy->casts_shadows = false;
  copy->shown_to = mr->shown_to;
  copy->shown_from = mr->shown_from;
  auto* added = static_cast<engine::MeshRenderer*>(to.add_component(copy));
  // Set after it joined the scene, which makes its authored (default) colour the first material.
  added->materials = mr->materials;
  for (engine::Material& m : added->materials) {
    m.colour = engine::Colour(glm::mix(engine::Vec3(m.colour), kTint, kWash), m.colour.a * kOpacity);
    m.emissive = engine::Colour(engine::Vec3(m.emissive) + kGlow, 1);
  }
}

// The looks below `from` (not the vehicles coupled under it) as children of `to`, at the same
// places; only branches that show something are copied, so no sensor or camera mark comes along.
void copy_looks(const engine::SceneObject& from, engine::SceneObject& to) {
  for (const engine::SceneObject* c : from.children()) {
    if (!shows_something(*c)) continue;
    engine::SceneObject* d = engine::world().create("Ghost" + c->name, &to);
    d->set_local_position(c->local_position());
    d->set_local_rotation(c->local_rotation());
    d->set_local_scale(c->local_scale());
    copy_renderer(*c, *d);
    copy_looks(*c, *d);
  }
}

void collect_vehicles(engine::SceneObject& o, std::vector<engine::ObjectRef>& out) {
  if (!o.active()) return;
  if (o.get<engine::RailVehicle>()) out.emplace_back(&o);
  for (engine::SceneObject* c : o.children()) collect_vehicles(*c, out);
}

}  // namespace

bool Ghostrun::on() { return engine::store().read_text(kKey) != "Off"; }

std::string Ghostrun::difference_text(float now, float best) {
  const long tenths = std::lround((static_cast<double>(now) - best) * 10);
  char text[32];
  std::snprintf(text, sizeof text, "%c%ld.%ld s", tenths < 0 ? '-' : '+', std::labs(tenths) / 10,
                std::labs(tenths) % 10);
  return text;
}

void Ghostrun::describe(engine::ClassBuilder<Ghostrun>& c) {
  c.field("shown", &Ghostrun::shown).field("labels", &Ghostrun::labels).method("Hidelabel", &Ghostrun::Hidelabel);
}

void Ghostrun::first_frame() {
  begin_path();
  on_ = on();
  stops_seen_ = stops_this_run().size();
  label_ = engine::ObjectRef(engine::world().find_any("Ghostlabel"));
  label_text_ = engine::ObjectRef(engine::world().find_any("Ghostlabeltext"));
  fit_to_screen_width(label_.get());
  Hidelabel();
}

// In the first every-frame call: the level's referee reads the level's number in its own first
// frame, which may come after this one's.
void Ghostrun::look_up_best() {
  if (!on_) return;
  const int level = Leveltarget::currentlevel, train = Traininstantiation::chosen_train();
  const std::optional<KeptRun> best = best_run(level, train);
  if (!best) return;
  has_best_ = true;
  best_stops_ = best->stops;
  std::string error;
  best_path_ = read_path(best->path, error);
  if (!best_path_)
    engine::warn(best_run_file(level, train).string() + ": the best run's path cannot be driven (" + error +
                 "); no ghost");
}

void Ghostrun::Hidelabel() {
  if (engine::SceneObject* l = label_.get()) l->set_active(false);
}

bool Ghostrun::find_train() {
  for (const engine::ObjectRef& v : vehicles_)
    if (const engine::SceneObject* o = v.get(); !o || !o->active()) {
      vehicles_.clear();
      break;
    }
  if (!vehicles_.empty()) return true;
  engine::SceneObject* body = body_.get();
  if (!body) return false;
  engine::SceneObject* root = body;
  while (root->parent() && !root->get<engine::RailSet>()) root = root->parent();
  collect_vehicles(*root, vehicles_);
  return !vehicles_.empty();
}

void Ghostrun::build_ghost() {
  engine::SceneObject* train = engine::world().create("Ghosttrain");
  for (const engine::ObjectRef& v : vehicles_) {
    std::size_t index = 0;
    while (index < best_path_->vehicles.size() && best_path_->vehicles[index].name != v->name) ++index;
    if (index == best_path_->vehicles.size()) continue;
    engine::SceneObject* copy = engine::world().create("Ghost" + v->name, train);
    copy_renderer(*v.get(), *copy);
    copy_looks(*v.get(), *copy);
    ghost_.emplace_back(index, engine::ObjectRef(copy));
  }
  shown = !ghost_.empty();
}

void Ghostrun::frame() {
  if (!looked_up_) {
    looked_up_ = true;
    look_up_best();
  }
  if (!find_train()) return;
  const double t = engine::clock().scene_time();
  std::vector<VehicleNow> now;
  now.reserve(vehicles_.size());
  for (const engine::ObjectRef& ref : vehicles_) {
    const engine::SceneObject* v = ref.get();
    const auto* rail = v->get<engine::RailVehicle>();
    VehicleNow n{v->name, {v->shown_position(), v->shown_rotation()}, rail ? rail->radius : 0};
    if (rail && rail->radius > 0)
      n.pose.rotation = n.pose.rotation * glm::angleAxis(-rail->spin_angle, engine::Vec3(1, 0, 0));
    now.push_back(std::move(n));
  }
  record_train(t, now);

  if (best_path_ && !built_) {
    built_ = true;
    build_ghost();
  }
  for (auto& [index, ref] : ghost_)
    if (engine::SceneObject* g = ref.get()) {
      const PathPose p = vehicle_pose(*best_path_, index, t);
      g->set_local_position(p.position);
      g->set_local_rotation(p.rotation);
    }
}

// After every behaviour's every-frame call, so that a stop the referee counted this frame has its
// label this frame, whichever of the two came first.
void Ghostrun::gui() {
  const std::vector<RunStop>& stops = stops_this_run();
  while (stops_seen_ < stops.size()) show_label(stops_seen_++);
}

void Ghostrun::show_label(std::size_t stop) {
  if (!on_ || !has_best_ || stop >= best_stops_.size()) return;
  const std::vector<RunStop>& stops = stops_this_run();
  const float now = stops[stop].time, best = best_stops_[stop].time;
  if (engine::SceneObject* o = label_text_.get())
    if (auto* text = o->get<engine::ScreenText>()) {
      text->text = difference_text(now, best);
      text->colour = text->text[0] == '-' ? kSooner : kLater;
    }
  if (engine::SceneObject* l = label_.get()) l->set_active(true);
  ++labels;
  cancel_calls("Hidelabel");
  call_later("Hidelabel", kLabelSeconds);
}

void Ghostswitch::describe(engine::ClassBuilder<Ghostswitch>& c) {
  c.field("onTexture", &Ghostswitch::onTexture).field("offTexture", &Ghostswitch::offTexture);
}

void Ghostswitch::first_frame() { show(); }

void Ghostswitch::frame() {
  if (!pressed_now(object())) return;
  engine::ProgressStore& store = engine::store();
  store.write_text(Ghostrun::kKey, Ghostrun::on() ? "Off" : "On");
  show();
}

void Ghostswitch::show() {
  const engine::ResourceRef& t = Ghostrun::on() ? onTexture : offTexture;
  if (auto* texture = object()->get<engine::ScreenTexture>()) texture->set_texture(t.path);
}
