// The cost of the whole headless frame of each level and of the test track (rails, Bullet,
// contacts and triggers, every behaviour, timers, tweens, the GUI pass) beside plain Bullet doing
// what the same run asked of it, step by step, and the ratio of the two: what our layer costs on
// top of Bullet. Then a yard of 300 crates left alone, with bodies coming, going and switching off
// and on every frame, and with the whole world made anew every frame: what a change costs.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/core/engine.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/frontend/menu.hpp"
#include "game/game.hpp"

namespace {

// A scene from its start with train 5, one fixed step a frame, driven as the command-line tests'
// player drives it: once the level hands over its controls (3.5 s in), a finger pushes the speed
// lever to its top (at 1280 x 720, where the lever is drawn), and a tutorial hint that stops or
// slows the game is tapped the frame it does. The frames before kWarmFrames bring the train under
// way, the kSegmentFrames after them are what is timed: the train is then 6 to 22 s into its run
// and not yet at the first stop of any level (level 3's, at 300 m, is the nearest), so every
// frame is one of a run under way. Every run of a scene is the same run (fixed frame time, the
// runtime's own seed, a store of its own).
constexpr int kWarmFrames = 300;
constexpr int kSegmentFrames = 800;

struct Run {
  std::unique_ptr<engine::Runtime> rt;
  engine::Input* input = nullptr;
  int lever = 0;         // the finger's frames on the lever so far (3: done)
  bool tapping = false;  // a hint is being tapped: the pointer comes up next frame

  explicit Run(const std::string& scene) {
    // The progress store in memory, new for each run: what a run does never depends on the runs
    // before it (a level's hints show until the store says they were met).
    rt = std::make_unique<engine::Runtime>(engine::RuntimeOptions{});
    engine::add_standard_modules(*rt);
    input = rt->module<engine::Input>();
    Menu::Trainnumber = 5;
    if (auto err = rt->load_now(scene)) std::fprintf(stderr, "%s\n", err->text().c_str());
  }

  void hand() {
    if (lever < 3 && rt->clock.scene_time() > 3.5) {
      const engine::TouchPhase phases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                           engine::TouchPhase::Ended};
      input->feed_touch(1, phases[lever], engine::Vec2(1170, lever == 0 ? 110 : 300));
      ++lever;
    }
    if (tapping) {
      input->feed_pointer_up();
      tapping = false;
    } else if (rt->clock.time_scale() < 0.2f) {
      for (const char* hint : {"Speedlever", "Turntrack", "Traintrack", "Brake"})
        if (const engine::SceneObject* o = rt->world.find(hint))
          if (const auto* t = o->get<engine::ScreenTexture>()) {
            const engine::Rect r = t->screen_rect();
            input->feed_pointer_down(engine::Vec2(r.x + r.w / 2, r.y + r.h / 2));
            tapping = true;
            break;
          }
    }
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      hand();
      rt->frame(engine::Clock::kFixedStep);
    }
  }
};

// The whole headless frame of the game: input, behaviours, rails, Bullet, contacts and triggers
// delivered, timers, tweens, the GUI pass. Each iteration is one segment of a fresh run.
void BM_LevelFrame(benchmark::State& state, std::string scene) {
  float metres = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto run = std::make_unique<Run>(scene);
    run->frames(kWarmFrames);
    const engine::SceneObject* train = run->rt->world.find_with_tag("Playerbody");
    const engine::Vec3 from = train ? train->position() : engine::Vec3(0.0f);
    state.ResumeTiming();
    run->frames(kSegmentFrames);
    state.PauseTiming();
    if (train) metres = glm::length(train->position() - from);
    run.reset();
    state.ResumeTiming();
  }
  state.counters["frames"] = kSegmentFrames;
  state.counters["metres"] = metres;  // how far the train went in the segment
}

// Where every Bullet object stood after each fixed step of a run, and which were there.
struct Recording {
  struct Pose {
    std::uint64_t object;
    int ordinal;  // among the Bullet objects of that scene object, in the module's order
    btTransform at;
  };
  std::vector<std::vector<Pose>> steps;
};

// Added after the physics module, so its step comes right after Bullet's and reads what it left.
struct StepRecorder : engine::Module {
  engine::Physics* physics = nullptr;
  Recording* into = nullptr;
  void physics_step(float) override {
    if (!into) return;
    auto& step = into->steps.emplace_back();
    std::map<std::uint64_t, int> seen;
    physics->visit_collision_objects([&](const engine::Physics::BulletObject& o) {
      const std::uint64_t id = o.owner.id();
      step.push_back({id, seen[id]++, o.object.getWorldTransform()});
    });
  }
};

