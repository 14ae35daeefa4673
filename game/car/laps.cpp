/*
 * Counts and times laps from trigger events and draws the figures. On its first frame the finish
 * line gives each gate its number and a link back, so gates can report passes to it. The line's
 * targetPort is the shared progress: gates move it on in order, and a crossing counts only when it
 * has reached the number of gates. All times come from the game clock, so the panel's running
 * times are differences from stored crossing times.
 */
#include "game/car/laps.hpp"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/assets/font.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/screen/gui.hpp"
#include "game/car/ghosts.hpp"

namespace {
float now() { return static_cast<float>(engine::clock().game_time()); }

// The text in lines that fit `width` pixels in the style's face, broken between words.
std::vector<std::string> wrapped(const std::string& text, const engine::GuiStyle& style, float width) {
  const int size = style.font_size > 0 ? style.font_size : engine::kDefaultFontSize;
  std::vector<std::string> lines;
  std::string line, word;
  auto fits = [&](const std::string& s) { return engine::measure_text(style.font, size, s).x <= width; };
  std::istringstream words(text);
  while (words >> word) {
    const std::string longer = line.empty() ? word : line + " " + word;
    // The first word of a line is taken even if it is too wide, so a long word overflows on its
    // own line and no empty line is pushed.
    if (line.empty() || fits(longer)) {
      line = longer;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}
}  // namespace

std::string FmtTime(float t) {
  // In whole hundredths first, so that 59.999 s reads 1:00.00 rather than 0:60.00.
  const long hundredths = std::lround(static_cast<double>(t) * 100);
  const long minutes = hundredths / 6000;
  const double seconds = static_cast<double>(hundredths % 6000) / 100;
  char buf[32];
  // The zero is added by hand because %.2f does not pad: 525 hundredths left over print as 05.25.
  std::snprintf(buf, sizeof buf, "%ld:%s%.2f", minutes, seconds < 10 ? "0" : "", seconds);
  return buf;
}

engine::SceneObject* body_owner(engine::SceneObject& o) {
  // The search starts at the object itself and the nearest body wins; null means there is none up
  // to the root.
  for (engine::SceneObject* p = &o; p; p = p->parent())
    if (p->get<engine::RigidBody>()) return p;
  return nullptr;
}

void JFinish::describe(engine::ClassBuilder<JFinish>& c) {
  c.field("guiskin", &JFinish::guiskin)
      .field("spawnGhosts", &JFinish::spawnGhosts)
      .field("who", &JFinish::who)
      .field("ports", &JFinish::ports)
      .field("round", &JFinish::round)
      .field("started", &JFinish::started)
      .field("startTime", &JFinish::startTime)
      .field("bestTime", &JFinish::bestTime)
      .field("roundTime", &JFinish::roundTime)
      .field("passTime", &JFinish::passTime)
      .field("targetPort", &JFinish::targetPort);
}

void JFinish::first_frame() {
  for (size_t i = 0; i < ports.size(); ++i) {
    JPort* port = ports[i] ? ports[i]->get<JPort>() : nullptr;
    if (!port) {
      engine::warn(engine::scene_name() + ": JFinish on \"" + object()->name + "\": gate " + std::to_string(i) +
                   " has no JPort; no lap can be counted");
      continue;
    }
    // These overwrite whatever the gate had: its number is its place in `ports`, which PassPort
    // compares with targetPort.
    port->finish = engine::ObjectRef(object());
    port->nr = static_cast<int>(i);
  }
}

void JFinish::trigger_enter(engine::SceneObject& other) {
  // Compared by body owner, so a collider on a child of the car counts as the car, and other
  // bodies are ignored.
  if (!who || body_owner(other) != who.get()) return;
  const float t = now();
  if (!started) {
    started = true;
    startTime = passTime = t;
  } else {
    // A gate was missed: the crossing changes nothing until the car has passed it.
    if (targetPort < static_cast<int>(ports.size())) return;
    // Reached only when all gates are passed. With an empty gate list that holds at once, and each
    // crossing after the first is a lap.
    for (const engine::ObjectRef& p : ports)
      if (JPort* port = p ? p->get<JPort>() : nullptr) port->passed = false;
    targetPort = 0;
    ++round;
    // Taken before passTime moves on: crossings at 10 s and 75.5 s give a lap of 65.5 s.
    roundTime = t - passTime;
    passTime = t;
    // A best time of zero or less means none yet, so the first lap sets it.
    if (roundTime < bestTime || bestTime <= 0) bestTime = roundTime;
  }
  // From the second crossing on, a ghost replays the lap just driven.
  if (spawnGhosts)
    if (auto* spawner = spawnGhosts->get<JSpawnGhosts>()) spawner->DoSpawn();
}

bool JFinish::PassPort(int nr) {
  if (!started) return false;
  if (nr == targetPort) {
    // With three gates this runs 1, 2, 3; at 3 no gate is due and the line accepts the next
    // crossing.
    targetPort = nr + 1;
    return true;
  }
  // An earlier gate driven through again stays passed, while one further on is refused; neither
  // changes which gate is due.
  return nr < targetPort;
}

engine::Vec3 JFinish::Target() const {
  // The bounds test comes before the index, since targetPort equals the list's size once all gates
  // are passed. An unset gate falls back to the line.
  if (started && targetPort < static_cast<int>(ports.size()) && ports[static_cast<size_t>(targetPort)])
    return ports[static_cast<size_t>(targetPort)]->position();
  return object()->position();
}

void JFinish::gui() {
  auto* g = engine::Gui::current();
  if (!g) return;
  const float W = static_cast<float>(engine::screen_width());
  // The panel is 128 wide with a 16 pixel margin, hence 144 from the right edge: on a 1280 wide
  // screen it starts at 1136.
  const engine::Rect area{W - 144, 16, 128, 128};
  g->begin_area(area);
  if (!guiskin.path.empty()) g->texture({0, 0, area.w, area.h}, guiskin.path);
  // Small enough for the lines to fit the panel's 128 pixels.
  engine::GuiStyle title = g->skin().label;
  title.font_style = engine::FontStyle::Bold;
  title.font_size = 14;
  title.alignment = {0.5f, 1};
  engine::GuiStyle text = g->skin().label;
  text.font_size = 12;
  text.alignment = {0, 1};
  float y = 4;
  // Each call moves y down by its line height, so lines left out below leave no gap.
  auto line = [&](const std::string& s, const engine::GuiStyle& style, float h) {
    g->label({6, y, area.w - 12, h}, s, style);
    y += h;
  };
  if (!started) {
    line("Controls:", title, 20);
    for (const std::string& l :
         wrapped("Use left-right arrow keys to steer, up-down to accelerate, decelerate and space to brake.", text,
                 area.w - 12))
      line(l, text, 17);
  } else {
    const float t = now();
    // `round` counts finished laps, so the lap under way is one more.
    line("Round " + std::to_string(round + 1), title, 20);
    line("Total time: " + FmtTime(t - startTime), text, 17);
    line("Round time: " + FmtTime(t - passTime), text, 17);
    // Both times start at -1, which keeps these lines hidden until a lap is complete.
    if (roundTime > 0) line("Last round: " + FmtTime(roundTime), text, 17);
    if (bestTime > 0) line("Best round: " + FmtTime(bestTime), text, 17);
  }
  g->end_area();
}

void JPort::describe(engine::ClassBuilder<JPort>& c) {
  c.field("finish", &JPort::finish).field("nr", &JPort::nr).field("passed", &JPort::passed);
}

void JPort::trigger_enter(engine::SceneObject& other) {
  JFinish* line = finish ? finish->get<JFinish>() : nullptr;
  if (!line || !line->who || body_owner(other) != line->who.get()) return;
  // Stores the line's answer either way, so passing out of order sets it to false.
  passed = line->PassPort(nr);
}
