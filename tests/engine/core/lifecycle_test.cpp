// The lifecycle and frame order of behaviours, scene loads and survivors, on the Sandbox scene.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/class_registry.hpp"
#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;

class LifecycleTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // The journal and the published instance are static and outlast a single test, so what an
    // earlier test left there would break the exact comparisons below.
    Counter::journal.clear();
    Publisher::mee.reset();
  }
};

TEST_F(LifecycleTest, CreationCallsRunAtLoadInFileOrderAndFirstFramesComeNextFrame) {
  ASSERT_TRUE(load("Sandbox"));
  // Active objects only; the inactive Sleeper waits.
  std::vector<std::string> created = {"Root:created", "Child:created", "Survivor:created", "Crate1:created"};
  EXPECT_EQ(Counter::journal, created);
  // Loading runs creation calls only; the first frame waits until a frame is actually run.
  EXPECT_EQ(behaviour<Counter>("Root").FirstFrames, 0);
  frames(1);
  EXPECT_EQ(behaviour<Counter>("Root").FirstFrames, 1);
  EXPECT_EQ(behaviour<Counter>("Root").Frames, 1);
  frames(5);
  auto& root = behaviour<Counter>("Root");
  EXPECT_EQ(root.Created, 1);
  EXPECT_EQ(root.FirstFrames, 1);
  EXPECT_EQ(root.Frames, 6);
  EXPECT_EQ(root.GuiPasses, 6);
  // 6 frames of 1/60 s hold five fixed steps of 0.02 s.
  EXPECT_EQ(root.PhysicsSteps, 5);
  // Six frames ran, yet each call is listed once, at its first occurrence. The physics step comes
  // last because the first frame brings only 1/60 s, less than the 0.02 s a step needs.
  EXPECT_EQ(root.Order, "created first_frame frame gui physics_step");
}

TEST_F(LifecycleTest, InactiveObjectGetsItsCreationCallWhenFirstActivated) {
  ASSERT_TRUE(load("Sandbox"));
  frames(3);
  auto& sleeper = behaviour<Counter>("Sleeper");
  EXPECT_EQ(sleeper.Created, 0);
  // The creation call runs inside set_active itself, before any frame, while the first frame still
  // waits for the next one.
  obj("Sleeper")->set_active(true);
  EXPECT_EQ(sleeper.Created, 1);
  EXPECT_EQ(sleeper.FirstFrames, 0);
  frames(1);
  EXPECT_EQ(sleeper.FirstFrames, 1);
  obj("Sleeper")->set_active(false);
  obj("Sleeper")->set_active(true);
  frames(1);
  EXPECT_EQ(sleeper.Created, 1) << "creation and first frame happen once";
  EXPECT_EQ(sleeper.FirstFrames, 1);
}

TEST_F(LifecycleTest, DeactivatingAParentStopsItsChildrensCalls) {
  ASSERT_TRUE(load("Sandbox"));
  frames(2);
  obj("Root")->set_active(false);
  // The count is taken after the parent is switched off, so the three frames that follow must add
  // nothing to it.
  int child_frames = behaviour<Counter>("Child").Frames;
  frames(3);
  EXPECT_EQ(behaviour<Counter>("Child").Frames, child_frames);
  // active() takes the ancestors into account, active_self() only the object's own flag, which
  // switching off the parent leaves alone.
  EXPECT_FALSE(obj("Child")->active());
  EXPECT_TRUE(obj("Child")->active_self());
  obj("Root")->set_active(true);
  frames(1);
  EXPECT_EQ(behaviour<Counter>("Child").Frames, child_frames + 1);
}

TEST_F(LifecycleTest, BehaviourSwitchedOnLaterGetsItsFirstFrameThen) {
  ASSERT_TRUE(load("Blank"));
  engine::SceneObject* o = rt_->world.create("Late");
  auto c = std::make_shared<Counter>();
  // Switched off before it is added, so that the creation call meets a disabled behaviour on an
  // active object.
  c->set_enabled(false);
  o->add_component(c);
  EXPECT_EQ(c->Created, 1) << "creation calls do not wait for the switch";
  frames(3);
  EXPECT_EQ(c->FirstFrames, 0);
  EXPECT_EQ(c->Frames, 0);
  c->set_enabled(true);
  frames(1);
  EXPECT_EQ(c->FirstFrames, 1);
  EXPECT_EQ(c->Frames, 1);
}

