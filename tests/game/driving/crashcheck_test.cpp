// The train's crash handling on the Crashtest scene: a straight line with the player's train,
// the three tutorial volumes, a fail zone, two obstacles, a blocking object and another train's
// carriage, in that order along the line. Each test leaves on only what it drives into.
#include <filesystem>
#include <set>

#include "engine/audio/audio_source.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/driving/audiomanager.hpp"
#include "game/driving/crashcheck.hpp"
#include "game/driving/drag.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"
#include "game/levelflow/leveltarget.hpp"
#include "game/levelflow/tweentexture1.hpp"
#include "game/state/level.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

const char* const kHazards[] = {"Braketrigger", "Helptrigger", "Traintrigger", "Failzone",
                                "Rock1",        "Rock2",       "Crashblock",   "Carriage"};

class CrashcheckTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Menu::Trainnumber = 1;
    controls().brake = true;
    controls().lever = 0;
    crashcheck::iscrashed = false;
    Leveltarget::islevelcomplete = false;
  }
  void TearDown() override {
    Leveltarget::mee.reset();
    Audiomanager::mee.reset();
    tweentexture1::mee.reset();
    SceneTest::TearDown();
  }
  // The scene with only these hazards on, after its first frames.
  [[nodiscard]] testing::AssertionResult start(std::set<std::string> keep) {
    testing::AssertionResult loaded = load("Crashtest");
    if (!loaded) return loaded;
    for (const char* h : kHazards)
      if (!keep.count(h)) obj(h)->set_active(false);
    frames(2);
    return loaded;
  }
  void full_lever() {
    controls().brake = false;
    controls().lever = 0.2f;
  }
  RigidBody& tyre() { return *obj("Tyre1")->get<RigidBody>(); }
  int checkcrash_calls() { return obj("Leveltarget")->get<Leveltarget>()->checkcrashcalls; }
  AudioSource& crash_sound() { return *obj("Crashsoundobj")->get<AudioSource>(); }
  // Explosions alive now.
  std::vector<SceneObject*> explosions() {
    std::vector<SceneObject*> out;
    for (SceneObject* o : rt_->world.objects())
      if (o->name == "Explosion" && !o->destroy_pending()) out.push_back(o);
    return out;
  }
  // Runs frames until `done` holds; false after `limit` seconds of real time. Calls `each` every frame.
  template <class F, class G>
  bool run_until(F done, double limit, G each) {
    const double until = rt_->clock.real_time() + limit;
    while (!done()) {
      if (rt_->clock.real_time() > until) return false;
      frames(1);
      each();
    }
    return true;
  }
  template <class F>
  bool run_until(F done, double limit = 60) {
    return run_until(done, limit, [] {});
  }
};

TEST_F(CrashcheckTest, HittingTwoObstaclesGivesTwoExplosionsButOneCrash) {
  ASSERT_TRUE(start({"Rock1", "Rock2"}));
  full_lever();
  std::map<std::uint64_t, Vec3> seen;  // every explosion, where it went off
  int raised = 0;
  std::size_t crash_sounds = 0;
  bool was = crashcheck::iscrashed;
  auto watch = [&] {
    for (SceneObject* e : explosions()) seen.emplace(e->id(), e->position());
    crash_sounds = std::max(crash_sounds, crash_sound().one_shots());
    raised += crashcheck::iscrashed && !was;
    was = crashcheck::iscrashed;
  };
  ASSERT_TRUE(run_until([] { return crashcheck::iscrashed; }, 60, watch));
  const Vec3 body_at_crash = obj("Body")->position();
  ASSERT_TRUE(run_until([&] { return seen.size() >= 2; }, 10, watch)) << "the second obstacle was met";
  ASSERT_TRUE(run_until([&] { return tyre().speed() < 0.01f; }, 30, watch));
  EXPECT_EQ(seen.size(), 2u);
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(crashcheck::iscrashed);
  EXPECT_EQ(crash_sounds, 1u) << "one crash sound";
  EXPECT_FLOAT_EQ(obj("Audiomanager")->get<AudioSource>()->volume, 0) << "the running sound is muted";
  // The first went off just behind the train (5 m back from its body), where the body was.
  const Vec3 first = seen.begin()->second;
  EXPECT_NEAR(first.z, body_at_crash.z - 5, 1.0f);
  EXPECT_NEAR(first.x, body_at_crash.x, 1e-3f);
  EXPECT_NEAR(first.y, body_at_crash.y, 1e-3f);
  // The referee heard of it from the crash handling, and again from every sensor riding on the
  // body (front sensor, points sensor) that touched an obstacle (a trigger meeting an "Obstacle"),
  // which its once-only fail sequence absorbs; the crash itself was handled once, above.
  EXPECT_EQ(checkcrash_calls(), 1 + 2 * 2);
  // Explosions go 2 s after they came.
  seconds(2.1);
  EXPECT_TRUE(explosions().empty());
}

