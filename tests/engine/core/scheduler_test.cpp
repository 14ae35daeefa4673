// The order of due work among many delayed calls and routines: frame waits first, then earliest
// due, then schedule order; work scheduled or cancelled by due work, and the end of everything
// an object owns when the scene goes.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;

namespace {

// Notes its object's name in `log` when its method `Note` is called or one of its routines ends a
// wait; `then` runs after the note (to schedule or cancel more from inside due work).
class Recorder : public engine::Behaviour {
 public:
  static inline std::vector<std::string> log;
  std::function<void()> then;
  static void describe(engine::ClassBuilder<Recorder>& c) { c.method("Note", &Recorder::Note); }
  void Note() {
    log.push_back(object()->name);
    if (then) then();
  }
  engine::Routine wait_then_note(float seconds) {
    co_await engine::wait_seconds(seconds);
    Note();
  }
  engine::Routine frame_then_note() {
    co_await engine::wait_frame();
    Note();
  }
  engine::Routine seconds_then_frame_then_note(float seconds) {
    co_await engine::wait_seconds(seconds);
    co_await engine::wait_frame();
    Note();
  }
  engine::Routine two_frames_then_note() {
    co_await engine::wait_frame();
    co_await engine::wait_frame();
    Note();
  }
};

class SchedulerTest : public SceneTest {
 protected:
  // Frames of a quarter second keep every game time exact.
  static constexpr float kQuarter = 0.25f;
  void SetUp() override {
    SceneTest::SetUp();
    engine::classes().add<Recorder>("Recorder");
    ASSERT_TRUE(load("Blank"));
    Recorder::log.clear();
  }
  Recorder& make(const std::string& name) {
    engine::SceneObject* o = rt_->world.create(name);
    return *static_cast<Recorder*>(o->add_component(engine::classes().make("Recorder")));
  }
  std::vector<std::string> frame() {
    Recorder::log.clear();
    rt_->frame(kQuarter);
    return Recorder::log;
  }
};

using Names = std::vector<std::string>;

TEST_F(SchedulerTest, DueWorkRunsFrameWaitsFirstThenEarliestThenInScheduleOrder) {
  Recorder &a = make("a"), &b = make("b"), &c = make("c"), &d = make("d"), &e = make("e"), &f = make("f"),
           &g = make("g"), &h = make("h"), &i = make("i"), &j = make("j"), &k = make("k"), &s = make("s");
  a.call_later("Note", 0.5f);
  b.call_later("Note", 0.25f);
  c.call_later("Note", 0.5f);
  s.call_later("Note", 0.25f);
  h.start_routine(h.wait_then_note(0.5f));
  i.start_routine(i.frame_then_note());
  j.call_later("Note", 0.25f);
  k.call_repeating("Note", 0.25f, 0.25f);
  // From inside due work: a call due at once and one due with the half-second group, a routine
  // waiting as long and one waiting a frame; none of them runs in the frame that scheduled it.
  s.then = [&] {
    d.call_later("Note", 0);
    e.call_later("Note", 0.25f);
    f.start_routine(f.wait_then_note(0.25f));
    g.start_routine(g.frame_then_note());
    s.then = nullptr;
  };
  // `a` cancels `c`, which fell due in the same frame but later in the order, and schedules a
  // call long after.
  Recorder& late = make("late");
  a.then = [&] {
    c.cancel_calls();
    late.call_later("Note", 10);
  };

  const Names expected[] = {
      {"i", "b", "s", "j", "k"},
      {"g", "d", "a", "h", "k", "e", "f"},
      {"k"},
      {"k"},
  };
  for (std::size_t n = 0; n < std::size(expected); ++n) EXPECT_EQ(frame(), expected[n]) << "frame " << n + 1;
  k.cancel_calls("Note");
  EXPECT_EQ(frame(), Names{});
  EXPECT_FALSE(k.has_pending_call());
}

// Routines that come to a frame wait by different ways still run in the order they were started.
TEST_F(SchedulerTest, FrameWaitsRunInScheduleOrderWhateverTheyWaitedBefore) {
  Recorder &p = make("p"), &q = make("q");
  p.start_routine(p.seconds_then_frame_then_note(0.25f));
  q.start_routine(q.two_frames_then_note());
  EXPECT_EQ(frame(), Names{});  // q's first frame wait ends, then p's timed one
  EXPECT_EQ(frame(), (Names{"p", "q"}));
}

TEST_F(SchedulerTest, ARepeatingCallShorterThanTheFrameRunsOncePerFrameAndCatchesUp) {
  Recorder& r = make("r");
  r.call_repeating("Note", 0, 0.1f);
  EXPECT_EQ(frame(), Names{"r"});
  EXPECT_EQ(frame(), Names{"r"});
  rt_->clock.set_time_scale(0);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(frame(), Names{"r"}) << "still behind the clock";
  for (int n = 0; n < 3; ++n) frame();
  EXPECT_EQ(frame(), Names{}) << "caught up: the clock stands still";
}

// Work scheduled after a cancel must not run when the cancelled work would have.
TEST_F(SchedulerTest, CancelledWorkLeavesNothingBehindForLaterWork) {
  Recorder &a = make("a"), &b = make("b"), &c = make("c");
  a.call_later("Note", 0.25f);
  a.start_routine(a.frame_then_note());
  a.cancel_calls();
  a.stop_routines();
  b.call_later("Note", 0.75f);
  c.start_routine(c.wait_then_note(0.5f));
  EXPECT_EQ(frame(), Names{});
  EXPECT_EQ(frame(), Names{"c"});
  EXPECT_EQ(frame(), Names{"b"});
  EXPECT_EQ(rt_->scheduler.routine_count(), 0u);
  // A routine that switches its own object off as it ends, then schedules other work.
  Recorder &x = make("x"), &y = make("y");
  x.start_routine(x.wait_then_note(0.25f));
  x.then = [&] {
    x.object()->set_active(false);
    y.call_later("Note", 0.25f);
  };
  EXPECT_EQ(frame(), Names{"x"});
  EXPECT_EQ(frame(), Names{"y"});
}

TEST_F(SchedulerTest, UnloadingEndsEveryCallAndRoutineOfEveryObject) {
  std::vector<Recorder*> all;
  for (int n = 0; n < 200; ++n) {
    Recorder& r = make(std::to_string(n));
    r.call_later("Note", 0.25f * static_cast<float>(n % 3));
    r.call_repeating("Note", 0.25f, 0.25f);
    r.start_routine(r.wait_then_note(0.25f * static_cast<float>(n % 4)));
    r.start_routine(r.frame_then_note());
    all.push_back(&r);
  }
  EXPECT_EQ(rt_->scheduler.routine_count(), 400u);
  EXPECT_TRUE(all[7]->has_pending_call("Note"));
  Recorder& keeper = make("keeper");
  keeper.object()->set_survives_loads();
  keeper.call_later("Note", 0.5f);
  keeper.start_routine(keeper.frame_then_note());
  ASSERT_TRUE(load("Blank"));
  EXPECT_EQ(rt_->scheduler.routine_count(), 1u) << "only the survivor's routine is left";
  EXPECT_EQ(frame(), Names{"keeper"});
  EXPECT_EQ(frame(), Names{"keeper"});
  EXPECT_EQ(frame(), Names{});
}

}  // namespace
