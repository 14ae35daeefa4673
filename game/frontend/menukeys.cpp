/*
 * Lets keys and a game pad work the menu by moving a focus between controls and feeding a touch at
 * the centre of the one pressed. Each frame first lifts the finger put down earlier, then reads
 * the input, moves the focus or presses, and last redraws the frame around the focused control.
 * Whether a control can be used is worked out afresh from its object each time it matters, so the
 * focus is only a name and may stop being reachable at any moment. The control list is built on
 * the first frame, and its order decides the default focus.
 */
#include "game/frontend/menukeys.hpp"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/object_alpha.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "game/frontend/menu.hpp"
#include "game/frontend/menu_data.hpp"
#include "game/layout/screen_parts.hpp"

namespace {

// The controls in order of preference; the level tiles come between these two lists.
constexpr const char* kBeforeLevels[] = {"Play", "Select", "Upgradebuy"};
constexpr const char* kAfterLevels[] = {
    "Levelplay",    "Sound",     "Next",           "Previous",         "Levelnext",    "Levelprevious",
    "Menusettings", "Moregames", "Menucircuit",    "Assist",           "Ghost",        "Levelhome",
    "Upgradehome",  "Sethome",   "Levelmoregames", "Upgrademoregames", "Setmoregames",
};
// Back presses the first of these that is reachable.
constexpr const char* kHomes[] = {"Levelhome", "Upgradehome", "Sethome"};
// Below this alpha a control reads as switched off (locked levels and dimmed arrows sit at 0.2).
constexpr float kVisibleAlpha = 0.3f;
// Two thresholds, so that a stick trembling around one value does not give a step each time it
// crosses.
constexpr float kStickPush = 0.6f, kStickRest = 0.3f;

engine::Vec2 centre(const engine::Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

}  // namespace

// Gives nothing for a name not in the list, which covers an empty focus too.
std::optional<engine::Rect> Menukeys::reachable(const std::string& name) {
  for (Control& c : controls_)
    if (c.name == name) return reachable(c);
  return std::nullopt;
}

// Takes the control by non-const reference because it looks the object up again, and stores it,
// when the reference is empty.
std::optional<engine::Rect> Menukeys::reachable(Control& control) {
  if (!control.object) control.object = engine::ObjectRef(engine::find(control.name));
  const engine::SceneObject* o = control.object.get();
  const auto* t = o ? o->get<engine::ScreenTexture>() : nullptr;
  if (!t || !t->shown()) return std::nullopt;
  // An object without an alpha counts as 0.5, which is above the limit, so it passes.
  if (engine::object_alpha(*o).value_or(0.5f) < kVisibleAlpha) return std::nullopt;
  // A control still sliding is refused, as a press aimed at its present centre could miss it.
  if (const engine::Tweens* tweens = engine::Tweens::current())
    if (tweens->running(*o, engine::TweenKind::MoveTo) > 0) return std::nullopt;
  const engine::Rect r = t->screen_rect();
  const float w = static_cast<float>(engine::screen_width()), h = static_cast<float>(engine::screen_height());
  // The whole rectangle must be on the screen. The right and top edges have half a pixel of slack:
  // on a screen 1280 wide, a right edge at 1280.4 passes and one at 1281 does not.
  if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > w + 0.5f || r.y + r.h > h + 0.5f) return std::nullopt;
  return r;
}

// The results point at names inside controls_, so they hold only until that list changes.
std::vector<Menukeys::Placed> Menukeys::reachable_controls() {
  std::vector<Placed> out;
  for (Control& c : controls_)
    if (auto r = reachable(c)) out.push_back({&c.name, *r});
  return out;
}

void Menukeys::first_frame() {
  controls_.clear();
  for (const char* name : kBeforeLevels) controls_.push_back({name, {}});
  for (const std::string& level : menu_data().levels) controls_.push_back({level, {}});
  for (const char* name : kAfterLevels) controls_.push_back({name, {}});
  for (Control& c : controls_) c.object = engine::ObjectRef(engine::find(c.name));
  frame_ = engine::ObjectRef(find_part("Menukeys", "Menufocus"));
  draw_frame();
}

// True once for each push. Readings of 0.7, 0.7, 0.4, 0.7 give one step, at the first; only a
// reading with both axes under 0.3 arms the stick again.
bool Menukeys::pad_stick_edge(float x, float y) {
  const bool pushed = std::abs(x) > kStickPush || std::abs(y) > kStickPush;
  const bool rest = std::abs(x) < kStickRest && std::abs(y) < kStickRest;
  const bool edge = pushed && stick_centred_;
  if (pushed) stick_centred_ = false;
  if (rest) stick_centred_ = true;
  return edge;
}

// Relies on frame() having checked that there is an input. Call it once a frame, since reading the
// stick uses up its edge. Keys and d-pad come first and return before the stick is looked at.
Menukeys::Step Menukeys::step_wanted() {
  const engine::Input* in = engine::Input::current();
  auto key_or_pad = [&](const char* key, const char* pad) {
    return in->key_went_down(key) || in->pad_button_went_down(pad);
  };
  if (key_or_pad("left", "dpleft")) return Step::Left;
  if (key_or_pad("right", "dpright")) return Step::Right;
  if (key_or_pad("up", "dpup")) return Step::Up;
  if (key_or_pad("down", "dpdown")) return Step::Down;
  const float x = in->pad_axis("leftx"), y = in->pad_axis("lefty");
  if (!pad_stick_edge(x, y)) return Step::None;
  if (std::abs(x) > std::abs(y)) return x < 0 ? Step::Left : Step::Right;
  return y > 0 ? Step::Up : Step::Down;
}

