// Particle bursts: what a burst holds and how long, where its particles go whatever the frame
// rate, how size and colour run over a life, a seeded repeat, the script property, bad values, and
// that the renderer draws them facing the camera, blended or added.
#include <sstream>

#include "engine/assets/image_loader.hpp"
#include "engine/core/object_properties.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/particles.hpp"
#include "engine/render/render_module.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

// The fixture builds emitters by hand and drives the clock. Emitters burst as they come to life,
// so a test can look at the particles straight after emitter() returns, without running a frame.
class ParticlesTest : public testing_support::SceneTest {
 protected:
  // An emitter, set up by `fill` before it comes to life (and bursts).
  template <class F>
  ParticleEmitter* emitter(const std::string& name, Vec3 at, F fill, SceneObject* parent = nullptr) {
    // The object is created unborn so that the component can be filled in and attached first. Were
    // it alive already, the burst could go off with the default settings instead of those from
    // `fill`.
    SceneObject* o = rt_->world.create_unborn(name, parent);
    o->set_position(at);
    auto e = std::make_shared<ParticleEmitter>();
    fill(*e);
    o->add_component(e);
    rt_->world.bring_to_life({o});
    return e.get();
  }
  // Shared settings with every kind of motion at once: a range of speeds, drag, lift and a start
  // radius. A life falls between lifetime x (1 - spread) and lifetime, here 1 to 2 seconds.
  static void smoke(ParticleEmitter& e) {
    e.count = 12;
    e.lifetime = 2;
    e.lifetime_spread = 0.5f;
    e.speed_min = 2;
    e.speed_max = 6;
    e.drag = 1.5f;
    e.gravity = Vec3(0, 2.5f, 0);
    e.radius = 1;
  }
  // Runs whole frames, so it may end up to a frame late. The small margin keeps rounding in the
  // summed time from costing one frame more. The clock must be running: at time scale 0 the loop
  // would not end, which is why the paused stretch below counts frames instead.
  void run_game_seconds(double s, float frame) {
    const double until = rt_->clock.scene_time() + s;
    while (rt_->clock.scene_time() + 1e-6 < until) rt_->frame(frame);
  }
};

TEST_F(ParticlesTest, ABurstHoldsItsCountAndLivesItsLifetime) {
  ASSERT_TRUE(load("Blank"));
  ParticleEmitter* e = emitter("Boom", Vec3(0, 1, 0), [](ParticleEmitter& p) {
    smoke(p);
    p.lifetime_spread = 0.5f;
  });
  ASSERT_EQ(e->live_count(), 12u);
  float shortest = 1e9f;
  for (const auto& p : e->particles()) {
    EXPECT_GE(p.life, 1.0f - 1e-6f);
    EXPECT_LE(p.life, 2.0f);
    shortest = std::min(shortest, p.life);
  }
  // Stopping at nine tenths of the shortest life leaves room for the last frame's overshoot.
  run_game_seconds(shortest * 0.9, kFrame);
  EXPECT_EQ(e->live_count(), 12u) << "none goes before its life is over";
  // Game time, not real time: at time scale 0 nothing ages or moves.
  const Vec3 before = e->position_of(e->particles()[0]);
  rt_->clock.set_time_scale(0);
  frames(30);
  EXPECT_EQ(e->position_of(e->particles()[0]), before);
  rt_->clock.set_time_scale(1);
  // Longer than the longest possible life of 2 seconds, whatever the particles have aged already.
  run_game_seconds(2.05, kFrame);
  EXPECT_EQ(e->live_count(), 0u);
  e->burst();
  EXPECT_EQ(e->live_count(), 12u) << "a burst on demand";
}

