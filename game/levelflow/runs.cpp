/*
 * Gathers a level run's stops and outcome in three file-level variables and turns them into a
 * replay file, or compares them with the recorded ones while a replay plays. run_started clears
 * that state, run_stop_counted adds to it and run_finished closes it, so the calls must come in
 * that order. run_finished looks up the earlier best before it writes anything, then keeps the new
 * file, trims the old ones and may replace the best. Reading goes through read_kept, which turns
 * away whatever check_run_part rejects.
 */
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

// Counts the "run-" files only; the "best-" files come on top of these.
constexpr std::size_t kKeptRuns = 10;

std::vector<RunStop> g_stops;
// Empty from run_started until the outcome, then held until the next start.
std::optional<RunResult> g_result;
bool g_finished = false;  // a run has one outcome: the first that is decided

fs::path replays_dir() {
  const fs::path& data = engine::Runtime::current().options().data_dir;
  return data.empty() ? fs::path() : data / "replays";
}

// The world at a stop, with the level's timer, which lives outside the world's bodies and flags.
std::string state_at_stop(float restseconds) {
  // The float's bits rather than its decimals, so that a difference in the last bit shows: 1.0
  // gives 3f800000. Eight digits and the end mark fit in the 16 bytes.
  char timer[16];
  std::snprintf(timer, sizeof timer, "%08x", std::bit_cast<std::uint32_t>(restseconds));
  return engine::world_state_hash() + "-" + timer;
}

std::string seconds(float s) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f s", s);
  return buf;
}

// For messages only: %g keeps six significant digits, so two different scores can read alike. The
// comparison itself is made on the floats.
std::string score_words(float score) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", score);
  return buf;
}

// What a run can reach: a level and a train are small numbers, a line has a handful of stops,
// the time and the score fit in what an hour's run can make, a stop's hash is a short text, and
// the path holds a pose every kPathStep of the longest run for each of a train's vehicles.
constexpr int kMaxNumber = 9999;
constexpr std::size_t kMaxStops = 1000, kMaxHash = 64, kMaxVehicles = 1000;
constexpr double kMaxScore = 1e9;

// Returns an empty text when the field is sound. The range test is negated as a whole so that a
// NaN, which fails both comparisons, is refused too.
std::string check_number(const nlohmann::json& g, const char* name, double least, double most) {
  if (!g.contains(name) || !g[name].is_number() || !(g[name].get<double>() >= least && g[name].get<double>() <= most)) {
    char range[64];
    std::snprintf(range, sizeof range, "%g to %g", least, most);
    return std::string("\"") + name + "\" must be a number from " + range;
  }
  return {};
}

// Stricter than check_number: 3.0 is refused because it is stored as a floating-point number, and
// read_kept takes these fields as int.
std::string check_whole(const nlohmann::json& g, const char* name) {
  if (!g.contains(name) || !g[name].is_number_integer() || g[name].get<std::int64_t>() < 0 ||
      g[name].get<std::int64_t>() > kMaxNumber)
    return std::string("\"") + name + "\" must be a whole number from 0 to " + std::to_string(kMaxNumber);
  return {};
}

// A file that cannot be read or does not pass the check costs a warning and gives nothing; it
// stays on disk.
std::optional<KeptRun> read_kept(const fs::path& file) {
  std::string error;
  auto replay = engine::read_replay(file, error);
  if (!replay) {
    engine::warn("kept run " + error + "; it is left out");
    return std::nullopt;
  }
  const nlohmann::json& g = replay->game;
  // Read again here: the checker is the game's to set, and a test may read without it.
  if (std::string why = check_run_part(g); !why.empty()) {
    engine::warn("kept run " + file.string() + ": \"game\": " + why + "; it is left out");
    return std::nullopt;
  }
  // The reads below have no tests of their own: a missing field or a wrong type would throw or be
  // undefined, so check_run_part must have passed first.
  KeptRun run;
  run.level = g["level"].get<int>();
  run.train = g["train"].get<int>();
  run.outcome = g["outcome"].get<std::string>();
  run.time = g["time"].get<float>();
  run.score = g["score"].get<float>();
  for (const auto& s : g["stops"]) run.stops.push_back({s["time"].get<float>(), s["hash"].get<std::string>()});
  // The path is optional, so a file without one gives null here.
  run.path = g.value("path", nlohmann::json());
  return run;
}