TEST_F(LifecycleTest, LoadRequestedMidFrameTakesEffectAtTheFramesEnd) {
  ASSERT_TRUE(load("Sandbox"));
  engine::NameResolver none;
  auto& loader = behaviour<Loader>("Loader");
  loader.Target = "blank";  // letter case does not matter
  // Counted in frames: the request comes in the second one, so the scene is still Sandbox after
  // the first.
  loader.Frames = 2;
  frames(1);
  EXPECT_EQ(rt_->scene_name(), "Sandbox");
  frames(1);
  // The GUI pass of the requesting frame still ran in the old scene; the new one runs after it.
  EXPECT_EQ(rt_->scene_name(), "Blank");
  EXPECT_EQ(obj("Root"), nullptr);
  ASSERT_NE(obj("Marker"), nullptr);
  // The new scene's creation calls ran at the end of the requesting frame, but its first frames
  // belong to the next.
  EXPECT_EQ(behaviour<Counter>("Marker").Created, 1);
  EXPECT_EQ(behaviour<Counter>("Marker").FirstFrames, 0);
  frames(1);
  EXPECT_EQ(behaviour<Counter>("Marker").FirstFrames, 1);
}

TEST_F(LifecycleTest, LoaderSeesOldSceneInItsGuiCall) {
  ASSERT_TRUE(load("Sandbox"));
  auto& loader = behaviour<Loader>("Loader");
  loader.Target = "Blank";
  loader.Frames = 1;
  // Shares ownership of the behaviour, so that what it noted can still be read once the load has
  // freed its object.
  auto keep = obj("Loader")->get_shared<Loader>();
  frames(1);
  EXPECT_EQ(keep->SceneInGui, "Sandbox");
  EXPECT_EQ(keep->object(), nullptr) << "its object went with the old scene";
}

TEST_F(LifecycleTest, SurvivorKeepsItsStateAndRoutinesAcrossLoads) {
  ASSERT_TRUE(load("Sandbox"));
  seconds(1.2);
  // These references stay good across the load only because the survivor's object is carried over
  // and not made again.
  auto& steps = behaviour<Stepper>("Survivor");
  auto& counter = behaviour<Counter>("Survivor");
  EXPECT_EQ(steps.Steps, 2);  // every 0.5 s
  int frames_before = counter.Frames;
  // The load waits for the end of the next frame, so the survivor gets exactly one frame call
  // before the checks below.
  ASSERT_TRUE(rt_->request_load("Blank"));
  frames(1);
  EXPECT_EQ(rt_->scene_name(), "Blank");
  ASSERT_EQ(obj("Survivor"), steps.object());
  EXPECT_EQ(counter.Frames, frames_before + 1);
  EXPECT_EQ(counter.FirstFrames, 1) << "a survivor does not start again";
  // About 2.2 s have passed by the end of this: steps fell at 0.5, 1.0, 1.5 and 2.0, and the next
  // is due at 2.5.
  seconds(1.0);
  EXPECT_EQ(steps.Steps, 4) << "its routine runs on in the new scene";
}

TEST_F(LifecycleTest, PublishedInstanceDataOutlivesItsScene) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  ASSERT_TRUE(Publisher::mee);
  EXPECT_EQ(Publisher::mee->object()->name, "Published");
  ASSERT_TRUE(load("Blank"));
  EXPECT_EQ(obj("Published"), nullptr);
  ASSERT_TRUE(Publisher::mee);
  EXPECT_EQ(Publisher::mee->Value, 7);
  // The static pointer keeps the behaviour and its data alive, but not the object, so its link to
  // the object must read null after the load.
  EXPECT_EQ(Publisher::mee->object(), nullptr);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameOrAfterItsDelay) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  engine::SceneObject* crate = obj("Crate1");
  // A reference turns null when its object is freed, whereas a raw pointer would dangle; that
  // makes it the way to ask about the lid afterwards.
  engine::ObjectRef lid(obj("Lid"));
  rt_->world.destroy(crate);
  EXPECT_EQ(obj("Crate1"), crate) << "still there until the frame ends";
  frames(1);
  EXPECT_EQ(obj("Crate1"), nullptr);
  EXPECT_FALSE(lid) << "children go with their parent";

  engine::ObjectRef root(obj("Root"));
  rt_->world.destroy(obj("Root"), 1.0f);
  // 0.95 s falls just short of the 1 s delay, and the further 0.1 s goes past it.
  seconds(0.95);
  EXPECT_TRUE(root);
  seconds(0.1);
  EXPECT_FALSE(root);
}