TEST_F(ParticlesTest, ParticlesGoTheSameWayAtAnyFrameRateAndASeedRepeatsThem) {
  // One second of game time in frames of 1 / rate; every particle outlives it.
  auto run = [&](int rate) {
    std::vector<Vec3> out;
    // An empty result makes the size check after the runs fail; ASSERT_TRUE cannot be used in a
    // lambda that returns a value.
    if (!load("Blank")) return out;
    // Seeded after the load and right before the emitter, so that the burst draws the same numbers
    // in each run and particle i is the same one in all three.
    engine::random().seed(99);
    ParticleEmitter* e = emitter("Boom", Vec3(3, 1, 5), [](ParticleEmitter& p) {
      smoke(p);
      // The shortest life is 3 x (1 - 0.3) = 2.1 seconds, so no particle dies within the second
      // and the lists stay comparable index by index.
      p.lifetime = 3;
      p.lifetime_spread = 0.3f;
    });
    for (int i = 0; i < rate; ++i) rt_->frame(1.0f / static_cast<float>(rate));
    for (const auto& p : e->particles()) out.push_back(e->position_of(p));
    return out;
  };
  const std::vector<Vec3> at60 = run(60), at30 = run(30), at144 = run(144);
  ASSERT_EQ(at60.size(), 12u);
  ASSERT_EQ(at30.size(), at60.size());
  ASSERT_EQ(at144.size(), at60.size());
  // Guards against an empty success: particles that never moved would agree at each frame rate
  // too.
  float moved = 0;
  for (std::size_t i = 0; i < at60.size(); ++i) {
    EXPECT_NEAR(glm::distance(at30[i], at60[i]), 0, 0.02f) << "particle " << i;
    EXPECT_NEAR(glm::distance(at144[i], at60[i]), 0, 0.02f) << "particle " << i;
    moved = std::max(moved, glm::distance(at60[i], Vec3(3, 1, 5)));
  }
  EXPECT_GT(moved, 1) << "they did fly out";
  // Seed 100 is used again after a burst with seed 99, so the match shows that the seed alone
  // decides the burst, not what was drawn before it.
  engine::random().seed(100);
  ParticleEmitter* other = emitter("Other", Vec3(3, 1, 5), smoke);
  engine::random().seed(99);
  ParticleEmitter* same = emitter("Same", Vec3(3, 1, 5), smoke);
  engine::random().seed(100);
  ParticleEmitter* again = emitter("Again", Vec3(3, 1, 5), smoke);
  EXPECT_NE(same->particles()[0].start_velocity, other->particles()[0].start_velocity) << "another seed, another burst";
  EXPECT_EQ(again->particles()[0].start_velocity, other->particles()[0].start_velocity);
}

