#include "engine/app/store_notice.hpp"

#include <algorithm>
#include <string>

#include "engine/assets/font.hpp"
#include "engine/core/runtime.hpp"
#include "engine/render/render_module.hpp"
#include "engine/store/store_module.hpp"

namespace engine {

namespace {

// The headline on the first line, the explanation under it.
std::string two_lines(const std::string& text) {
  const auto colon = text.find(": ");
  return colon == std::string::npos ? text : text.substr(0, colon) + "\n" + text.substr(colon + 2);
}

// The whole notice stands this long (real seconds) after it first shows; then it shrinks to its
// headline in a thin strip, so that it keeps saying so without hiding the controls at the top.
constexpr double kFullSeconds = 12;

struct Shown {
  std::string notice;
  double since = 0;
};

void add_notice(Shown& shown, ScreenDrawList& list) {
  Runtime& rt = Runtime::current();
  if (!rt.module<StoreModule>()) return;
  const std::string notice = store(rt).unsaved_notice();
  if (notice != shown.notice) shown = {notice, rt.clock.real_time()};
  if (notice.empty()) return;
  const bool full = rt.clock.real_time() - shown.since < kFullSeconds;
  const std::string text = full ? two_lines(notice) : notice.substr(0, notice.find(": "));
  const float w = static_cast<float>(rt.screen_width()), h = static_cast<float>(rt.screen_height());
  // As large as reads well at the top of the screen, and never wider than it.
  int size = std::max(full ? 12 : 10, static_cast<int>(h / (full ? 26 : 48)));
  Vec2 block = measure_text("", size, text);
  while (size > 8 && block.x > w * 0.94f) block = measure_text("", --size, text);

  const float pad = size * (full ? 0.6f : 0.25f);
  DrawQuad band;
  band.size = full ? Vec2(w, block.y + 2 * pad) : Vec2(block.x + 4 * pad, block.y + 2 * pad);
  band.position = Vec2((w - band.size.x) / 2, h - band.size.y);
  band.colour = Colour(0.42f, 0.04f, 0.04f, full ? 0.88f : 0.75f);
  list.push_back(band);

  DrawText t;
  t.text = text;
  t.size_px = size;
  t.colour = Colour(1, 0.95f, 0.85f, 1);
  float ascent = static_cast<float>(size);
  if (auto atlas = font_atlas("", size)) ascent = atlas->layout(text).ascent;
  t.origin = Vec2(std::max(pad, (w - block.x) / 2), h - pad - ascent);
  list.push_back(t);
}

}  // namespace

void show_store_notice(RenderModule& renderer) {
  renderer.add_screen_source([shown = Shown{}](ScreenDrawList& list) mutable { add_notice(shown, list); });
}

}  // namespace engine