TEST_F(LifecycleTest, AppPauseAndFocusReachLiveBehaviours) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  // Both calls reach the behaviours directly; no frame is run before the counts are read.
  rt_->app_paused(true);
  rt_->app_focus(false);
  EXPECT_EQ(behaviour<Counter>("Root").Pauses, 1);
  EXPECT_EQ(behaviour<Counter>("Root").Focuses, 1);
  EXPECT_EQ(behaviour<Counter>("Sleeper").Pauses, 0) << "inactive objects are not called";
}

TEST_F(LifecycleTest, ScenesLoadWithoutRegardToLetterCaseAndReportProgress) {
  ASSERT_TRUE(load("sAnDbOx"));
  EXPECT_EQ(rt_->scene_name(), "Sandbox");
  EXPECT_EQ(rt_->scene_progress("SANDBOX"), 1.0f);
  EXPECT_EQ(rt_->scene_progress("Nowhere"), 0.0f);
  // An unknown name is refused at the request, and the frame that follows must leave the current
  // scene in place.
  EXPECT_FALSE(rt_->request_load("Nowhere"));
  frames(1);
  EXPECT_EQ(rt_->scene_name(), "Sandbox");
  // The tests' own loader turns a missing scene into a failure that says which.
  testing::AssertionResult missing = load("Nowhere");
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("no scene named \"Nowhere\""), std::string::npos) << missing.message();
}

namespace {

// Does one thing to other behaviours from inside a pass, the first time that pass reaches it.
class Meddler : public engine::Behaviour {
 public:
  std::function<void()> in_first_frame, in_frame;
  void first_frame() override { run(in_first_frame); }
  void frame() override { run(in_frame); }

 private:
  // The slot is emptied before the action runs, so it runs once only. The action lives in a local
  // meanwhile, and may put a new one in the slot without destroying itself.
  static void run(std::function<void()>& action) {
    if (auto act = std::exchange(action, nullptr)) act();
  }
};

class FrameCounter : public engine::Behaviour {
 public:
  int Frames = 0;
  void frame() override { ++Frames; }
};
// Notes its object's name in a shared journal at each frame call.
class FrameJournal : public engine::Behaviour {
 public:
  // Must be set before the object's next frame, as frame() uses it without a check.
  std::vector<std::string>* journal = nullptr;
  void frame() override { journal->push_back(object()->name); }
};

// Overrides nothing itself: its frame call comes from the class between it and the base.
class InheritsFrame : public FrameCounter {};

// The frame's passes skip a behaviour only for calls its class leaves to the base.
static_assert(engine::hooks_used<Counter>() == engine::kUsesEveryHook);
static_assert(engine::hooks_used<Ticker>() == 0);
static_assert(engine::hooks_used<Loader>() == (engine::kUsesFrame | engine::kUsesGui));
static_assert(engine::hooks_used<Guiprobe>() == engine::kUsesGui);
// The override sits in FrameCounter, so looking only at what the class itself declares would miss
// it and its frame calls would be skipped.
static_assert(engine::hooks_used<InheritsFrame>() == engine::kUsesFrame);

}  // namespace

// Early (a Counter), then Meddler, then Holder with its child Late (a Counter), made in that order
// on the Blank scene; every one has had its first frame.
class MidPassTest : public LifecycleTest {
 protected:
  // The order of creation is the order of the passes, which the tests rely on for "earlier" and
  // "later". The closing frame uses up the first frames, so that later counts hold only what a
  // test causes.
  void SetUp() override {
    LifecycleTest::SetUp();
    ASSERT_TRUE(load("Blank"));
    early = rt_->world.create("Early");
    early->add<Counter>();
    meddler = rt_->world.create("Meddler")->add<Meddler>();
    holder = rt_->world.create("Holder");
    late = rt_->world.create("Late", holder);
    late->add<Counter>();
    frames(1);
  }
  Counter& counter(engine::SceneObject* o) { return *o->get<Counter>(); }

  engine::SceneObject *early = nullptr, *holder = nullptr, *late = nullptr;
  Meddler* meddler = nullptr;
};