TEST_F(ParticlesTest, DragAndGravityActAsTheyShould) {
  ASSERT_TRUE(load("Blank"));
  // Worked by hand: falling gives 5 x 1 - 10 x 1 / 2 = 0, and rising gives 6 - 3 x (1 - 0.135) =
  // 3.41. The cases with no drag matter on their own, since the limits v / k and g / k do not
  // exist for k = 0.
  struct Case {
    const char* what;
    float drag;
    Vec3 gravity;
    Vec3 velocity;
    float t;
    Vec3 expect;
  } cases[] = {
      {"straight on", 0, Vec3(0), Vec3(2, 0, 0), 1.5f, Vec3(3, 0, 0)},
      {"falling", 0, Vec3(0, -10, 0), Vec3(0, 5, 0), 1, Vec3(0, 0, 0)},
      // Slowed by drag it never gets further than v / k.
      {"slowed", 2, Vec3(0), Vec3(4, 0, 0), 50, Vec3(2, 0, 0)},
      // Rising smoke ends at the speed where drag balances the lift: g / k.
      {"rising", 1, Vec3(0, 3, 0), Vec3(0), 2, Vec3(0, 3 * 2 - 3 * (1 - std::exp(-2.0f)), 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleEmitter* e = emitter(c.what, Vec3(0), [&](ParticleEmitter& p) {
      p.count = 1;
      // With no random speed, `velocity` is all the particle starts with and the result can be
      // worked out exactly.
      p.speed_min = p.speed_max = 0;
      p.velocity = c.velocity;
      p.drag = c.drag;
      p.gravity = c.gravity;
      p.lifetime = 100;
    });
    // A copy: position_of works from the particle's start values and age, so setting the age asks
    // for any moment without running frames or touching the emitter.
    ParticleEmitter::Particle p = e->particles()[0];
    p.age = c.t;
    const Vec3 at = e->position_of(p);
    EXPECT_NEAR(glm::distance(at, c.expect), 0, 1e-3f) << at.x << " " << at.y << " " << at.z;
  }
}

TEST_F(ParticlesTest, SizeAndColourRunOverTheLife) {
  ASSERT_TRUE(load("Blank"));
  ParticleEmitter* e = emitter("Boom", Vec3(0), [](ParticleEmitter& p) {
    p.count = 1;
    p.lifetime = 2;
    // No spread, so the life is exactly 2 and the ages below are known fractions of it.
    p.lifetime_spread = 0;
    p.sizes = {1, 5, 3};
    p.colours = {Colour(1, 0.6f, 0.1f, 1), Colour(0.4f, 0.4f, 0.4f, 0.8f), Colour(0.3f, 0.3f, 0.3f, 0)};
  });
  ParticleEmitter::Particle p = e->particles()[0];
  // Three entries spread evenly over 2 seconds sit at ages 0, 1 and 2. Age 0.5 is half way between
  // the first two: size (1 + 5) / 2 = 3, red (1 + 0.4) / 2 = 0.7, alpha 0.9. Age 2 must give the
  // last entry itself.
  struct Case {
    float age, size;
    Colour colour;
  } cases[] = {
      {0, 1, Colour(1, 0.6f, 0.1f, 1)},       {0.5f, 3, Colour(0.7f, 0.5f, 0.25f, 0.9f)},
      {1, 5, Colour(0.4f, 0.4f, 0.4f, 0.8f)}, {1.5f, 4, Colour(0.35f, 0.35f, 0.35f, 0.4f)},
      {2, 3, Colour(0.3f, 0.3f, 0.3f, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("age " + std::to_string(c.age));
    p.age = c.age;
    EXPECT_NEAR(e->size_of(p), c.size, 1e-4f);
    EXPECT_NEAR(glm::distance(e->colour_of(p), c.colour), 0, 1e-4f);
  }
}

TEST_F(ParticlesTest, ScriptsCountTheLiveParticlesOfAnEffectAndBadValuesSayWhere) {
  ASSERT_TRUE(load("Blank"));
  SceneObject* root = rt_->world.create("Effect");
  EXPECT_FALSE(read_object_property(*root, "particles")) << "no emitter, no such part";
  emitter(
      "Fire", Vec3(0), [](ParticleEmitter& p) { p.count = 7; }, root);
  emitter(
      "Smoke", Vec3(0), [](ParticleEmitter& p) { p.count = 5; }, root);
  // Read from the root, which has no emitter of its own: the property adds up those of its
  // children, 7 + 5.
  auto n = read_object_property(*root, "particles");
  ASSERT_TRUE(n);
  EXPECT_EQ(*n, 12);
  testing::internal::CaptureStderr();
  ParticleEmitter* bad = emitter("Dud", Vec3(0), [](ParticleEmitter& p) { p.lifetime = 0; });
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bad->live_count(), 0u);
  EXPECT_NE(err.find("\"Dud\""), std::string::npos) << err;
  EXPECT_NE(err.find("lifetime"), std::string::npos) << err;
  // One line in all, so the bad value is told once and nothing else complains.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

TEST_F(ParticlesTest, TheRendererDrawsThemFacingTheCameraBlendedOrAdded) {
  rt_->set_screen_size(160, 90);
  auto* render = rt_->module<RenderModule>();
  struct Case {
    const char* what;
    bool additive;
    Colour colour;
    // The middle pixel against the sky behind it.
    bool redder, darker;
  } cases[] = {
      {"smoke is blended over the sky", false, Colour(0.3f, 0.3f, 0.3f, 1), false, true},
      {"fire adds its light", true, Colour(0.8f, 0.2f, 0, 1), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(load("Blank"));
    SceneObject* cam = rt_->world.create("Cam");
    cam->tag = "MainCamera";
    // Seen from the side: a sprite that did not face the camera would be edge-on and unseen.
    cam->set_position(Vec3(-10, 0, 0));
    cam->look_at(Vec3(0));
    cam->add<Camera>()->sky = Colour(0.5f, 0.6f, 0.8f, 1);
    emitter("Puff", Vec3(0), [&](ParticleEmitter& p) {
      p.count = 1;
      p.speed_min = p.speed_max = 0;
      p.lifetime = 10;
      p.sizes = {4};
      p.colours = {c.colour};
      p.additive = c.additive;
      p.texture = ResourceRef{"Particles/Spark"};
    });
    frames(1);
    std::string error;
    auto img = render->render_image(error);
    ASSERT_TRUE(img) << error;
    // The camera aims at the puff, so it covers the middle of the 160 x 90 picture; the corner
    // shows plain sky.
    const std::uint8_t* mid = img->pixel(80, 45);
    const std::uint8_t* edge = img->pixel(2, 2);
    // The sky is about 128 red and 204 blue. Grey smoke at full cover pulls both towards 77, while
    // fire can only raise red and, having no blue, leaves blue alone. Comparing with the flags
    // also checks that the other effect is absent.
    EXPECT_EQ(mid[0] > edge[0] + 40, c.redder) << int(mid[0]) << " against " << int(edge[0]);
    EXPECT_EQ(mid[2] + 60 < edge[2], c.darker) << int(mid[2]) << " against " << int(edge[2]);
  }
}

}  // namespace
