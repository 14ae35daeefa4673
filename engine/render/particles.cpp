/*
 * Simulates bursts of sprites whose whole flight is fixed at birth. burst draws each particle's
 * random values once and stores them; after that advance only adds to its age, and place, width
 * and colour are worked out from that age when asked for. An emitter is in the live list from
 * ready to detached, and advance_particles steps the emitters it finds there.
 */
#include "engine/render/particles.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/object_properties.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_object.hpp"
#include "engine/render/render_lists.hpp"

namespace engine {
namespace {

// A burst far beyond any effect's needs is a content slip; this keeps one from stalling a frame.
constexpr int kMostParticles = 5000;
constexpr float kDegrees = 3.14159265f / 180;

// Keys are spread evenly over the life: with three keys, fraction 0.75 gives x = 1.5, halfway
// between the second and third. At fraction 1 the cap on i keeps i + 1 on the last key, and the
// early return for one key keeps size() - 2 from wrapping.
template <class T>
T over_life(const std::vector<T>& keys, float fraction, T fallback) {
  if (keys.empty()) return fallback;
  if (keys.size() == 1) return keys.front();
  const float x = std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(keys.size() - 1);
  const std::size_t i = std::min(static_cast<std::size_t>(x), keys.size() - 2);
  return glm::mix(keys[i], keys[i + 1], x - static_cast<float>(i));
}

// Equal steps of z cut equal areas from a sphere, so no direction is favoured; the max keeps
// rounding from giving sqrt a negative.
Vec3 random_direction(Random& r) {
  const float z = r.range(-1.0f, 1.0f);
  const float a = r.range(0.0f, 2 * 3.14159265f);
  const float s = std::sqrt(std::max(0.0f, 1 - z * z));
  return Vec3(s * std::cos(a), s * std::sin(a), z);
}

std::string where(const ParticleEmitter& e) {
  return e.object() ? "particle emitter on \"" + e.object()->name + "\"" : "particle emitter";
}

}  // namespace

void ParticleEmitter::describe(ClassBuilder<ParticleEmitter>& c) {
  c.field("count", &ParticleEmitter::count)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("lifetime_spread", &ParticleEmitter::lifetime_spread)
      .field("speed_min", &ParticleEmitter::speed_min)
      .field("speed_max", &ParticleEmitter::speed_max)
      .field("velocity", &ParticleEmitter::velocity)
      .field("radius", &ParticleEmitter::radius)
      .field("gravity", &ParticleEmitter::gravity)
      .field("drag", &ParticleEmitter::drag)
      .field("sizes", &ParticleEmitter::sizes)
      .field("size_spread", &ParticleEmitter::size_spread)
      .field("colours", &ParticleEmitter::colours)
      .field("spin", &ParticleEmitter::spin)
      .field("additive", &ParticleEmitter::additive)
      .field("texture", &ParticleEmitter::texture)
      .field("burst_on_start", &ParticleEmitter::burst_on_start);
}

void ParticleEmitter::ready() {
  join_live(this);
  if (burst_on_start) burst();
}

void ParticleEmitter::detached() {
  leave_live(this);
  particles_.clear();
}

// New particles join those still alive, so the cap limits one burst and not the emitter's total.
void ParticleEmitter::burst() {
  if (!object()) return;
  if (lifetime <= 0) {
    warn_once(where(*this) + ": lifetime " + std::to_string(lifetime) + " is not above 0; it shows nothing");
    return;
  }
  int n = count;
  if (n > kMostParticles) {
    warn_once(where(*this) + ": count " + std::to_string(count) + " is more than " + std::to_string(kMostParticles) +
              "; that many are shown");
    n = kMostParticles;
  }
  Random& r = random();
  const Vec3 at = object()->position();
  const float lo = std::min(speed_min, speed_max), hi = std::max(speed_min, speed_max);
  const float spread = std::clamp(lifetime_spread, 0.0f, 1.0f);
  const float sizes_spread = std::clamp(size_spread, 0.0f, 1.0f);
  for (int i = 0; i < n; ++i) {
    Particle p;
    const Vec3 dir = random_direction(r);
    // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a draw of
    // 0.125 lands at half the radius, which encloses an eighth of the volume.
    p.origin = at + random_direction(r) * (radius * std::cbrt(r.range(0.0f, 1.0f)));
    p.start_velocity = dir * r.range(lo, hi) + velocity;
    p.life = lifetime * (1 - spread * r.range(0.0f, 1.0f));
    p.angle = r.range(0.0f, 360.0f) * kDegrees;
    p.spin = r.range(-spin, spin) * kDegrees;
    p.size_scale = 1 + sizes_spread * r.range(-1.0f, 1.0f);
    particles_.push_back(p);
  }
}

void ParticleEmitter::advance(float dt) {
  if (dt <= 0 || particles_.empty()) return;
  for (Particle& p : particles_) p.age += dt;
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.life; });
}

Vec3 ParticleEmitter::position_of(const Particle& p) const {
  const float t = p.age;
  // The drag formula divides by k, so a drag near zero, or below it, takes the plain ballistic
  // path.
  if (drag <= 1e-4f) return p.origin + p.start_velocity * t + 0.5f * gravity * t * t;
  // dv/dt = g - k v, solved exactly: the same place at the same age whatever the frame steps.
  const float k = drag, gone = (1 - std::exp(-k * t)) / k;
  // gravity / k is the velocity the fall settles at, and the start velocity's difference from it
  // dies away. With drag 2, no gravity and a start speed of 4, a particle never gets further than
  // 2 metres.
  return p.origin + gravity * (t / k) + (p.start_velocity - gravity / k) * gone;
}

float ParticleEmitter::size_of(const Particle& p) const {
  return std::max(0.0f, over_life(sizes, p.age / p.life, 1.0f) * p.size_scale);
}

Colour ParticleEmitter::colour_of(const Particle& p) const {
  return glm::clamp(over_life(colours, p.age / p.life, Colour(1, 1, 1, 1)), Colour(0.0f), Colour(1.0f));
}

void advance_particles(float dt) {
  for (ParticleEmitter* e : live<ParticleEmitter>()) {
    const SceneObject* o = e->object();
    // Particles of an inactive object keep their age, and go on from there once it is active
    // again.
    if (o && o->active()) e->advance(dt);
  }
}

void register_particle_properties() {
  add_object_property("particles", [](const SceneObject& o) -> std::optional<nlohmann::json> {
    std::size_t total = 0;
    bool any = false;
    std::vector<const SceneObject*> todo{&o};
    while (!todo.empty()) {
      const SceneObject* s = todo.back();
      todo.pop_back();
      for (const auto& c : s->components())
        if (auto* e = dynamic_cast<const ParticleEmitter*>(c.get())) {
          total += e->live_count();
          any = true;
        }
      for (const SceneObject* child : s->children()) todo.push_back(child);
    }
    // No emitter at all gives no property, while emitters with nothing alive give 0.
    if (!any) return std::nullopt;
    return total;
  });
}

}  // namespace engine