// A name that sorts by when the run ended, and is new.
fs::path new_run_file(const fs::path& dir, int level, int train) {
  // The stamp is in UTC, so a change of time zone or summer time does not upset the order. The
  // milliseconds are padded to three digits, so 7 is written 007 and sorts before 010.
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
  // The first try has no number; a name already taken gets -1, then -2. An existence test that
  // fails counts as not there, which ends the loop.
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

// Removes the files whose names sort first, which works because a name begins with its time stamp.
// A folder that cannot be listed gives an empty loop and removes nothing.
void keep_last_runs(const fs::path& dir) {
  std::vector<fs::path> runs;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    const std::string n = e.path().filename().string();
    if (n.rfind("run-", 0) == 0 && e.path().extension() == ".json") runs.push_back(e.path());
  }
  std::sort(runs.begin(), runs.end());
  // With 12 files, i is 0 and 1, so the two oldest go. The sum stands on the left because size
  // minus ten would wrap round with fewer than ten files.
  for (std::size_t i = 0; i + kKeptRuns < runs.size(); ++i) fs::remove(runs[i], ec);
}

// A field of the recorded part as the check of the file left it; `otherwise` if it is not so.
std::string text_in(const nlohmann::json& j, const char* name, const char* otherwise) {
  return j.is_object() && j.contains(name) && j[name].is_string() ? j[name].get<std::string>() : otherwise;
}
// Null stands for missing or not a number; callers test for it before they convert.
nlohmann::json number_in(const nlohmann::json& j, const char* name) {
  return j.is_object() && j.contains(name) && j[name].is_number() ? j[name] : nlohmann::json();
}

// Needs a replay that is playing, since it reads played() without a test. The stops are not
// compared here: run_stop_counted did that as each was counted.
void check_replayed_outcome(engine::Replays& replays, const nlohmann::json& ours) {
  const nlohmann::json& recorded = replays.played()->game;
  const std::string what = ours["outcome"].get<std::string>() + " Level" + std::to_string(ours["level"].get<int>()) +
                           " with train " + std::to_string(ours["train"].get<int>()) + " in " +
                           seconds(ours["time"].get<float>()) + ", score " + score_words(ours["score"].get<float>());
  // Numbers as floats, as they were kept: the file's double of a float is that float again.
  auto same_number = [&](const char* name) {
    const nlohmann::json r = number_in(recorded, name);
    return !r.is_null() && r.get<float>() == ours[name].get<float>();
  };
  const bool same = text_in(recorded, "outcome", "") == ours["outcome"].get<std::string>() &&
                    number_in(recorded, "level") == ours["level"] && number_in(recorded, "train") == ours["train"] &&
                    same_number("time") && same_number("score");
  if (same) {
    replays.outcome(what + ", as recorded", true);
    return;
  }
  const nlohmann::json time = number_in(recorded, "time"), score = number_in(recorded, "score");
  replays.outcome(what + "; recorded: " + text_in(recorded, "outcome", "?") + " in " +
                      seconds(time.is_null() ? 0.0f : time.get<float>()) + ", score " +
                      score_words(score.is_null() ? 0.0f : score.get<float>()),
                  false);
}

}  // namespace

// Must come before each run: while g_finished stays set, run_finished returns at once and the run
// would be neither kept nor checked.
void run_started() {
  g_stops.clear();
  g_result.reset();
  g_finished = false;
}

void run_stop_counted(float restseconds) {
  // Time and world state are taken at the moment of the call, so a replay matches only if it calls
  // at the same point of the run.
  const RunStop stop{static_cast<float>(engine::clock().scene_time()), state_at_stop(restseconds)};
  g_stops.push_back(stop);
  engine::Replays* replays = engine::Replays::current();
  if (!replays || !replays->playing()) return;
  const nlohmann::json& recorded = replays->played()->game;
  // Stops are matched by order, not by time: the third one counted is held against item 2 of the
  // recorded list.
  const std::size_t i = g_stops.size() - 1;
  const std::string name = "stop " + std::to_string(i + 1) + " at " + seconds(stop.time);
  if (!recorded.contains("stops") || !recorded["stops"].is_array() || i >= recorded["stops"].size()) {
    replays->fault(name + ": the recorded run counted no such stop");
    return;
  }
  // The "?" for a missing hash can never match, as a real one ends in a dash and eight digits.
  const std::string hash = text_in(recorded["stops"][i], "hash", "?");
  if (hash == stop.hash)
    replays->say(name + ": the world is as recorded (" + stop.hash + ")");
  else
    replays->fault(name + ": the world is not as recorded (" + stop.hash + ", recorded " + engine::printable(hash) +
                   ")");
}

