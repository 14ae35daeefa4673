// The Runtime holds one running game: its objects, clocks, scheduler, resources, scenes and
// modules, and runs its frames. There is one current Runtime; behaviours reach it through the
// free functions of engine.hpp.
//
// ONE FRAME, in this order (the only place the order is written down):
//   1. modules' begin_frame: input is polled, touch phases computed;
//   2. first-frame calls of behaviours created or enabled since the last frame;
//   3. physics: fixed steps of 0.02 s of game time while the accumulated game time allows (none
//      at time scale 0); each step calls the behaviours' physics_step, then the modules'
//      physics_step (which steps the world and delivers contact and trigger calls, enter, stay,
//      exit, one after the other); then, once, the modules' after_physics (the poses to show are
//      blended between the last two steps, so motion is smooth whatever the frame rate);
//   4. the every-frame call of every live behaviour that has had its first frame;
//   5. delayed calls and routines that are due; then the modules' after_timers (tweens);
//   6. the GUI pass: modules' gui_begin, the behaviours' gui calls, modules' gui_end;
//   7. objects whose destruction fell due are freed; a scene load requested during the frame
//      takes effect: the old scene's objects are destroyed (except survivors), the new scene's
//      are created (the modules' scene_starting, then creation calls at once), their first
//      frames come in the next frame;
//   8. modules' end_frame: rendering (skipped headless), audio.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/module.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/scene_file.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"

namespace engine {

struct RuntimeOptions {
  std::filesystem::path content_root = STOPLINE_CONTENT_DIR;
  std::filesystem::path data_dir;  // the progress store's folder (engine/store); empty: in memory
  std::uint32_t seed = 0;          // 0: the default seed
  bool headless = true;
  int screen_width = 1280;
  int screen_height = 720;
};

// The display the game is shown on, as its window reports it. Without a window (headless) it is
// the screen's size at 60 frames a second, never full screen, and a request changes nothing.
struct DisplayMode {
  int width = 0, height = 0, refresh = 60;
};
struct Display {
  std::function<DisplayMode()> mode;  // the display's own resolution and refresh rate
  std::function<bool()> fullscreen;
  // Full screen over the whole display, or a window of width x height; `refresh` is what the
  // asker wants, which a window shown at the display's own mode cannot change.
  std::function<void(int width, int height, bool fullscreen, int refresh)> request;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;
  static Runtime& current();
  static bool exists();

  const RuntimeOptions& options() const { return options_; }

  Clock clock;
  World world;
  Scheduler scheduler{clock};
  Resources resources;

  // Runs one frame that took `real_dt` seconds of real time.
  void frame(float real_dt);

  // Scene loads: by name without regard to letter case, effective at the end of the frame.
  // Returns false (and warns) when there is no such scene.
  bool request_load(const std::string& name);
  // Loads at once, outside a frame (start-up); the error, if any, names file and place.
  std::optional<ContentError> load_now(const std::string& name);
  const std::string& scene_name() const { return scene_name_; }
  // 1 for a scene that exists (scenes are local files, loaded whole), 0 for one that does not.
  float scene_progress(const std::string& name) const;
  // What happens when a requested scene turns out to be broken; by default a warning and the old
  // scene goes on. The script runner makes it a content error.
  std::function<void(const ContentError&)> on_content_error;

  // Writes a PNG of the current frame; returns an error text, empty on success. Set by the
  // renderer; without one, screenshots are an error.
  std::function<std::string(const std::string& file)> screenshot;

  Display display;

  Module& add_module(std::unique_ptr<Module> m);
  // The first module that is a T, or null; looked for once per T (until a module is added), as
  // behaviours and components ask for theirs every frame.
  template <class T>
  T* module() const {
    for (const FoundModule& f : found_modules_)
      if (f.type == &kModuleKey<T>) return static_cast<T*>(f.as);
    T* found = nullptr;
    for (const auto& m : modules_)
      if ((found = dynamic_cast<T*>(m.get()))) break;
    found_modules_.push_back({&kModuleKey<T>, found});
    return found;
  }

  void app_paused(bool paused);
  void app_focus(bool focused);

  int screen_width() const { return screen_w_; }
  int screen_height() const { return screen_h_; }
  void set_screen_size(int w, int h);

 private:
  std::optional<ContentError> switch_scene(const std::filesystem::path& file);

  RuntimeOptions options_;
  std::vector<std::unique_ptr<Module>> modules_;
  template <class T>
  static constexpr char kModuleKey = 0;
  struct FoundModule {
    const void* type;
    void* as;
  };
  mutable std::vector<FoundModule> found_modules_;  // emptied when a module is added
  std::string scene_name_;
  std::optional<std::filesystem::path> pending_load_;
  int screen_w_ = 1280, screen_h_ = 720;
  Runtime* previous_ = nullptr;
};

}  // namespace engine