// Plain Bullet doing for the same bodies what the level's run asked of ours, step by step: the
// same collision objects and shapes, every body that is not kinematic in the scene a dynamic
// Bullet body with its mass, inertia, gravity and friction: a free one (a rock let fall) moved by
// the solver from its speed as the segment began, one on the rails (a train's car, which our
// rails move) driven along the run's path by the velocity that takes it to where the run had it
// after that step, as a program would drive a body along a path in plain Bullet; kinematic bodies
// and moved scenery put where the run put them (only when they moved); every pair through the
// module's own filter, and after each step a contact test per trigger. Our rails, behaviours,
// contact and trigger diffing and delivery, and the rest of the frame are what it leaves out.
void BM_LevelBullet(benchmark::State& state, std::string scene) {
  // The run's poses, from a run of its own: a run is the same every time.
  Recording rec;
  {
    Run run(scene);
    auto& recorder = static_cast<StepRecorder&>(run.rt->add_module(std::make_unique<StepRecorder>()));
    recorder.physics = run.rt->module<engine::Physics>();
    run.frames(kWarmFrames);
    recorder.into = &rec;
    run.frames(kSegmentFrames);
    recorder.into = nullptr;
  }
  // The same run again up to the segment's start, kept as it stands: its shapes and its filter.
  Run run(scene);
  run.frames(kWarmFrames);
  engine::Physics* physics = run.rt->module<engine::Physics>();

  struct Filter : btOverlapFilterCallback {
    engine::Physics* physics = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      return physics->may_touch(*static_cast<btCollisionObject*>(a->m_clientObject),
                                *static_cast<btCollisionObject*>(b->m_clientObject));
    }
  } filter;
  filter.physics = physics;

  struct Source {
    const btCollisionObject* object;
    std::uint64_t owner;
    int ordinal;
    bool trigger, body, dynamic, driven;  // driven: on the rails, dynamic here and steered
    float mass;
  };
  std::vector<Source> sources;
  {
    std::map<std::uint64_t, int> seen;
    physics->visit_collision_objects([&](const engine::Physics::BulletObject& o) {
      const std::uint64_t id = o.owner.id();
      sources.push_back({&o.object, id, seen[id]++, o.trigger, o.body, o.dynamic, o.rails, o.mass});
    });
  }
  // Per step, the pose of each placed object when it moved since the step before (-1: it did not,
  // or the run no longer had it).
  std::map<std::pair<std::uint64_t, int>, std::size_t> index;
  for (std::size_t i = 0; i < sources.size(); ++i) index[{sources[i].owner, sources[i].ordinal}] = i;
  std::vector<std::vector<std::pair<std::size_t, btTransform>>> moves(rec.steps.size());
  std::vector<btTransform> last(sources.size());
  for (std::size_t i = 0; i < sources.size(); ++i) last[i] = sources[i].object->getWorldTransform();
  std::size_t unmatched = 0;
  for (std::size_t k = 0; k < rec.steps.size(); ++k) {
    for (const Recording::Pose& p : rec.steps[k]) {
      auto it = index.find({p.object, p.ordinal});
      if (it == index.end()) {
        ++unmatched;
        continue;
      }
      const std::size_t i = it->second;
      // A free body goes where the solver takes it; a driven one is steered to every pose.
      if (sources[i].dynamic || (!sources[i].driven && p.at == last[i])) continue;
      last[i] = p.at;
      moves[k].emplace_back(i, p.at);
    }
  }

  struct Overlaps : btCollisionWorld::ContactResultCallback {
    engine::Physics* physics = nullptr;
    const btCollisionObject* self = nullptr;
    std::vector<std::pair<const btCollisionObject*, int>> hits;
    bool needsCollision(btBroadphaseProxy* other) const override {
      return physics->may_touch(*self, *static_cast<btCollisionObject*>(other->m_clientObject));
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      if (cp.getDistance() >= 0) return 0;
      const bool self_first = w0->getCollisionObject() == self;
      hits.emplace_back(self_first ? w1->getCollisionObject() : w0->getCollisionObject(), self_first ? i1 : i0);
      return 0;
    }
  };

  std::size_t found = 0, dynamic = 0, placed = 0, triggers = 0;
  for (auto _ : state) {
    state.PauseTiming();
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, -9.81f, 0));
    world.getPairCache()->setOverlapFilterCallback(&filter);
    std::vector<std::unique_ptr<btCollisionObject>> copies;
    std::vector<btCollisionObject*> trigger_copies;
    dynamic = placed = 0;
    for (const Source& s : sources) {
      btCollisionShape* shape = const_cast<btCollisionShape*>(s.object->getCollisionShape());
      std::unique_ptr<btCollisionObject> c;
      if (s.body) {
        const btRigidBody* from = btRigidBody::upcast(s.object);
        const bool moved = s.dynamic || s.driven;
        const float mass = std::max(s.mass, 1e-4f);
        btVector3 inertia(0, 0, 0);
        if (moved) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(moved ? mass : 0, nullptr, shape, inertia);
        info.m_friction = from->getFriction();
        info.m_restitution = from->getRestitution();
        auto rb = std::make_unique<btRigidBody>(info);
        if (moved) {
          rb->setLinearVelocity(from->getLinearVelocity());
          rb->setAngularVelocity(from->getAngularVelocity());
          if (s.dynamic) rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);  // its own gravity below
          ++dynamic;
        } else {
          rb->setCollisionFlags(rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
          rb->setActivationState(DISABLE_DEACTIVATION);
          ++placed;
        }
        c = std::move(rb);
      } else {
        c = std::make_unique<btCollisionObject>();
        c->setCollisionShape(shape);
        c->setCollisionFlags(s.object->getCollisionFlags());
      }
      c->setUserPointer(s.object->getUserPointer());  // what the filter reads
      c->setWorldTransform(s.object->getWorldTransform());
      if (s.body) {
        auto* rb = static_cast<btRigidBody*>(c.get());
        world.addRigidBody(rb, 1, -1);  // takes the world's gravity
        if (s.dynamic) rb->setGravity(btRigidBody::upcast(s.object)->getGravity());
      } else {
        world.addCollisionObject(c.get(), 1, -1);
      }
      if (s.trigger) trigger_copies.push_back(c.get());
      copies.push_back(std::move(c));
    }
    triggers = trigger_copies.size();
    state.ResumeTiming();
    for (const auto& step : moves) {
      for (const auto& [i, at] : step) {
        if (!sources[i].driven) {
          copies[i]->setWorldTransform(at);
          continue;
        }
        auto* rb = static_cast<btRigidBody*>(copies[i].get());
        btVector3 linear, angular;
        btTransformUtil::calculateVelocity(rb->getWorldTransform(), at, engine::Clock::kFixedStep, linear, angular);
        rb->setLinearVelocity(linear);
        rb->setAngularVelocity(angular);
        rb->activate();
      }
      world.stepSimulation(engine::Clock::kFixedStep, 0, engine::Clock::kFixedStep);
      for (btCollisionObject* t : trigger_copies) {
        Overlaps test;
        test.physics = physics;
        test.self = t;
        world.contactTest(t, test);
        found += test.hits.size();
      }
    }
    state.PauseTiming();
    for (auto& c : copies) world.removeCollisionObject(c.get());
    copies.clear();
    state.ResumeTiming();
  }
  benchmark::DoNotOptimize(found);
  state.counters["frames"] = static_cast<double>(rec.steps.size());
  state.counters["objects"] = static_cast<double>(sources.size());
  state.counters["dynamic"] = static_cast<double>(dynamic);
  state.counters["kinematic"] = static_cast<double>(placed);
  state.counters["triggers"] = static_cast<double>(triggers);
  if (unmatched) state.counters["unmatched"] = static_cast<double>(unmatched);
}