TEST_F(CrashcheckTest, ABlockAndACarriageExplodeWhereTheyStand) {
  struct Case {
    const char* hazard;
  } cases[] = {{"Crashblock"}, {"Carriage"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hazard);
    ASSERT_TRUE(start({c.hazard}));
    const Vec3 at = obj(c.hazard)->position();
    full_lever();
    std::vector<Vec3> booms;
    ASSERT_TRUE(run_until([] { return crashcheck::iscrashed; }, 60,
                          [&] {
                            for (SceneObject* e : explosions()) booms.push_back(e->position());
                          }));
    frames(1);
    for (SceneObject* e : explosions()) booms.push_back(e->position());
    ASSERT_FALSE(booms.empty());
    EXPECT_NEAR(glm::distance(booms.front(), at), 0, 0.05f);
    EXPECT_EQ(checkcrash_calls(), 1) << "a solid hit is reported once";
    EXPECT_EQ(crash_sound().one_shots(), 1u);
    // The explosion shows: particles fly and its blast is heard.
    SceneObject* boom = explosions().front();
    EXPECT_GT(boom->get<AudioSource>()->one_shots() + boom->get<AudioSource>()->main_playing(), 0u);
  }
}

TEST_F(CrashcheckTest, AHitCarriageIsThrownUpAndFallsThroughTheGround) {
  ASSERT_TRUE(start({"Carriage"}));
  SceneObject* carriage = obj("Carriage");
  ASSERT_EQ(carriage->get<RigidBody>(), nullptr) << "it stands as scenery until hit";
  const float y0 = carriage->position().y;
  full_lever();
  ASSERT_TRUE(run_until([] { return crashcheck::iscrashed; }));
  RigidBody* body = carriage->get<RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(carriage->layer, 8);
  EXPECT_FLOAT_EQ(body->mass, 0.1f);
  EXPECT_TRUE(body->interpolate);
  EXPECT_FALSE(body->kinematic);
  float top = y0, rise = 0;
  ASSERT_TRUE(run_until([&] { return carriage->position().y < -20; }, 20,
                        [&] {
                          top = std::max(top, carriage->position().y);
                          rise = std::max(rise, body->velocity().y);
                        }))
      << "it falls through the ground (layer 8 does not meet layer 0)";
  // Blown up by the explosion force: 30 x (1 - 5 / 100) over one 0.02 s step on 0.1 kg.
  EXPECT_NEAR(rise, 30 * 0.95f * 0.02f / 0.1f, 0.3f);
  EXPECT_GT(top, y0 + 1);
  EXPECT_TRUE(crashcheck::iscrashed);
  EXPECT_LT(obj("Body")->position().y, 3) << "the player's train stays on its rails";
}

TEST_F(CrashcheckTest, AFailZoneReportsTheLossButTheTrainDrivesOn) {
  ASSERT_TRUE(start({"Failzone"}));
  full_lever();
  ASSERT_TRUE(run_until([&] { return checkcrash_calls() > 0; }));
  const float speed = tyre().speed();
  seconds(1);
  EXPECT_FALSE(crashcheck::iscrashed);
  EXPECT_GT(tyre().speed(), speed + 0.5f) << "the lever still drives it";
  EXPECT_FLOAT_EQ(obj("Tyre1")->get<Move>()->Vehiclespeed, 4000);
  EXPECT_EQ(crash_sound().one_shots(), 0u);
  EXPECT_FALSE(crash_sound().playing());
  EXPECT_TRUE(explosions().empty());
  EXPECT_FLOAT_EQ(obj("Audiomanager")->get<AudioSource>()->volume, 1);
}