TEST_F(MidPassTest, ChangesFromTheFramePassReachOtherBehavioursAsTheyStandWhenTheirTurnComes) {
  using T = std::remove_reference_t<decltype(*this)>;
  using O = engine::SceneObject*;
  // The counts are what the target gains: frame and GUI calls in the meddled frame, then frame
  // calls in the one after. An earlier target switched off by the meddler gives 1, 0, 0: its frame
  // call had already come, but the GUI pass was still ahead.
  struct Case {
    const char* what;
    bool on_early;                   // the target: Early (before the meddler) or Late (after it)
    std::function<void(T&)> before;  // between frames, before the meddled frame
    std::function<void(T&, O)> act;
    int frames_now, guis_now, frames_next;  // frames_next -1: gone
  };
  const Case cases[] = {
      {"later one switched off", false, nullptr, [](T&, O o) { o->get<Counter>()->set_enabled(false); }, 0, 0, 0},
      {"later one deactivated", false, nullptr, [](T&, O o) { o->set_active(false); }, 0, 0, 0},
      {"later one's parent deactivated", false, nullptr, [](T& t, O) { t.holder->set_active(false); }, 0, 0, 0},
      {"later one destroyed: it goes at the frame's end", false, nullptr, [](T& t, O o) { t.rt_->world.destroy(o); }, 1,
       1, -1},
      {"later one switched off and on again", false, nullptr,
       [](T&, O o) {
         o->get<Counter>()->set_enabled(false);
         o->get<Counter>()->set_enabled(true);
       },
       1, 1, 1},
      {"later one switched on", false, [](T& t) { t.counter(t.late).set_enabled(false); },
       [](T&, O o) { o->get<Counter>()->set_enabled(true); }, 1, 1, 1},
      {"later one activated", false, [](T& t) { t.late->set_active(false); }, [](T&, O o) { o->set_active(true); }, 1,
       1, 1},
      {"earlier one switched off: its frame call came first", true, nullptr,
       [](T&, O o) { o->get<Counter>()->set_enabled(false); }, 1, 0, 0},
      {"earlier one switched on: the GUI pass is its first", true, [](T& t) { t.counter(t.early).set_enabled(false); },
       [](T&, O o) { o->get<Counter>()->set_enabled(true); }, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case changes the world, so each starts from a fresh one. SetUp also replaces the
    // object pointers, which is why the target is picked only after it.
    TearDown();
    SetUp();
    if (c.before) {
      c.before(*this);
      // Lets the preparation settle for a whole frame, so that the counts taken below start from
      // that state.
      frames(1);
    }
    engine::SceneObject* target = c.on_early ? early : late;
    engine::ObjectRef ref(target);
    // Keeps the counter readable after its object is freed, while the reference above tells
    // whether the object itself is gone.
    auto kept = target->get_shared<Counter>();
    const int frames0 = kept->Frames, guis0 = kept->GuiPasses;
    // Runs inside the next frames(1), so the captured case and target are still there when it is
    // called.
    meddler->in_frame = [this, &c, target] { c.act(*this, target); };
    frames(1);
    EXPECT_EQ(kept->Frames - frames0, c.frames_now);
    EXPECT_EQ(kept->GuiPasses - guis0, c.guis_now);
    frames(1);
    if (c.frames_next < 0) {
      EXPECT_FALSE(ref);
      EXPECT_EQ(kept->Frames - frames0, c.frames_now) << "a freed object's behaviour is called no more";
    } else {
      // Takes off the meddled frame's share to leave only the second frame. For the earlier one
      // switched on, 1 - 0 must equal 1.
      EXPECT_EQ(kept->Frames - frames0 - c.frames_now, c.frames_next);
    }
  }
}

TEST_F(MidPassTest, BehavioursAddedDuringTheFramePassHaveTheirFirstFrameNextFrame) {
  Counter* on_new = nullptr;
  Counter* on_late = nullptr;
  meddler->in_frame = [&] {
    on_new = rt_->world.create("New")->add<Counter>();
    // Late lies ahead of the meddler and already has a Counter that is called in this pass; the
    // added one must wait all the same.
    on_late = late->add<Counter>();
  };
  frames(1);
  for (Counter* c : {on_new, on_late}) {
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Created, 1) << "creation calls run at once";
    // The counts are summed so that one check covers the rest of that frame: the GUI pass and
    // physics steps must pass the new behaviours by as well.
    EXPECT_EQ(c->FirstFrames + c->Frames + c->GuiPasses + c->PhysicsSteps, 0);
  }
  frames(1);
  for (Counter* c : {on_new, on_late}) {
    EXPECT_EQ(c->FirstFrames, 1);
    EXPECT_EQ(c->Frames, 1);
    EXPECT_EQ(c->GuiPasses, 1);
  }
}

