/*
 * Keeps a list of timed texts and draws those whose start time has come, one row each, from the
 * top of a fixed column. Adding a text only stores its start and end on the game clock; the
 * drawing pass compares them with the current time and drops texts that have run out. Filling in
 * the help empties the list first, so pressing the key repeatedly never stacks copies.
 */
#include "game/car/messages.hpp"

#include "engine/screen/gui.hpp"
#include "engine/screen/input.hpp"

namespace {
float now() { return static_cast<float>(engine::clock().game_time()); }
}  // namespace

void JMessages::describe(engine::ClassBuilder<JMessages>& c) {
  c.field("skin", &JMessages::skin).field("version", &JMessages::version).method("ShowHelp", &JMessages::ShowHelp);
}

void JMessages::first_frame() {
  messages.clear();
  ShowHelp();
}

void JMessages::AddMessage(const std::string& msg, float delay, float timeout) {
  const float start = now() + delay;
  messages.insert(messages.begin(), JMessageData{msg, start, start + timeout});
}

void JMessages::ShowHelp() {
  messages.clear();
  for (const char* text :
       {"r to reset car", "page up/page down to switch gear", "g toggles manual/automatic gears",
        "t cycles through all-, back- and frontdrive", "spacebar for brake", "arrows for steering, gas"})
    AddMessage(text, 10);
  AddMessage("JCar: " + version, 60);
  // Starts as the version line ends: that one runs from 0 to 60 seconds after the call, this one
  // from 60 to 120.
  AddMessage("press h to get short help", 60, 60);
}

void JMessages::gui() {
  auto* g = engine::Gui::current();
  if (!g) return;
  // Read before the empty-list return, so the key still works once every text has gone.
  if (const auto* input = engine::Input::current(); input && input->key_went_down("h")) ShowHelp();
  if (messages.empty()) return;
  const float H = static_cast<float>(engine::screen_height());
  const engine::Rect area{160, 16, 420, H - 32};
  g->begin_area(area);
  if (!skin.path.empty()) g->texture({0, 0, area.w, area.h}, skin.path);
  const float t = now();
  float y = 4;
  int expired = -1;
  for (size_t i = 0; i < messages.size(); ++i) {
    const JMessageData& m = messages[i];
    if (m.startTime <= t) {
      g->label({6, y, area.w - 12, 20}, m.str);
      y += 20;
    }
    // Later indices are older, so the last match wins; -1 means nothing has run out.
    if (m.endTime < t) expired = static_cast<int>(i);
  }
  g->end_area();
  // One at a time, the oldest that is over, so that the list never changes under the pass.
  if (expired >= 0) messages.erase(messages.begin() + expired);
}