void Menukeys::frame() {
  engine::Input* in = engine::Input::current();
  if (!in) return;
  // The finger from press() is lifted on the next call, before any new press can put it down
  // again.
  if (finger_down_) {
    in->feed_touch(kFinger, engine::TouchPhase::Ended, {0, 0});
    finger_down_ = false;
  } else if (press_began_now()) {
    // A press of the mouse or of a finger (ours is lifted above, so this one is the player's).
    shown_ = false;
  }
  const Step step = step_wanted();
  const bool activate = in->key_went_down("return") || in->key_went_down("space") || in->pad_button_went_down("a");
  const bool back = in->key_went_down("escape") || in->pad_button_went_down("b");
  if (step != Step::None || activate || back) {
    const bool was_shown = shown_;
    shown_ = true;
    // The first key only shows where the frame stands; the next ones move or press.
    if (!was_shown || !reachable(focus_)) {
      move_focus(Step::None);
    } else if (step != Step::None) {
      move_focus(step);
      placed_by_player_ = true;
    } else if (activate) {
      press(focus_);
    }
    // Apart from the chain above, so back works even on the key that first shows the frame.
    if (back)
      for (const char* home : kHomes)
        if (reachable(home)) {
          press(home);
          break;
        }
  }
  // A frame the player did not place follows the page: it settles on the control the page would
  // offer first once the page's own controls have come in.
  if (shown_ && !reachable(focus_)) placed_by_player_ = false;
  // Chosen again every frame until the player moves it: with level 3 chosen, the frame may rest on
  // another control and go to Level3 once that tile has stopped moving.
  if (shown_ && !placed_by_player_) move_focus(Step::None);
  draw_frame();
}

// Step::None, or a focus that is no longer reachable, picks the default; a direction picks the
// best control on that side, and the focus stays put when there is none.
void Menukeys::move_focus(Step step) {
  const std::vector<Placed> controls = reachable_controls();
  if (controls.empty()) {
    focus_.clear();
    return;
  }
  const Placed* from = nullptr;
  for (const Placed& p : controls)
    if (focus_ == *p.name) from = &p;
  if (step == Step::None || !from) {
    // The level the menu has chosen, else the first control in order of preference.
    const std::string chosen = "Level" + std::to_string(Menu::Levelnumber);
    // Before a level is chosen the name is "Level0", which matches no tile, so the first reachable
    // control is taken.
    for (const Placed& p : controls)
      if (chosen == *p.name) {
        focus_ = *p.name;
        return;
      }
    focus_ = *controls.front().name;
    return;
  }
  const engine::Vec2 at = centre(from->rect);
  const engine::Vec2 dir = step == Step::Left    ? engine::Vec2(-1, 0)
                           : step == Step::Right ? engine::Vec2(1, 0)
                           : step == Step::Up    ? engine::Vec2(0, 1)
                                                 : engine::Vec2(0, -1);
  float best = std::numeric_limits<float>::max();
  for (const Placed& p : controls) {
    if (&p == from) continue;
    const engine::Vec2 d = centre(p.rect) - at;
    const float along = d.x * dir.x + d.y * dir.y;
    // Drops controls behind or level with the present one, which are not in the wanted direction.
    if (along <= 1) continue;
    // Straight on is preferred to off to the side.
    const float score = along + 2.5f * std::abs(d.x * dir.y - d.y * dir.x);
    // Going right from (100, 100), a control at (300, 100) scores 200 and one at (200, 150) scores
    // 100 + 2.5 * 50 = 225, so the farther but straight one wins. On a tie the earlier in the list
    // stays.
    if (score < best) best = score, focus_ = *p.name;
  }
}

void Menukeys::press(const std::string& control) {
  auto r = reachable(control);
  engine::Input* in = engine::Input::current();
  if (!r || !in) return;
  in->feed_touch(kFinger, engine::TouchPhase::Began, centre(*r));
  // Makes the next frame() end this touch; without it the finger would stay down.
  finger_down_ = true;
}

void Menukeys::draw_frame() {
  engine::SceneObject* frame = frame_.get();
  if (!frame) return;
  const auto r = shown_ ? reachable(focus_) : std::nullopt;
  frame->set_active(r.has_value());
  if (!r) return;
  // Margin and thickness grow with the screen's width: 5 and 4 pixels at 1280, 7.5 and 6 at 1920.
  const float unit = static_cast<float>(engine::screen_width()) / 1280;
  const float m = 5 * unit, t = 4 * unit;
  const engine::Rect bars[] = {
      {r->x - m - t, r->y + r->h + m, r->w + 2 * (m + t), t},  // top
      {r->x - m - t, r->y - m - t, r->w + 2 * (m + t), t},     // bottom
      {r->x - m - t, r->y - m, t, r->h + 2 * m},               // left
      {r->x + r->w + m, r->y - m, t, r->h + 2 * m},            // right
  };
  std::size_t i = 0;
  // Bars go to the children by position. A child without a texture still uses up its place, and
  // children past the fourth are left alone.
  for (engine::SceneObject* bar : frame->children()) {
    if (i >= std::size(bars)) break;
    if (auto* tex = bar->get<engine::ScreenTexture>()) tex->inset = bars[i];
    ++i;
  }
}
