// Recorded runs and their replays. A run starts when a scene the game names as a run starts
// (record_runs_of), and its recording holds everything that makes its frames what they were: the
// scene, the random seed it was given, the clock, the game's flags, the progress store, the input
// model's state and the content's version at its start, then the input tape (input_tape.hpp)
// frame by frame. The game ends the recording at the run's outcome, adds its own part, and keeps
// the file where it likes. Played back into a fresh program with an in-memory store, the run makes
// the same frames, which the game checks against its own part as it goes (say, fault).
//
// Owns the recording, the replay file's form, and the state a replay starts from. Knows nothing of
// what a run means to the game: what the game adds is kept and handed back as it was.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content_version.hpp"  // the version a replay is recorded with
#include "engine/core/module.hpp"
#include "engine/core/time.hpp"
#include "engine/screen/input_tape.hpp"
#include "engine/store/stored_value.hpp"

namespace engine {

class Runtime;

// Which scenes start a run; set once by the game, before a runtime starts. None without it.
void record_runs_of(std::function<bool(const std::string& scene)> is_run);
// How the game checks its own part of a replay as the file is read, set once by the game beside
// record_runs_of: empty when the part is sound, else what is wrong, naming the field. Without
// one, any object is taken.
void check_game_parts_with(std::function<std::string(const nlohmann::json& game)> check);

// The world as the simulation has it, as a short hex text: every body's and rail vehicle's pose
// and velocity (in the order the objects were made), the game's flags, the scene's clock. Things
// without a body (what is only drawn) do not count.
std::string world_state_hash();

// A replay file, read and checked.
struct Replay {
  std::string content;  // the content's version it was recorded with
  std::string scene;
  std::uint32_t seed = 0;
  int screen_width = 0, screen_height = 0;
  Clock::State clock;
  nlohmann::json flags;                    // name to value, every one a flag of this game and of its type
  std::vector<std::string> foreign_flags;  // recorded, but not flags of this game
  std::vector<StoredValue> store;
  nlohmann::json input;  // Input::state()
  InputTape tape;
  nlohmann::json game;  // the game's own part, as it was given
};

// Reads and checks a replay file; on a fault, `error` names the file and what is wrong. A file is
// taken as hostile: every part is checked for its type and held to what a real run can reach
// (the bounds of Replays), so that reading it and playing it cost no more than the run did; no
// exception gets out.
std::optional<Replay> read_replay(const std::filesystem::path& file, std::string& error);
// Writes a whole document whole: a half-written file never takes the place of the old one.
bool write_replay(const std::filesystem::path& file, const nlohmann::json& document, std::string& error);

class Replays : public Module {
 public:
  // At most this many frames are recorded (about an hour at 60 frames a second), at most an hour
  // of real time, and at most kMaxEvents input events; a run left running longer is not kept.
  static constexpr std::size_t kMaxFrames = 216000;
  static constexpr double kMaxRunSeconds = 3600;
  // What a run can reach, and so what a replay may name: its scene time (every frame of the
  // longest), its events, and the clock it started from (a program left running for ten years,
  // at the shortest frames and the largest time scale). A run starts with its scene, so its
  // scene's clock starts at most a frame in: a later start would make the ghost's path, and the
  // memory of a replay, grow with a time no run has reached.
  static constexpr double kMaxSceneSeconds = kMaxFrames * static_cast<double>(Clock::kMaxFrameTime);
  static constexpr double kMaxStartSceneSeconds = Clock::kMaxFrameTime;
  static constexpr std::size_t kMaxEvents = kMaxTapeEvents;
  static constexpr double kMaxProgramSeconds = 10 * 365.25 * 24 * 3600;
  static constexpr double kMaxProgramFrames = kMaxProgramSeconds * 10000;

  static Replays* current();
  explicit Replays(Runtime& runtime);
  ~Replays() override;

  // Recording, in a game played live.
  bool recording() const { return recording_; }
  // Ends the recording and gives the whole document, with the game's part; null when none runs.
  std::optional<nlohmann::json> finish(nlohmann::json game);

  // Playing: set before the first scene loads; that load (which must be the replay's scene) starts
  // the run from its recorded state, and each frame then takes the tape's next frame.
  void play(Replay replay);
  bool playing() const { return played_.has_value(); }
  const Replay* played() const { return played_ ? &*played_ : nullptr; }
  // What the game says of a replay as it plays, in order; faults are where it went otherwise than
  // recorded.
  void say(std::string line) { lines_.push_back(std::move(line)); }
  void fault(std::string line);
  // The run's outcome, said once: a replay whose tape ends without one went otherwise too.
  void outcome(std::string line, bool as_recorded);
  bool outcome_told() const { return outcome_told_; }
  const std::vector<std::string>& lines() const { return lines_; }
  int faults() const { return faults_; }

  void begin_frame() override;
  void scene_starting() override;

 private:
  void start_recording();
  void start_playing();
  Runtime& runtime_;
  Replays* previous_ = nullptr;
  bool recording_ = false;
  nlohmann::json start_;  // the recording's start, everything but the tape and the game's part
  InputTape tape_;
  double tape_seconds_ = 0;
  std::size_t tape_events_ = 0;
  std::optional<Replay> played_;
  bool started_playing_ = false;
  std::vector<std::string> lines_;
  int faults_ = 0;
  bool outcome_told_ = false;
};

}  // namespace engine