const char* const kScenes[] = {"Testtrack", "Level1", "Level2", "Level3", "Level4", "Level5",
                               "Level6",    "Level7", "Level8", "Level9", "Level10"};

[[maybe_unused]] const bool kLevelBenches = [] {
  for (const char* scene : kScenes) {
    benchmark::RegisterBenchmark((std::string("BM_LevelFrame/") + scene).c_str(), BM_LevelFrame, scene)
        ->Iterations(4)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_LevelBullet/") + scene).c_str(), BM_LevelBullet, scene)
        ->Iterations(4)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

engine::SceneObject* crate(engine::World& world, const engine::Vec3& at) {
  engine::SceneObject* o = world.create("Crate");
  o->set_position(at);
  o->add<engine::BoxCollider>();
  o->add<engine::RigidBody>();
  return o;
}

struct Yard {
  std::unique_ptr<engine::Runtime> rt;
  std::vector<engine::SceneObject*> crates;
};

// 300 crates in rows 1.5 m apart, resting (and soon asleep) on the ground.
Yard yard() {
  engine::RuntimeOptions options;
  options.data_dir = "/tmp/stopline-bench";
  Yard y{std::make_unique<engine::Runtime>(options), {}};
  engine::add_standard_modules(*y.rt);
  if (auto err = y.rt->load_now("Blank")) std::fprintf(stderr, "%s\n", err->text().c_str());
  engine::SceneObject* ground = y.rt->world.create("Ground");
  ground->set_position({0, -0.5f, 0});
  ground->add<engine::BoxCollider>()->size = {100, 1, 100};
  for (int i = 0; i < 300; ++i)
    y.crates.push_back(crate(y.rt->world, {(i % 20 - 10) * 1.5f, 0.5f, (i / 20 - 7) * 1.5f}));
  for (int i = 0; i < 150; ++i) y.rt->frame(engine::Clock::kFixedStep);
  return y;
}

void BM_YardSteadyFrame(benchmark::State& state) {
  Yard y = yard();
  for (auto _ : state) y.rt->frame(engine::Clock::kFixedStep);
  state.counters["objects"] = static_cast<double>(y.rt->module<engine::Physics>()->collision_object_count());
}
BENCHMARK(BM_YardSteadyFrame);

// Each frame one crate is added (dropped beside the rows), the one added before is destroyed,
// one crate of the rows is switched off and the one switched off before is switched back on.
void BM_YardChangingFrame(benchmark::State& state) {
  Yard y = yard();
  engine::SceneObject* added = nullptr;
  std::size_t off = 0;
  for (auto _ : state) {
    y.crates[off]->set_active(true);
    off = (off + 7) % y.crates.size();
    y.crates[off]->set_active(false);
    if (added) y.rt->world.destroy(added);
    added = crate(y.rt->world, {0, 3, -20});
    y.rt->frame(engine::Clock::kFixedStep);
  }
}
BENCHMARK(BM_YardChangingFrame);

// The same yard with every Bullet object made anew each frame, as any change once did.
void BM_YardRemadeWholeFrame(benchmark::State& state) {
  Yard y = yard();
  engine::Physics* physics = y.rt->module<engine::Physics>();
  for (auto _ : state) {
    physics->scene_loaded();
    y.rt->frame(engine::Clock::kFixedStep);
  }
}
BENCHMARK(BM_YardRemadeWholeFrame);

// Keeps the time per iteration of each benchmark (by its name without the iteration count) to
// print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> per_iteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs)
      if (r.iterations > 0)
        per_iteration[r.run_name.function_name] =
            r.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  register_game();
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Seconds per iteration; a level's iterations are one segment each.
  std::string dearest;
  double dearest_frame = 0;
  bool header = false;
  for (const char* scene : kScenes) {
    auto frame = reporter.per_iteration.find(std::string("BM_LevelFrame/") + scene);
    auto base = reporter.per_iteration.find(std::string("BM_LevelBullet/") + scene);
    if (frame == reporter.per_iteration.end()) continue;
    if (!header) {
      std::printf("\n%-10s %16s %16s %7s\n", "one frame", "ours", "plain Bullet", "ratio");
      header = true;
    }
    const double ours = frame->second / kSegmentFrames * 1e6;
    if (base != reporter.per_iteration.end() && base->second > 0) {
      const double bullet = base->second / kSegmentFrames * 1e6;
      std::printf("%-10s %13.2f us %13.2f us %7.2f\n", scene, ours, bullet, ours / bullet);
    } else {
      std::printf("%-10s %13.2f us\n", scene, ours);
    }
    if (std::string(scene) != "Testtrack" && ours > dearest_frame) {
      dearest_frame = ours;
      dearest = scene;
    }
  }
  if (!dearest.empty()) std::printf("the dearest level: %s\n\n", dearest.c_str());
  auto steady = reporter.per_iteration.find("BM_YardSteadyFrame");
  if (steady != reporter.per_iteration.end() && steady->second > 0) {
    for (const char* name : {"BM_YardChangingFrame", "BM_YardRemadeWholeFrame"})
      if (auto it = reporter.per_iteration.find(name); it != reporter.per_iteration.end())
        std::printf("%s / steady yard frame: %.2f\n", name, it->second / steady->second);
  }
  return 0;
}
