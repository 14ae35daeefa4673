/*
 * Small behaviours whose results can be read back: each describe lists a class's fields by name,
 * and calls from the engine raise plain counters in them. Counter sends its calls through one
 * helper, Ticker and Stepper start their timed work on the first frame, and Loader passes a flag
 * from its frame call to its GUI call. The last function enters all seven classes in the engine's
 * registry.
 */
#include "game/sandbox/sandbox.hpp"

#include "engine/screen/gui.hpp"

void Counter::describe(engine::ClassBuilder<Counter>& c) {
  c.field("Created", &Counter::Created)
      .field("FirstFrames", &Counter::FirstFrames)
      .field("Frames", &Counter::Frames)
      .field("PhysicsSteps", &Counter::PhysicsSteps)
      .field("ContactEnters", &Counter::ContactEnters)
      .field("ContactStays", &Counter::ContactStays)
      .field("ContactExits", &Counter::ContactExits)
      .field("TriggerEnters", &Counter::TriggerEnters)
      .field("TriggerStays", &Counter::TriggerStays)
      .field("TriggerExits", &Counter::TriggerExits)
      .field("GuiPasses", &Counter::GuiPasses)
      .field("Pauses", &Counter::Pauses)
      .field("Focuses", &Counter::Focuses)
      .field("Order", &Counter::Order);
}

// The counter's address tells which call this is, so just creations and first frames reach the
// shared journal. Order takes a kind while its count is still 0: created, first_frame, frame,
// frame gives "created first_frame frame" with Frames at 2.
void Counter::note(int& count, const char* kind) {
  if (&count == &Created || &count == &FirstFrames) journal.push_back(object()->name + ":" + kind);
  if (count++ == 0) Order += Order.empty() ? kind : std::string(" ") + kind;
}

void Ticker::describe(engine::ClassBuilder<Ticker>& c) {
  c.field("Delay", &Ticker::Delay)
      .field("First", &Ticker::First)
      .field("Period", &Ticker::Period)
      .field("Ticks", &Ticker::Ticks)
      .field("Beats", &Ticker::Beats)
      .field("Missing", &Ticker::Missing)
      .method("Tick", &Ticker::Tick)
      .method("Beat", &Ticker::Beat)
      .method("StopBeat", &Ticker::StopBeat);
}

void Ticker::first_frame() {
  // The name must match the one listed in describe. With the default values Tick runs at 1 second,
  // and Beat at 1, 1.5, 2 and so on until StopBeat.
  call_later("Tick", Delay);
  call_repeating("Beat", First, Period);
  if (!Missing.empty()) call_later(Missing, 0.1f);
}

void Stepper::describe(engine::ClassBuilder<Stepper>& c) {
  c.field("Wait", &Stepper::Wait).field("Steps", &Stepper::Steps).field("FrameSteps", &Stepper::FrameSteps);
}

void Stepper::first_frame() {
  start_routine(every_wait());
  start_routine(every_frame());
}

engine::Routine Stepper::every_wait() {
  for (;;) {
    // Wait is read again each round, so a changed value counts from the next wait.
    co_await engine::wait_seconds(Wait);
    ++Steps;
  }
}

engine::Routine Stepper::every_frame() {
  for (;;) {
    co_await engine::wait_frame();
    ++FrameSteps;
  }
}

void Publisher::describe(engine::ClassBuilder<Publisher>& c) { c.field("Value", &Publisher::Value); }

void Loader::describe(engine::ClassBuilder<Loader>& c) {
  c.field("Target", &Loader::Target).field("Frames", &Loader::Frames).field("SceneInGui", &Loader::SceneInGui);
}

void Loader::frame() {
  // Cleared every frame, so the GUI call notes the scene only in a frame whose load request
  // returned true.
  requested_now_ = false;
  // An empty Target keeps the count from advancing. The count rises before the test, so Frames = 3
  // asks on the third call, and 0 is already passed on the first.
  if (Target.empty() || ++seen_ != Frames) return;
  requested_now_ = engine::load_scene(Target);
}

void Loader::gui() {
  if (requested_now_) SceneInGui = engine::scene_name();
}

void Fields::describe(engine::ClassBuilder<Fields>& c) {
  c.field("Number", &Fields::Number)
      .field("Whole", &Fields::Whole)
      .field("Truth", &Fields::Truth)
      .field("Words", &Fields::Words)
      .field("Place", &Fields::Place)
      .field("Tint", &Fields::Tint)
      .field("Target", &Fields::Target)
      .field("Picture", &Fields::Picture)
      .field("Numbers", &Fields::Numbers)
      .field("Names", &Fields::Names)
      .field("Targets", &Fields::Targets)
      .field("Pictures", &Fields::Pictures);
}

void Guiprobe::describe(engine::ClassBuilder<Guiprobe>& c) {
  c.field("Clicks", &Guiprobe::Clicks)
      .field("Holds", &Guiprobe::Holds)
      .field("Left", &Guiprobe::Left)
      .field("Top", &Guiprobe::Top);
}

void Guiprobe::gui() {
  auto* gui = engine::Gui::current();
  if (!gui) return;
  // The buttons are placed from the area's corner: with Top at 40 the repeat button starts at 140.
  gui->begin_area(engine::Rect{Left, Top, 200, 200});
  if (gui->button(engine::Rect{0, 0, 200, 80}, "Click")) ++Clicks;
  if (gui->repeat_button(engine::Rect{0, 100, 200, 80}, "Hold")) ++Holds;
  gui->end_area();
}

void register_sandbox_classes() {
  auto& c = engine::classes();
  c.add<Counter>("Counter");
  c.add<Ticker>("Ticker");
  c.add<Stepper>("Stepper");
  c.add<Publisher>("Publisher");
  c.add<Loader>("Loader");
  c.add<Fields>("Fields");
  c.add<Guiprobe>("Guiprobe");
}
