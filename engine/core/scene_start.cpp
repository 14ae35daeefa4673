/*
 * Appends callbacks to one process-wide list, built on first use so that static initialisers can
 * register too, and runs them.
 */
#include "engine/core/scene_start.hpp"

#include <utility>
#include <vector>

namespace engine {
namespace {
std::vector<std::function<void()>>& calls() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

void on_scene_start(std::function<void()> call) { calls().push_back(std::move(call)); }

void run_scene_start_calls() {
  for (const auto& call : calls()) call();
}

}  // namespace engine
