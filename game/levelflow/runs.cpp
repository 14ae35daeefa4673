#include "game/levelflow/runs.hpp"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/app/replay.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/store/store_module.hpp"
#include "game/levelflow/ghost_path.hpp"

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kKeptRuns = 10;

std::vector<RunStop> g_stops;
std::optional<RunResult> g_result;
bool g_finished = false;  // a run has one outcome: the first that is decided

fs::path replays_dir() {
  const fs::path& data = engine::Runtime::current().options().data_dir;
  return data.empty() ? fs::path() : data / "replays";
}

// The world at a stop, with the level's timer, which lives outside the world's bodies and flags.
std::string state_at_stop(float restseconds) {
  char timer[16];
  std::snprintf(timer, sizeof timer, "%08x", std::bit_cast<std::uint32_t>(restseconds));
  return engine::world_state_hash() + "-" + timer;
}

std::string seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

std::string score_words(float score) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", score);
  return buf;
}

std::optional<KeptRun> read_kept(const fs::path& file) {
  std::string error;
  auto replay = engine::read_replay(file, error);
  if (!replay) {
    engine::warn("kept run " + error + "; it is left out");
    return std::nullopt;
  }
  const nlohmann::json& g = replay->game;
  KeptRun run;
  try {
    run.level = g.at("level").get<int>();
    run.train = g.at("train").get<int>();
    run.outcome = g.at("outcome").get<std::string>();
    run.time = g.at("time").get<float>();
    run.score = g.at("score").get<float>();
    for (const auto& s : g.at("stops")) run.stops.push_back({s.at("time").get<float>(), s.at("hash").get<std::string>()});
    run.path = g.value("path", nlohmann::json());
  } catch (const std::exception& e) {
    engine::warn("kept run " + file.string() + ": the game's part: " + e.what() + "; it is left out");
    return std::nullopt;
  }
  return run;
}

// A name that sorts by when the run ended, and is new.
fs::path new_run_file(const fs::path& dir, int level, int train) {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm tm{};
  gmtime_r(&t, &tm);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  char base[64];
  std::snprintf(base, sizeof base, "run-%s-%03d", stamp, static_cast<int>(ms));
  char tail[48];
  std::snprintf(tail, sizeof tail, "-L%d-T%d.json", level, train);
  for (int n = 0;; ++n) {
    std::string name = base;
    if (n) {
      name += '-';
      name += std::to_string(n);
    }
    name += tail;
    std::error_code ec;
    if (!fs::exists(dir / name, ec)) return dir / name;
  }
}

void keep_last_runs(const fs::path& dir) {
  std::vector<fs::path> runs;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("run-", 0) == 0 && e.path().extension() == ".json") runs.push_back(e.path());
  }
  std::sort(runs.begin(), runs.end());
  for (std::size_t i = 0; i + kKeptRuns < runs.size(); ++i) fs::remove(runs[i], ec);
}

void check_replayed_outcome(engine::Replays& replays, const nlohmann::json& ours) {
  const nlohmann::json& recorded = replays.played()->game;
  const std::string what = ours["outcome"].get<std::string>() + " Level" + std::to_string(ours["level"].get<int>()) +
                           " with train " + std::to_string(ours["train"].get<int>()) + " in " +
                           seconds(ours["time"].get<float>()) + ", score " + score_words(ours["score"].get<float>());
  const bool same = recorded.value("outcome", "") == ours["outcome"] && recorded.value("level", 0) == ours["level"] &&
                    recorded.value("train", 0) == ours["train"] && recorded.value("time", -1.0f) == ours["time"] &&
                    recorded.value("score", -1.0f) == ours["score"];
  if (same) {
    replays.outcome(what + ", as recorded", true);
    return;
  }
  replays.outcome(what + "; recorded: " + recorded.value("outcome", "?") + " in " + seconds(recorded.value("time", 0.0f)) +
            ", score " + score_words(recorded.value("score", 0.0f)), false);
}

}  // namespace

void run_started() {
  g_stops.clear();
  g_result.reset();
  g_finished = false;
}

void run_stop_counted(float restseconds) {
  const RunStop stop{static_cast<float>(engine::clock().scene_time()), state_at_stop(restseconds)};
  g_stops.push_back(stop);
  engine::Replays* replays = engine::Replays::current();
  if (!replays || !replays->playing()) return;
  const nlohmann::json& recorded = replays->played()->game;
  const std::size_t i = g_stops.size() - 1;
  const std::string name = "stop " + std::to_string(i + 1) + " at " + seconds(stop.time);
  if (!recorded.contains("stops") || !recorded["stops"].is_array() || i >= recorded["stops"].size()) {
    replays->fault(name + ": the recorded run counted no such stop");
    return;
  }
  const nlohmann::json& r = recorded["stops"][i];
  if (r.value("hash", "") == stop.hash)
    replays->say(name + ": the world is as recorded (" + stop.hash + ")");
  else
    replays->fault(name + ": the world is not as recorded (" + stop.hash + ", recorded " + r.value("hash", "?") + ")");
}

void run_finished(bool completed, int level, int train, float time, float score) {
  if (g_finished) return;
  g_finished = true;
  nlohmann::json stops = nlohmann::json::array();
  for (const RunStop& s : g_stops) stops.push_back({{"time", s.time}, {"hash", s.hash}});
  const nlohmann::json game = {{"level", level}, {"train", train},         {"outcome", completed ? "completed" : "failed"},
                               {"time", time},   {"score", score},         {"stops", stops},
                               {"path", recorded_path()}};
  const std::optional<KeptRun> best = best_run(level, train);
  g_result = RunResult{completed, time, best ? std::optional<float>(best->time) : std::nullopt};

  engine::Replays* replays = engine::Replays::current();
  if (!replays) return;
  if (replays->playing()) {
    check_replayed_outcome(*replays, game);
    return;
  }
  std::optional<nlohmann::json> doc = replays->finish(game);
  const fs::path dir = replays_dir();
  // Runs are kept only while the progress they were played from is saved: a game that shares its
  // folder with another one, or cannot write it, keeps no runs either (it still shows the best).
  if (!doc || dir.empty() || engine::store().file().empty()) return;
  std::string error;
  const fs::path file = new_run_file(dir, level, train);
  if (!engine::write_replay(file, *doc, error)) {
    engine::warn("this run's replay is not kept: " + error);
    return;
  }
  keep_last_runs(dir);
  if (completed && (!best || time < best->time)) {
    std::error_code ec;
    const fs::path to = best_run_file(level, train), part = to.string() + ".part";
    fs::copy_file(file, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, to, ec);
    if (ec) engine::warn("the best run's replay is not kept: " + to.string() + ": " + ec.message());
  }
}

fs::path best_run_file(int level, int train) {
  const fs::path dir = replays_dir();
  if (dir.empty()) return {};
  return dir / ("best-L" + std::to_string(level) + "-T" + std::to_string(train) + ".json");
}

std::optional<KeptRun> best_run(int level, int train) {
  const fs::path file = best_run_file(level, train);
  if (file.empty()) return std::nullopt;
  std::error_code ec;
  if (!fs::exists(file, ec)) return std::nullopt;
  std::optional<KeptRun> run = read_kept(file);
  if (run && (run->outcome != "completed" || run->level != level || run->train != train)) {
    engine::warn("kept run " + file.string() + ": not a completed run of Level" + std::to_string(level) +
                 " with train " + std::to_string(train) + "; it is left out");
    return std::nullopt;
  }
  return run;
}

const std::vector<RunStop>& stops_this_run() { return g_stops; }

const std::optional<RunResult>& last_result() { return g_result; }
