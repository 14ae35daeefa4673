// A small stand-in for the kept runs, enough for the ghost and the result screen: it reads the
// best run's file, takes this run's stops from the stop counter as they are first asked for, and
// keeps a completed run as the best one when it was faster. The run recorder replaces it.
#include "game/levelflow/runs.hpp"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/engine.hpp"
#include "engine/core/json_text.hpp"
#include "game/driving/move.hpp"
#include "game/driving/traininstantiation.hpp"
#include "game/levelflow/ghost_path.hpp"
#include "game/levelflow/leveltarget.hpp"

namespace {

std::filesystem::path best_file(int level, int train) {
  const std::filesystem::path& dir = engine::Runtime::current().options().data_dir;
  if (dir.empty()) return {};
  return dir / "replays" / ("best-L" + std::to_string(level) + "-T" + std::to_string(train) + ".json");
}

std::optional<KeptRun> read_run(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json j;
  if (auto e = engine::parse_json_text(text.str(), j, 64)) {
    error = e->place() + ": " + e->message;
    return std::nullopt;
  }
  const nlohmann::json* g = j.is_object() && j.contains("game") && j["game"].is_object() ? &j["game"] : nullptr;
  if (!g) {
    error = "no \"game\" object";
    return std::nullopt;
  }
  try {
    KeptRun r;
    r.level = g->at("level").get<int>();
    r.train = g->at("train").get<int>();
    r.outcome = g->at("outcome").get<std::string>();
    r.time = g->at("time").get<float>();
    r.score = g->value("score", 0.0f);
    for (const nlohmann::json& s : g->value("stops", nlohmann::json::array()))
      r.stops.push_back({s.at("time").get<float>(), s.value("hash", std::string())});
    r.path = g->value("path", nlohmann::json::object());
    return r;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return std::nullopt;
  }
}

}  // namespace

std::optional<KeptRun> best_run(int level, int train) {
  const std::filesystem::path file = best_file(level, train);
  if (file.empty() || !std::filesystem::exists(file)) return std::nullopt;
  std::string error;
  auto run = read_run(file, error);
  if (!run) engine::warn(file.string() + ": not a kept run (" + error + "); it is left out");
  return run;
}

const std::vector<RunStop>& stops_this_run() {
  static std::vector<RunStop> stops;
  static const Leveltarget* run = nullptr;
  const Leveltarget* level = Leveltarget::mee.get();
  // Counted while the level's referee lives; kept for the result screen after it.
  if (!level || !level->object()) return stops;
  if (level != run) stops.clear();
  run = level;
  const float now = static_cast<float>(engine::clock().scene_time());
  while (static_cast<int>(stops.size()) < Move::finishcount) stops.push_back({now, ""});
  return stops;
}

const std::optional<RunResult>& last_result() {
  static std::optional<RunResult> result;
  static const Leveltarget* taken_from = nullptr;
  const Leveltarget* level = Leveltarget::mee.get();
  if (!level || level == taken_from || !Leveltarget::islevelcomplete) return result;
  taken_from = level;
  const int number = Leveltarget::currentlevel, train = Traininstantiation::chosen_train();
  RunResult r;
  r.completed = true;
  r.time = static_cast<float>(level->Timeseconds) - level->Finishedtime;
  const auto best = best_run(number, train);
  if (best) r.best_before = best->time;
  result = r;
  const std::filesystem::path file = best_file(number, train);
  if (file.empty() || (best && best->time <= r.time)) return result;
  nlohmann::json stops = nlohmann::json::array();
  for (const RunStop& s : stops_this_run()) stops.push_back({{"time", s.time}, {"hash", s.hash}});
  const nlohmann::json kept = {{"game",
                                {{"level", number}, {"train", train}, {"outcome", "completed"}, {"time", r.time},
                                 {"score", level->Levelscore}, {"stops", stops}, {"path", recorded_path()}}}};
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream(file) << kept.dump();
  return result;
}
