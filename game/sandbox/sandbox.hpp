// Behaviours of the Sandbox scene, which exists to exercise the engine: counters of every
// engine call, delayed calls, routines, a published instance, a mid-frame scene load and a GUI
// panel. The engine's own tests and the script runner's tests drive them; the game never uses
// them, and they use nothing but the engine.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.hpp"

// Counts every call the engine makes on it; `Order` lists the kinds of call in the order each
// first arrived.
class Counter : public engine::Behaviour {
 public:
  int Created = 0, FirstFrames = 0, Frames = 0, PhysicsSteps = 0, ContactEnters = 0, ContactStays = 0, ContactExits = 0,
      TriggerEnters = 0, TriggerStays = 0, TriggerExits = 0, GuiPasses = 0, Pauses = 0, Focuses = 0;
  std::string Order;
  // Every creation and first-frame call of every Counter, as "object:call", for order tests.
  static inline std::vector<std::string> journal;
  static void describe(engine::ClassBuilder<Counter>& c);

  void created() override { note(Created, "created"); }
  void first_frame() override { note(FirstFrames, "first_frame"); }
  void frame() override { note(Frames, "frame"); }
  void physics_step() override { note(PhysicsSteps, "physics_step"); }
  void contact_enter(const engine::Contact&) override { note(ContactEnters, "contact_enter"); }
  void contact_stay(const engine::Contact&) override { note(ContactStays, "contact_stay"); }
  void contact_exit(const engine::Contact&) override { note(ContactExits, "contact_exit"); }
  void trigger_enter(engine::SceneObject&) override { note(TriggerEnters, "trigger_enter"); }
  void trigger_stay(engine::SceneObject&) override { note(TriggerStays, "trigger_stay"); }
  void trigger_exit(engine::SceneObject&) override { note(TriggerExits, "trigger_exit"); }
  void gui() override { note(GuiPasses, "gui"); }
  void app_paused(bool) override { note(Pauses, "app_paused"); }
  void app_focus(bool) override { note(Focuses, "app_focus"); }

 private:
  void note(int& count, const char* kind);
};

// Delayed calls: `Tick` once after `Delay`, `Beat` after `First` and then every `Period`, and a
// call of `Missing` (a name the class does not list, to show it is reported and ignored).
class Ticker : public engine::Behaviour {
 public:
  float Delay = 1, First = 1, Period = 0.5f;
  int Ticks = 0, Beats = 0;
  std::string Missing;
  static void describe(engine::ClassBuilder<Ticker>& c);
  void first_frame() override;
  void Tick() { ++Ticks; }
  void Beat() { ++Beats; }
  void StopBeat() { cancel_calls("Beat"); }
};

// Routines: one that counts a step every `Wait` seconds of game time, one that counts frames.
class Stepper : public engine::Behaviour {
 public:
  float Wait = 1;
  int Steps = 0, FrameSteps = 0;
  static void describe(engine::ClassBuilder<Stepper>& c);
  void first_frame() override;

 private:
  engine::Routine every_wait();
  engine::Routine every_frame();
};

// A published instance whose data must stay readable after its scene is gone.
class Publisher : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Publisher> mee;
  int Value = 0;
  static void describe(engine::ClassBuilder<Publisher>& c);
  void first_frame() override { mee = self<Publisher>(); }
};

// Requests a load of `Target` from its every-frame call once `Frames` frames have passed, and
// notes which scene was running in its GUI call of that same frame.
class Loader : public engine::Behaviour {
 public:
  std::string Target, SceneInGui;
  int Frames = 0;
  static void describe(engine::ClassBuilder<Loader>& c);
  void frame() override;
  void gui() override;

 private:
  int seen_ = 0;
  bool requested_now_ = false;
};

// One field of every kind a scene file can set.
class Fields : public engine::Behaviour {
 public:
  float Number = 0;
  int Whole = 0;
  bool Truth = false;
  std::string Words;
  engine::Vec3 Place{0.0f};
  engine::Colour Tint{1, 1, 1, 1};
  engine::ObjectRef Target;
  engine::ResourceRef Picture;
  std::vector<float> Numbers;
  std::vector<std::string> Names;
  std::vector<engine::ObjectRef> Targets;
  std::vector<engine::ResourceRef> Pictures;
  static void describe(engine::ClassBuilder<Fields>& c);
};

// Draws a GUI button at (Left, Top, 200, 80) and a repeat button below it, counting what they report.
class Guiprobe : public engine::Behaviour {
 public:
  int Clicks = 0, Holds = 0;
  float Left = 40, Top = 40;
  static void describe(engine::ClassBuilder<Guiprobe>& c);
  void gui() override;
};

void register_sandbox_classes();
