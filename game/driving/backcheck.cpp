/*
 * Copies the name of an entered back volume into Backname and blanks it on exit; other triggers
 * leave it alone.
 */
#include "game/driving/backcheck.hpp"

namespace {
bool is_back_volume(const std::string& n) { return n == "Backcheck1" || n == "Backcheck2" || n == "Backcheck3"; }
}  // namespace

void Backcheck::trigger_enter(engine::SceneObject& other) {
  if (is_back_volume(other.name)) Backname = other.name;
}

void Backcheck::trigger_exit(engine::SceneObject& other) {
  if (is_back_volume(other.name)) Backname = std::string();
}
