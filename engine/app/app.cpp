#include "engine/app/app.hpp"

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/app/command_line.hpp"
#include "engine/app/engine_classes.hpp"
#include "engine/app/replay.hpp"
#include "engine/app/replay_pace.hpp"
#include "engine/app/screen_to_render.hpp"
#include "engine/app/script.hpp"
#include "engine/app/store_notice.hpp"
#include "engine/app/window_to_input.hpp"
#include "engine/audio/mixer.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/physics/physics.hpp"
#include "engine/platform/platform_module.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/window.hpp"
#include "engine/screen/gui.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/tweens.hpp"
#include "engine/store/store_module.hpp"

namespace engine {
namespace fs = std::filesystem;

void add_standard_modules(Runtime& runtime) {
  register_engine_classes();
  runtime.add_module(std::make_unique<StoreModule>(runtime.options().data_dir));
  runtime.add_module(std::make_unique<Input>());
  runtime.add_module(std::make_unique<Replays>(runtime));
  // After the input model, whose presses a card on the screen takes, and before the GUI, so that
  // the card is drawn last.
  std::vector<std::string> problems;
  PlatformSettings settings = read_platform_settings(runtime.options().content_root / "config.json", problems);
  for (const std::string& p : problems) warn(p);
  runtime.add_module(std::make_unique<Platform>(std::move(settings), !runtime.options().headless));
  runtime.add_module(std::make_unique<Physics>());
  runtime.add_module(std::make_unique<Tweens>());
  runtime.add_module(std::make_unique<Gui>());
  runtime.add_module(std::make_unique<Mixer>(!runtime.options().headless));
  auto& render = static_cast<RenderModule&>(runtime.add_module(std::make_unique<RenderModule>(runtime)));
  connect_screen_to_renderer(render);
  show_store_notice(render);
}

namespace {

// The first scene of the build, from content/config.json ("startup_scene").
std::string startup_scene(const fs::path& content, std::string& error) {
  fs::path file = content / "config.json";
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file.string() + ": cannot be read";
    return {};
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j;
  if (auto e = parse_json_text(text.str(), j, 16)) {
    error = file.string() + ": " + e->place() + ": " + e->message;
    return {};
  }
  if (!j.is_object() || !j.contains("startup_scene") || !j["startup_scene"].is_string()) {
    error = file.string() + ": needs \"startup_scene\", the name of the first scene";
    return {};
  }
  std::string name = j["startup_scene"].get<std::string>();
  if (name.empty()) {
    error = file.string() + ": \"startup_scene\" is empty; it must name the first scene";
  } else if (!Resources(content).scene_file(name)) {
    // Said here, where the name comes from: the scene loader would only name the scenes folder.
    error = file.string() + ": \"startup_scene\": no scene named \"" + printable(name) + "\" in " +
            (content / "scenes").string();
    return {};
  }
  return name;
}

// The usage, the options, and the scenes of the content folder in use, the start-up one marked.
void print_help(const fs::path& content, std::ostream& out) {
  out << usage() << "\n" << options_help() << "\n";
  const std::vector<std::string> scenes = Resources(content).scene_names();
  if (scenes.empty()) {
    out << "no scenes in " << (content / "scenes").string() << "\n";
    return;
  }
  std::string error;
  // With an unreadable config.json the list is still printed, just without a mark; the error text
  // is dropped here.
  const std::string first = startup_scene(content, error);
  out << "scenes in " << (content / "scenes").string() << ":\n";
  for (const std::string& s : scenes) out << "  " << s << (s == first ? " (the start-up scene)" : "") << "\n";
}

// Reads the whole file; text is changed only on success. An empty file counts as a valid script:
// copying nothing marks the string stream as failed, but the checks look at the file stream.
bool read_script(const std::string& name, std::string& text, std::string& error) {
  std::stringstream ss;
  std::error_code ec;
  // On some platforms a folder opens like a file and fails only when read, so it is refused first
  // with a message of its own.
  if (fs::is_directory(name, ec)) {
    error = name + ": is a folder, not a script";
    return false;
  }
  std::ifstream in(name, std::ios::binary);
  if (!in) {
    error = name + ": cannot be read";
    return false;
  }
  ss << in.rdbuf();
  if (in.bad()) {
    error = name + ": cannot be read";
    return false;
  }
  text = ss.str();
  return true;
}

// Plays a replay's tape frame by frame at its own frame times (windowed, `speed` seconds of the
// tape per real second: the frames that find it behind are played undrawn, replay_pace.hpp),
// then the seconds after it in which the run's result comes up, and says what the game said of
// it. 0 when it went as recorded, 1 when it did not.
int play_replay(Runtime& runtime, Replays& replays, Window* window, float speed, std::ostream& out, std::ostream& err) {
  // The frames keep the tape's pace, not the display's: a drawn frame waits for the display's
  // refresh (vsync) and so may cover several of the tape's.
  if (window) window->hold_frame_rate = false;
  constexpr float kAfterSeconds = 4;
  using clock = std::chrono::steady_clock;
  const auto start = clock::now();
  ReplayPace pace;
  pace.speed = speed;
  auto frame = [&](float dt) {
    if (!window) {
      runtime.frame(dt);
      return;
    }
    const bool drawn = pace.draw(dt, std::chrono::duration<double>(clock::now() - start).count());
    window->skip_drawing = !drawn;
    runtime.frame(dt);
    window->skip_drawing = false;
    const auto due = start + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(pace.due()));
    if (drawn && clock::now() < due) std::this_thread::sleep_until(due);
  };
  const InputTape& tape = replays.played()->tape;
  for (std::size_t i = 0; i < tape.size() && !(window && window->quit_requested()); ++i) frame(tape[i].real_dt);
  for (int i = 0; i < static_cast<int>(kAfterSeconds * 60) && !(window && window->quit_requested()); ++i)
    frame(1.0f / 60.0f);
  if (!replays.outcome_told()) replays.fault("the run came to no outcome where the recorded one did");
  for (const std::string& line : replays.lines()) out << "replay: " << line << "\n";
  if (replays.faults() > 0) {
    err << "stopline: --replay: the run went otherwise than recorded (" << replays.faults() << " "
        << (replays.faults() == 1 ? "difference" : "differences") << ")\n";
    return 1;
  }
  return 0;
}

}  // namespace

