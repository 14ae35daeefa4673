// The lifecycle and frame order of behaviours, scene loads and survivors, on the Sandbox scene.
#include <gtest/gtest.h>

#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;

class LifecycleTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Counter::journal.clear();
    Publisher::mee.reset();
  }
};

TEST_F(LifecycleTest, CreationCallsRunAtLoadInFileOrderAndFirstFramesComeNextFrame) {
  ASSERT_TRUE(load("Sandbox"));
  // Active objects only; the inactive Sleeper waits.
  std::vector<std::string> created = {"Root:created", "Child:created", "Survivor:created", "Crate1:created"};
  EXPECT_EQ(Counter::journal, created);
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
  EXPECT_EQ(root.Order, "created first_frame frame gui physics_step");
}

TEST_F(LifecycleTest, InactiveObjectGetsItsCreationCallWhenFirstActivated) {
  ASSERT_TRUE(load("Sandbox"));
  frames(3);
  auto& sleeper = behaviour<Counter>("Sleeper");
  EXPECT_EQ(sleeper.Created, 0);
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
  int child_frames = behaviour<Counter>("Child").Frames;
  frames(3);
  EXPECT_EQ(behaviour<Counter>("Child").Frames, child_frames);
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
  loader.Frames = 2;
  frames(1);
  EXPECT_EQ(rt_->scene_name(), "Sandbox");
  frames(1);
  // The GUI pass of the requesting frame still ran in the old scene; the new one runs after it.
  EXPECT_EQ(rt_->scene_name(), "Blank");
  EXPECT_EQ(obj("Root"), nullptr);
  ASSERT_NE(obj("Marker"), nullptr);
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
  auto keep = obj("Loader")->get_shared<Loader>();
  frames(1);
  EXPECT_EQ(keep->SceneInGui, "Sandbox");
  EXPECT_EQ(keep->object(), nullptr) << "its object went with the old scene";
}

TEST_F(LifecycleTest, SurvivorKeepsItsStateAndRoutinesAcrossLoads) {
  ASSERT_TRUE(load("Sandbox"));
  seconds(1.2);
  auto& steps = behaviour<Stepper>("Survivor");
  auto& counter = behaviour<Counter>("Survivor");
  EXPECT_EQ(steps.Steps, 2);  // every 0.5 s
  int frames_before = counter.Frames;
  ASSERT_TRUE(rt_->request_load("Blank"));
  frames(1);
  EXPECT_EQ(rt_->scene_name(), "Blank");
  ASSERT_EQ(obj("Survivor"), steps.object());
  EXPECT_EQ(counter.Frames, frames_before + 1);
  EXPECT_EQ(counter.FirstFrames, 1) << "a survivor does not start again";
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
  EXPECT_EQ(Publisher::mee->object(), nullptr);
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrameOrAfterItsDelay) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
  engine::SceneObject* crate = obj("Crate1");
  engine::ObjectRef lid(obj("Lid"));
  rt_->world.destroy(crate);
  EXPECT_EQ(obj("Crate1"), crate) << "still there until the frame ends";
  frames(1);
  EXPECT_EQ(obj("Crate1"), nullptr);
  EXPECT_FALSE(lid) << "children go with their parent";

  engine::ObjectRef root(obj("Root"));
  rt_->world.destroy(obj("Root"), 1.0f);
  seconds(0.95);
  EXPECT_TRUE(root);
  seconds(0.1);
  EXPECT_FALSE(root);
}

TEST_F(LifecycleTest, AppPauseAndFocusReachLiveBehaviours) {
  ASSERT_TRUE(load("Sandbox"));
  frames(1);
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
  EXPECT_FALSE(rt_->request_load("Nowhere"));
  frames(1);
  EXPECT_EQ(rt_->scene_name(), "Sandbox");
  // The tests' own loader turns a missing scene into a failure that says which.
  testing::AssertionResult missing = load("Nowhere");
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("no scene named \"Nowhere\""), std::string::npos) << missing.message();
}
