/*
 * Drives one game: frame() takes modules, behaviours and scheduler through the fixed steps, and a
 * requested scene waits in pending_load_ until step 7. switch_scene does the change for both
 * request_load and load_now. Runtimes nest: each remembers the one before it and puts it back when
 * it ends, so the innermost must end first.
 */
#include "engine/core/runtime.hpp"

#include <cassert>

#include "engine/core/behaviour.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scene_start.hpp"

namespace engine {
namespace {
Runtime* g_current = nullptr;
}

// resources is declared before options_, so it reads content_root before the options are moved
// from.
Runtime::Runtime(RuntimeOptions options)
    : resources(options.content_root), options_(std::move(options)), previous_(g_current) {
  g_current = this;
  screen_w_ = options_.screen_width;
  screen_h_ = options_.screen_height;
  // The generator is shared by the whole process, so each new Runtime restarts its sequence.
  random().seed(options_.seed ? options_.seed : Random::kDefaultSeed);
  display.mode = [this] { return DisplayMode{screen_w_, screen_h_, 60}; };
  display.fullscreen = [] { return false; };
  display.request = [](int, int, bool, int) {};
  world.before_removal = [this](const std::vector<SceneObject*>& doomed) {
    for (auto& m : modules_) m->objects_leaving(doomed);
  };
}

Runtime::~Runtime() {
  // Objects go before the modules they are registered with, and tell nobody: all of them go.
  world.before_removal = nullptr;
  world.clear_all();
  scheduler.clear();
  // These hold raw pointers into modules_, so they are emptied first.
  found_modules_.clear();
  modules_.clear();
  if (g_current == this) g_current = previous_;
}

Runtime& Runtime::current() {
  // Checked only where asserts are compiled in; code that may run without a Runtime must ask
  // exists() first.
  assert(g_current && "no Runtime is running");
  return *g_current;
}

bool Runtime::exists() { return g_current != nullptr; }

Module& Runtime::add_module(std::unique_ptr<Module> m) {
  modules_.push_back(std::move(m));
  // A lookup made earlier may have remembered null for this very type.
  found_modules_.clear();
  return *modules_.back();
}

void Runtime::set_screen_size(int w, int h) {
  screen_w_ = w > 0 ? w : 1;
  screen_h_ = h > 0 ? h : 1;
}

void Runtime::frame(float real_dt) {
  clock.begin_frame(real_dt);

  // 1. input
  for (auto& m : modules_) m->begin_frame();

  // 2. first frames
  world.for_each_in(Pass::first_frame, [this](Behaviour& b) {
    // One that is not live keeps its flag unset, so its first frame is still owed. The flag is set
    // before the call, so a repeated visit does nothing.
    if (b.first_frame_done_ || !b.is_live()) return;
    b.first_frame_done_ = true;
    world.relist(b);
    b.first_frame();
  });

  // 3. physics
  while (clock.take_physics_step()) {
    // Covers the modules' step too, so contact and trigger calls also run as physics time.
    clock.set_in_physics(true);
    world.for_each_in(Pass::physics_step, [](Behaviour& b) {
      // Asked just before each call, because an earlier behaviour in the same pass may have
      // switched this one off.
      if (b.is_live()) b.physics_step();
    });
    for (auto& m : modules_) m->physics_step(Clock::kFixedStep);
    clock.set_in_physics(false);
  }
  for (auto& m : modules_) m->after_physics();

  // 4. every frame
  world.for_each_in(Pass::frame, [](Behaviour& b) {
    if (b.is_live()) b.frame();
  });

  // 5. timers, then tweens
  scheduler.run_due();
  for (auto& m : modules_) m->after_timers();

  // 6. GUI pass
  for (auto& m : modules_) m->gui_begin();
  world.for_each_in(Pass::gui, [](Behaviour& b) {
    if (b.is_live()) b.gui();
  });
  for (auto& m : modules_) m->gui_end();

  // 7. destruction and scene changes
  world.end_of_frame();
  if (pending_load_) {
    auto file = *pending_load_;
    // Emptied before the switch: a creation call in the new scene may request another load, which
    // then waits for the next frame.
    pending_load_.reset();
    if (auto err = switch_scene(file)) {
      if (on_content_error)
        on_content_error(*err);
      else
        warn(err->text());
    }
  }

  // 8. render and audio
  for (auto& m : modules_) m->end_frame();
}

bool Runtime::request_load(const std::string& name) {
  auto file = resources.scene_file(name);
  if (!file) {
    warn("no scene named \"" + name + "\" (looked in " + (resources.content_root() / "scenes").string() + ")");
    return false;
  }
  // The last request in a frame wins; the file is not read until step 7.
  pending_load_ = *file;
  return true;
}

std::optional<ContentError> Runtime::load_now(const std::string& name) {
  auto file = resources.scene_file(name);
  if (!file) return ContentError{(resources.content_root() / "scenes").string(), "", "no scene named \"" + name + "\""};
  return switch_scene(*file);
}

std::optional<ContentError> Runtime::switch_scene(const std::filesystem::path& file) {
  // The new scene is built before the old one goes, so a broken file leaves the old scene running.
  BuildResult r = build_scene_file(world, file);
  if (!r.ok()) return r.error;
  for (auto& m : modules_) m->scene_unloading();
  // The new objects already stand in the same world, so they are passed along to be spared.
  world.clear_scene(r.made);
  // Takes the file's spelling: asking for "menu" with Menu.json on disk gives "Menu".
  scene_name_ = file.stem().string();
  clock.scene_loaded();
  reset_warn_once();
  run_scene_start_calls();
  for (auto& m : modules_) m->scene_starting();
  // Comes after the name and clock are updated, so creation calls see the new scene's.
  world.bring_to_life(r.made);
  for (auto& m : modules_) m->scene_loaded();
  return std::nullopt;
}

float Runtime::scene_progress(const std::string& name) const { return resources.scene_file(name) ? 1.0f : 0.0f; }

void Runtime::app_paused(bool paused) {
  world.for_each_behaviour([paused](Behaviour& b) {
    if (b.is_live()) b.app_paused(paused);
  });
}

void Runtime::app_focus(bool focused) {
  world.for_each_behaviour([focused](Behaviour& b) {
    if (b.is_live()) b.app_focus(focused);
  });
}

}  // namespace engine