int run_app(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string error;
  auto cl = parse_command_line(args, error);
  if (!cl) {
    err << "stopline: " << error << "\n" << usage();
    return 2;
  }
  RuntimeOptions options;
  if (cl->content) options.content_root = *cl->content;
  // Help is answered before the folder check, so it works with a wrong --content too, and it lists
  // the scenes of the folder that was given.
  if (cl->help) {
    print_help(options.content_root, out);
    return 0;
  }
  std::error_code ec;
  if (!fs::is_directory(options.content_root / "scenes", ec)) {
    err << "stopline: " << options.content_root.string() << ": not a content folder (it has no scenes/)\n";
    return 2;
  }
  options.data_dir = cl->data_dir ? *cl->data_dir : default_data_dir();
  options.seed = cl->seed.value_or(0);
  options.headless = cl->headless;
  options.screen_width = cl->screen_width;
  options.screen_height = cl->screen_height;

  std::string scene = cl->scene.value_or("");
  std::optional<Replay> replay;
  if (cl->replay) {
    replay = read_replay(*cl->replay, error);
    if (!replay) {
      err << "stopline: --replay " << error << "\n";
      return 2;
    }
    // A tape only repeats on the content it was recorded with, so the versions must be equal; a
    // renamed file in the content folder is enough to refuse the replay.
    const std::string ours = content_version(options.content_root);
    if (replay->content != ours) {
      err << "stopline: --replay " << cl->replay->string() << ": recorded with other content (version "
          << replay->content << "; this game's content is version " << ours << "), so it cannot be played again\n";
      return 2;
    }
    // In a store of its own, in memory: a replayed run pays nothing and changes no progress.
    options.data_dir.clear();
    // These replace the defaults, not the user's choices: parse_command_line refuses --seed,
    // --screen and --scene beside --replay.
    options.seed = replay->seed;
    options.screen_width = replay->screen_width;
    options.screen_height = replay->screen_height;
    scene = replay->scene;
  }
  if (scene.empty()) {
    scene = startup_scene(options.content_root, error);
    if (scene.empty()) {
      err << "stopline: " << error << "\n";
      return 2;
    }
  }

  Runtime runtime(options);
  Window* window = nullptr;
  if (!cl->headless) {
    auto w = Window::open(runtime, error);
    if (!w) {
      err << "stopline: " << error << "\n";
      return 2;
    }
    // The raw pointer is taken before the move; the runtime owns the window from the next line on.
    window = w.get();
    runtime.add_module(std::move(w));  // before the input module: events reach the same frame
  }
  add_standard_modules(runtime);
  Input& input = *runtime.module<Input>();
  if (window) connect_window_to_input(*window, input);
  Replays& replays = *runtime.module<Replays>();
  // This only stores the replay. The recorded state is restored and the tape started when the
  // first scene starts, so the call must come before load_now. The replay is moved out here, which
  // is why later code asks replays.playing() instead.
  if (replay) replays.play(std::move(*replay));
  if (auto e = runtime.load_now(scene)) {
    err << "stopline: " << e->text() << "\n";
    return 2;
  }

  // The first branch that fits wins: a replay or a script runs with a window or without one. With
  // a window and neither of them, --screenshot waits until the window is closed.
  int code = 0;
  if (replays.playing()) {
    code = play_replay(runtime, replays, window, cl->replay_speed.value_or(1), out, err);
  } else if (cl->script) {
    ScriptRunner runner(runtime, input, cl->frame_dt, out);
    ScriptResult r;
    if (*cl->script == "-") {
      r = runner.run_stream(std::cin, "(stdin)");
    } else {
      std::string text;
      if (!read_script(*cl->script, text, error)) {
        err << "stopline: " << error << "\n";
        return 2;
      }
      r = runner.run(text, *cl->script);
    }
    if (!r.message.empty()) err << "stopline: " << r.message << "\n";
    code = r.exit_code;
  } else if (window) {
    // The game: real frame times, until the window is closed.
    using clock = std::chrono::steady_clock;
    // Taken right before the loop, so the time spent loading does not become the length of the
    // first frame.
    auto last = clock::now();
    while (!window->quit_requested()) {
      const auto now = clock::now();
      runtime.frame(std::chrono::duration<float>(now - last).count());
      last = now;
    }
  } else if (cl->screenshot) {
    // A picture of the scene as it stands after its first second.
    ScriptRunner runner(runtime, input, cl->frame_dt, out);
    // Going through the script runner gives the same fixed frame lengths as a script, so the
    // picture does not depend on the machine's speed.
    code = runner.run("seconds 1\n", "(screenshot)").exit_code;
  } else {
    // Headless without a script runs until it is stopped; a broken scene load only warns.
    for (;;) runtime.frame(cl->frame_dt);
  }
  // A replay that differed returns 1 and still gets its picture; code 2 skips it.
  if (cl->screenshot && code != 2) {
    if (!runtime.screenshot) {
      err << "stopline: --screenshot: this build has no renderer to take a screenshot with\n";
      return 2;
    }
    std::string e = runtime.screenshot(*cl->screenshot);
    if (!e.empty()) {
      err << "stopline: --screenshot " << *cl->screenshot << ": " << e << "\n";
      return 2;
    }
  }
  return code;
}

}  // namespace engine
