// Particle bursts: an emitter on a scene object throws out `count` camera-facing sprites when it
// comes to life (and on `burst()`), each living `lifetime` seconds of game time, flying out of its
// object's place at a random speed in a random direction, pulled by `gravity`, slowed by `drag`,
// and changing size and colour over its life. A particle's place follows from its age in closed
// form, so a burst looks the same at any frame rate and stands still at time scale 0; the random
// draws come from the engine's Random, so a seeded run repeats. Particles live in world space: a
// moving emitter leaves them behind.
//
// Owns the particles' simulation (advance_particles, which the render module calls once a frame
// after the timers) and their plain state; the renderer only reads them and draws them after the
// opaque parts. Every live emitter is in live<ParticleEmitter>() (render_lists.hpp).
#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/class_registry.hpp"
#include "engine/core/component.hpp"
#include "engine/core/values.hpp"

namespace engine {

class ParticleEmitter : public Component {
 public:
  // Authored.
  int count = 20;                                   // particles in a burst
  float lifetime = 1;                               // seconds of game time
  float lifetime_spread = 0.25f;                    // each lives lifetime x (1 - spread .. 1)
  float speed_min = 1, speed_max = 3;               // metres a second, outwards at birth
  Vec3 velocity{0.0f};                              // added to every particle's own (a lift, a wind)
  float radius = 0;                                 // born anywhere within this ball around the object
  Vec3 gravity{0.0f};                               // metres a second squared (smoke rises, sparks fall)
  float drag = 0;                                   // per second: speed falls as e^(-drag t)
  std::vector<float> sizes{1};                      // width in metres over the life, keys evenly spaced
  float size_spread = 0;                            // each particle's size x (1 - spread .. 1 + spread)
  std::vector<Colour> colours{Colour(1, 1, 1, 1)};  // over the life, keys evenly spaced
  float spin = 0;                                   // degrees a second, at most, either way
  bool additive = false;  // light added to what is behind (fire), else blended over it (smoke)
  ResourceRef texture{"Particles/Puff"};
  bool burst_on_start = true;

  struct Particle {
    Vec3 origin;
    Vec3 start_velocity;
    float age = 0;
    float life = 1;
    float angle = 0;  // radians
    float spin = 0;   // radians a second
    float size_scale = 1;
  };

  // Throws out `count` new particles now.
  void burst();
  // Moves every particle on by `dt` seconds of game time and drops the ones whose life is over.
  void advance(float dt);
  const std::vector<Particle>& particles() const { return particles_; }
  std::size_t live_count() const { return particles_.size(); }

  // Where a particle is, its rotation, width and colour now.
  Vec3 position_of(const Particle& p) const;
  float size_of(const Particle& p) const;
  Colour colour_of(const Particle& p) const;

  static void describe(ClassBuilder<ParticleEmitter>& c);

 private:
  void ready() override;
  void detached() override;
  std::vector<Particle> particles_;
};

// Advances the emitters on active objects by `dt` seconds of game time.
void advance_particles(float dt);

// `obj NAME.particles`: the live particles of the object's emitters and of those below it.
void register_particle_properties();

}  // namespace engine
