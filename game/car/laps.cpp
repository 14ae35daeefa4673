#include "game/car/laps.hpp"

#include <cmath>
#include <cstdio>

#include "engine/physics/rigid_body.hpp"
#include "engine/screen/gui.hpp"

namespace {
float now() { return static_cast<float>(engine::clock().game_time()); }
}  // namespace

std::string FmtTime(float t) {
  // In whole hundredths first, so that 59.999 s reads 1:00.00 rather than 0:60.00.
  const long hundredths = std::lround(static_cast<double>(t) * 100);
  const long minutes = hundredths / 6000;
  const double seconds = static_cast<double>(hundredths % 6000) / 100;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%ld:%s%.2f", minutes, seconds < 10 ? "0" : "", seconds);
  return buf;
}

engine::SceneObject* body_owner(engine::SceneObject& o) {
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
    port->finish = engine::ObjectRef(object());
    port->nr = static_cast<int>(i);
  }
}

void JFinish::trigger_enter(engine::SceneObject& other) {
  if (!who || body_owner(other) != who.get()) return;
  const float t = now();
  if (!started) {
    started = true;
    startTime = passTime = t;
  } else {
    // A gate was missed: the crossing changes nothing until the car has passed it.
    if (targetPort < static_cast<int>(ports.size())) return;
    for (const engine::ObjectRef& p : ports)
      if (JPort* port = p ? p->get<JPort>() : nullptr) port->passed = false;
    targetPort = 0;
    ++round;
    roundTime = t - passTime;
    passTime = t;
    if (roundTime < bestTime || bestTime <= 0) bestTime = roundTime;
  }
}

bool JFinish::PassPort(int nr) {
  if (!started) return false;
  if (nr == targetPort) {
    targetPort = nr + 1;
    return true;
  }
  return nr < targetPort;
}

engine::Vec3 JFinish::Target() const {
  if (started && targetPort < static_cast<int>(ports.size()) && ports[static_cast<size_t>(targetPort)])
    return ports[static_cast<size_t>(targetPort)]->position();
  return object()->position();
}

void JFinish::gui() {
  auto* g = engine::Gui::current();
  if (!g) return;
  const float W = static_cast<float>(engine::screen_width());
  const engine::Rect area{W - 144, 16, 128, 128};
  g->begin_area(area);
  if (!guiskin.path.empty()) g->texture({0, 0, area.w, area.h}, guiskin.path);
  engine::GuiStyle title = g->skin().label;
  title.font_style = engine::FontStyle::Bold;
  title.alignment = {0.5f, 1};
  engine::GuiStyle text = g->skin().label;
  text.alignment = {0, 1};
  float y = 4;
  auto line = [&](const std::string& s, const engine::GuiStyle& style, float h) {
    g->label({6, y, area.w - 12, h}, s, style);
    y += h;
  };
  if (!started) {
    line("Controls:", title, 20);
    line("Use left-right arrow keys to steer, up-down to accelerate, decelerate and space to brake.", text, 100);
  } else {
    const float t = now();
    line("Round " + std::to_string(round + 1), title, 20);
    line("Total time: " + FmtTime(t - startTime), text, 20);
    line("Round time: " + FmtTime(t - passTime), text, 20);
    if (roundTime > 0) line("Last round: " + FmtTime(roundTime), text, 20);
    if (bestTime > 0) line("Best round: " + FmtTime(bestTime), text, 20);
  }
  g->end_area();
}

void JPort::describe(engine::ClassBuilder<JPort>& c) {
  c.field("finish", &JPort::finish).field("nr", &JPort::nr).field("passed", &JPort::passed);
}

void JPort::trigger_enter(engine::SceneObject& other) {
  JFinish* line = finish ? finish->get<JFinish>() : nullptr;
  if (!line || !line->who || body_owner(other) != line->who.get()) return;
  passed = line->PassPort(nr);
}
