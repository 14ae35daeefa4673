#include "game/levelflow/boost.hpp"

#include <algorithm>

#include "engine/render/mesh_renderer.hpp"
#include "engine/screen/screen_texture.hpp"

void Pulse::start() {
  fadein = true;
  FadeMax = FadeTime;
}

float Pulse::step(float dt, float upper) {
  // A FadeMax of 0 (an authored FadeTime of 0) would divide by zero: no pulse, invisible.
  float alpha = Timerepeat == 0 || FadeMax == 0 ? 0 : std::clamp(FadeTime / FadeMax / Timerepeat, 0.0f, 1.0f);
  if (fadein) {
    FadeTime -= 10 * dt;
    if (FadeTime <= 1) fadein = false;
  } else {
    FadeTime += 10 * dt;
    if (FadeTime >= upper) fadein = true;
  }
  return alpha;
}

namespace {
template <class T>
void describe_pulse(engine::ClassBuilder<T>& c) {
  // The fields live in the shared Pulse part; the registry wants them as members of T.
  c.field("FadeTime", static_cast<float T::*>(&Pulse::FadeTime))
      .field("FadeMax", static_cast<float T::*>(&Pulse::FadeMax))
      .field("fadein", static_cast<bool T::*>(&Pulse::fadein))
      .field("Timerepeat", static_cast<float T::*>(&Pulse::Timerepeat));
}
}  // namespace

void Boost::describe(engine::ClassBuilder<Boost>& c) { describe_pulse(c); }
void Boost2::describe(engine::ClassBuilder<Boost2>& c) { describe_pulse(c); }

void Boost::frame() {
  float alpha = step(engine::frame_time(), 4.9f);
  if (auto* r = object()->get<engine::MeshRenderer>())
    r->material(0).colour.a = alpha;
  else
    engine::warn_once("_boost on \"" + object()->name + "\": no mesh renderer to pulse");
}

void Boost2::frame() {
  float alpha = step(engine::frame_time(), 5.0f);
  if (auto* t = object()->get<engine::ScreenTexture>())
    t->colour.a = alpha;
  else
    engine::warn_once("Boost2 on \"" + object()->name + "\": no screen texture to pulse");
}