TEST_F(MidPassTest, ABehaviourAddedDuringTheFirstFramePassToAnObjectAheadHasItsFirstFrameAtOnce) {
  // A fresh meddler after Late, so that Early and Late lie behind it and Ahead lies ahead.
  auto* second = rt_->world.create("Meddler2")->add<Meddler>();
  engine::SceneObject* ahead = rt_->world.create("Ahead");
  Counter *on_early = nullptr, *on_late = nullptr, *on_ahead = nullptr, *on_new = nullptr;
  // Acts in the first-frame pass, unlike the test above, so whether a behaviour still gets its
  // first frame now depends on where its object stands.
  second->in_first_frame = [&] {
    on_early = early->add<Counter>();
    on_late = late->add<Counter>();
    on_ahead = ahead->add<Counter>();
    on_new = rt_->world.create("New")->add<Counter>();
  };
  frames(1);
  ASSERT_NE(on_new, nullptr);
  EXPECT_EQ(on_ahead->FirstFrames, 1) << "the pass had not reached its object yet";
  EXPECT_EQ(on_ahead->Frames, 1);
  for (Counter* c : {on_early, on_late, on_new}) {
    EXPECT_EQ(c->FirstFrames, 0) << "behind the pass, or on an object made during it";
    EXPECT_EQ(c->Frames, 0);
  }
  frames(1);
  // The one on Ahead already had its first frame and must not get another, while the other three
  // catch up.
  for (Counter* c : {on_early, on_late, on_ahead, on_new}) EXPECT_EQ(c->FirstFrames, 1);
}

TEST_F(MidPassTest, AHookInheritedFromAClassBetweenIsCalled) {
  engine::classes().add<InheritsFrame>("LifecycleInheritsFrame");
  auto made = engine::classes().make("LifecycleInheritsFrame");
  // One instance is made directly and the other through the registry, as the inherited call has to
  // be found either way.
  auto* plain = rt_->world.create("Plain")->add<InheritsFrame>();  // made in code, never by name
  rt_->world.create("Registered")->add_component(made);
  frames(3);
  EXPECT_EQ(static_cast<InheritsFrame&>(*made).Frames, 3);
  EXPECT_EQ(plain->Frames, 3);
}

TEST_F(MidPassTest, ABehaviourThatOutlivesItsObjectIsCalledNoMore) {
  auto kept = late->get_shared<Counter>();
  // Destroying the parent frees Late with it, leaving the counter alive only through the shared
  // pointer.
  rt_->world.destroy(holder);
  frames(1);
  const int seen = kept->Frames;
  // Switching it off and on is what would put a behaviour back among those called; without an
  // object it must stay out.
  kept->set_enabled(false);
  kept->set_enabled(true);
  frames(2);
  EXPECT_EQ(kept->Frames, seen);
  EXPECT_EQ(kept->object(), nullptr);
}

TEST_F(LifecycleTest, CallsKeepCreationOrderWhateverOrderBehavioursComeBackIn) {
  ASSERT_TRUE(load("Blank"));
  std::vector<std::string> journal;
  std::vector<FrameJournal*> all;
  for (const char* name : {"A", "B", "C", "D", "E"}) {
    all.push_back(rt_->world.create(name)->add<FrameJournal>());
    all.back()->journal = &journal;
  }
  // A second behaviour on A, so that places within an object count too.
  FrameJournal* a2 = obj("A")->add<FrameJournal>();
  a2->journal = &journal;
  frames(1);
  all[1]->set_enabled(false);
  all[3]->set_enabled(false);
  a2->set_enabled(false);
  obj("E")->set_active(false);
  frames(1);
  // Drops what the earlier frames noted, so that the comparison sees only the frame after
  // everything came back.
  journal.clear();
  // Back in another order than they were made.
  obj("E")->set_active(true);
  all[3]->set_enabled(true);
  a2->set_enabled(true);
  all[1]->set_enabled(true);
  frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A", "A", "B", "C", "D", "E"}));
  journal.clear();
  // Off and on again between two frames must not move C to the end. With A's first behaviour off,
  // the single "A" expected comes from its second one.
  all[2]->set_enabled(false);
  all[2]->set_enabled(true);
  all[0]->set_enabled(false);
  frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"A", "B", "C", "D", "E"}));
}
