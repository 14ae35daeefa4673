// The runs of a level that are kept: each level run is recorded (the engine's replay recording)
// and, at its outcome, written to the data folder's "replays" folder, where the last ten runs and
// the fastest completed run of each level and train are kept. This module owns those files and
// the run's own record (the stops counted so far, the path for a later ghost); it touches no scene
// object and no store key.
#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One stop counted in a run: the scene time it was counted at, and the world's state then.
struct RunStop {
  float time = 0;
  std::string hash;
};

// The referee's calls, which make the record: a run started, a stop was counted (`restseconds`
// on the level's timer), the outcome came. In a replay the same calls check the replay instead:
// each stop and the outcome against what was recorded.
void run_started();
void run_stop_counted(float restseconds);
void run_finished(bool completed, int level, int train, float time, float score);

// A kept run as the ghost and the result screen read it.
struct KeptRun {
  int level = 0, train = 0;
  std::string outcome;  // "completed" or "failed"
  float time = 0;       // seconds on the level's timer from the start to the outcome
  float score = 0;
  std::vector<RunStop> stops;
  nlohmann::json path;  // what ghost_path.hpp recorded (recorded_path())
};

// The game's part of a replay file, checked as the file is read (engine::check_game_parts_with):
// empty when it is sound, else what is wrong, naming the field. The path is only held to be an
// object of bounded size here; the ghost reads its inside (ghost_path.hpp).
std::string check_run_part(const nlohmann::json& game);

// The fastest completed run of `level` with `train`, if one is kept (and readable).
std::optional<KeptRun> best_run(int level, int train);
// The file it is kept in (in the data folder's "replays"); empty without a data folder.
std::filesystem::path best_run_file(int level, int train);

// This run's counted stops so far (empty between runs).
const std::vector<RunStop>& stops_this_run();

// The last finished run's time and the best time kept before it, for the result screen.
struct RunResult {
  bool completed = false;
  float time = 0;
  std::optional<float> best_before;
};
const std::optional<RunResult>& last_result();