TEST_F(CrashcheckTest, TutorialsShowTheirHintAndScaleTimeOneSecondLaterOncePerLoad) {
  struct Case {
    const char* trigger;
    float scale;
    const char* hint;
    float hint_x;  // where the hint comes to rest
    const char* finger;
    float finger_alpha;
  } cases[] = {
      {"Braketrigger", 0, "Brake", 0.28f, "Finger1", 0.5f},
      {"Helptrigger", 0.05f, "Turntrack", 0.25f, "Finger1", 0.4f},
      {"Traintrigger", 0, "Traintrack", 0.25f, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    for (int load = 0; load < 2; ++load) {
      SCOPED_TRACE("load " + std::to_string(load + 1));
      ASSERT_TRUE(start({c.trigger}));
      full_lever();
      ASSERT_TRUE(run_until([&] { return !obj(c.trigger)->active(); }));
      const double met = rt_->clock.scene_time();
      EXPECT_FLOAT_EQ(rt_->clock.time_scale(), 1);
      ASSERT_TRUE(run_until([&] { return rt_->clock.time_scale() < 1; }, 5));
      EXPECT_NEAR(rt_->clock.scene_time() - met, 1, 1.5 / 60);
      EXPECT_FLOAT_EQ(rt_->clock.time_scale(), c.scale);
      // Under the slowed clock the tweens (0.5 s delay and 0.5 s fade) finish too.
      seconds(c.scale > 0 ? 25 : 0.1);
      if (c.scale == 0) {
        rt_->clock.set_time_scale(1);  // what touching the hint does; then it has had its time
        seconds(1.1);
        rt_->clock.set_time_scale(0);
      }
      auto& hint = *obj(c.hint)->get<ScreenTexture>();
      EXPECT_NEAR(hint.colour.a, 0.5f, 1e-3f);
      EXPECT_NEAR(obj(c.hint)->position().x, c.hint_x, 1e-3f);
      if (c.finger) {
        EXPECT_NEAR(obj(c.finger)->get<ScreenTexture>()->colour.a, c.finger_alpha, 1e-3f);
      }
      const Vec3 front = obj("Frontsensor")->position();
      frames(30);
      if (c.scale == 0) {
        EXPECT_EQ(obj("Frontsensor")->position(), front) << "frozen until the hint is touched";
      } else {
        EXPECT_GT(obj("Frontsensor")->position().z, front.z) << "creeping on";
      }
      // Once per load: with time back to normal, the rest of the train passes the place and
      // nothing slows it again.
      rt_->clock.set_time_scale(1);
      seconds(3);
      EXPECT_FLOAT_EQ(rt_->clock.time_scale(), 1);
    }
  }
}

TEST_F(CrashcheckTest, AReloadAfterACrashDrivesAgain) {
  ASSERT_TRUE(start({"Rock1"}));
  full_lever();
  ASSERT_TRUE(run_until([] { return crashcheck::iscrashed; }));
  controls().brake = true;  // what the lever publishes again on its first frame
  controls().lever = 0;
  ASSERT_TRUE(start({}));
  EXPECT_FALSE(crashcheck::iscrashed);
  full_lever();
  seconds(2);
  EXPECT_GT(tyre().speed(), 1) << "the reloaded train drives";
  EXPECT_FLOAT_EQ(obj("Tyre1")->get<Move>()->Vehiclespeed, 4000);
}

TEST_F(CrashcheckTest, WithoutTheExplosionOrTheHintsTheLevelGoesOnAndSaysWhatIsMissing) {
  // A content folder of our own, without the template; the scene loses its hints.
  testing_support::TempDir content;
  std::filesystem::copy(STOPLINE_CONTENT_DIR, content.path(), std::filesystem::copy_options::recursive);
  std::filesystem::remove(content.path() / "resources" / "Explosion.json");
  rt_.reset();
  clear_template_cache();
  content_root_ = content.path();
  SceneTest::SetUp();
  ASSERT_TRUE(start({"Braketrigger", "Rock1"}));
  for (const char* hint : {"Brake", "Finger1"}) rt_->world.destroy(obj(hint));
  frames(1);
  testing::internal::CaptureStderr();
  full_lever();
  ASSERT_TRUE(run_until([&] { return rt_->clock.time_scale() == 0; }));
  rt_->clock.set_time_scale(1);
  ASSERT_TRUE(run_until([] { return crashcheck::iscrashed; }));
  seconds(0.5);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_TRUE(explosions().empty());
  EXPECT_EQ(crash_sound().one_shots(), 1u) << "the crash is handled all the same";
  for (const char* what : {"\"Explosion\"", "\"Brake\"", "\"Finger1\""})
    EXPECT_NE(err.find(what), std::string::npos) << what << " not named in: " << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 3) << err;
}

}  // namespace