void run_finished(bool completed, int level, int train, float time, float score) {
  // A crash reported after completion, or a second report, changes neither the result nor the
  // files.
  if (g_finished) return;
  g_finished = true;
  // Made an array from the start, so a run without stops is written as [] and not as null, which
  // check_run_part would refuse.
  nlohmann::json stops = nlohmann::json::array();
  for (const RunStop& s : g_stops) stops.push_back({{"time", s.time}, {"hash", s.hash}});
  // These fields and their types are what check_run_part demands and read_kept reads; change the
  // three together.
  const nlohmann::json game = {
      {"level", level},         {"train", train}, {"outcome", completed ? "completed" : "failed"},
      {"time", time},           {"score", score}, {"stops", stops},
      {"path", recorded_path()}};
  // Read before the new file can replace it, or the result screen would compare the run with
  // itself.
  const std::optional<KeptRun> best = best_run(level, train);
  // Set before the early returns below, so the result is there in a replay and without a recorder
  // too.
  g_result = RunResult{completed, time, best ? std::optional<float>(best->time) : std::nullopt};

  engine::Replays* replays = engine::Replays::current();
  if (!replays) return;
  // A replayed run is only compared; it writes no file and cannot become the best.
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
  // Trimmed after writing, so the new run is one of the ten: with ten kept before, the oldest
  // goes.
  keep_last_runs(dir);
  // An equal time leaves the older best in place. A best file that could not be read counts as
  // none, so any completed run replaces it.
  if (completed && (!best || time < best->time)) {
    std::error_code ec;
    // Copied beside the target first and then renamed over it, so a copy that breaks off leaves
    // the old best whole. A leftover .part file is overwritten.
    const fs::path to = best_run_file(level, train), part = to.string() + ".part";
    fs::copy_file(file, part, fs::copy_options::overwrite_existing, ec);
    if (!ec) fs::rename(part, to, ec);
    if (ec) engine::warn("the best run's replay is not kept: " + to.string() + ": " + ec.message());
  }
}

// Stops at the first fault found. Each lookup tests presence, then type, then value, because
// reading a missing or wrongly typed field is not allowed.
std::string check_run_part(const nlohmann::json& g) {
  if (!g.is_object()) return "must be an object";
  for (const char* name : {"level", "train"})
    if (std::string why = check_whole(g, name); !why.empty()) return why;
  if (!g.contains("outcome") || !g["outcome"].is_string() || (g["outcome"] != "completed" && g["outcome"] != "failed"))
    return "\"outcome\" must be \"completed\" or \"failed\"";
  const double longest = engine::Replays::kMaxSceneSeconds;
  // The outcome's time may be negative, while a stop's time below starts at 0.
  if (std::string why = check_number(g, "time", -longest, longest); !why.empty()) return why;
  if (std::string why = check_number(g, "score", -kMaxScore, kMaxScore); !why.empty()) return why;
  if (!g.contains("stops") || !g["stops"].is_array() || g["stops"].size() > kMaxStops)
    return "\"stops\" must be a list of at most " + std::to_string(kMaxStops) + " stops";
  for (std::size_t i = 0; i < g["stops"].size(); ++i) {
    const nlohmann::json& s = g["stops"][i];
    const std::string where = "\"stops\", item " + std::to_string(i + 1) + ": ";
    if (!s.is_object()) return where + "must be an object";
    if (std::string why = check_number(s, "time", 0, longest); !why.empty()) return where + why;
    if (!s.contains("hash") || !s["hash"].is_string() || s["hash"].get_ref<const std::string&>().size() > kMaxHash)
      return where + "\"hash\" must be a text of at most " + std::to_string(kMaxHash) + " bytes";
  }
  if (g.contains("path")) {
    const nlohmann::json& p = g["path"];
    if (!p.is_object()) return "\"path\" must be an object";
    // The two extra samples allow for the one at time zero and for the fraction cut off: 10 s at a
    // step of 0.3 s would give 33 + 2 = 35.
    const std::size_t samples = static_cast<std::size_t>(longest / kPathStep) + 2;
    // Only the size is bounded: a "leader" that is missing or not a list passes, so whoever reads
    // the path must test its type.
    if (p.contains("leader") && p["leader"].is_array() && p["leader"].size() > samples)
      return "\"path\": \"leader\" holds more than the " + std::to_string(samples) + " samples of the longest run";
    if (p.contains("vehicles") && p["vehicles"].is_array() && p["vehicles"].size() > kMaxVehicles)
      return "\"path\": \"vehicles\" holds more than " + std::to_string(kMaxVehicles);
  }
  return {};
}

// Level 3 with train 2 gives best-L3-T2.json. Callers must test for the empty path.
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
  // The name alone is not trusted: a file copied from another level or train would otherwise
  // supply a wrong time to beat.
  if (run && (run->outcome != "completed" || run->level != level || run->train != train)) {
    engine::warn("kept run " + file.string() + ": not a completed run of Level" + std::to_string(level) +
                 " with train " + std::to_string(train) + "; it is left out");
    return std::nullopt;
  }
  return run;
}

// A reference to the live list: it grows with each stop and keeps the last run's stops until
// run_started clears it, so copy it to hold on to them.
const std::vector<RunStop>& stops_this_run() { return g_stops; }

const std::optional<RunResult>& last_result() { return g_result; }
