#include "game/levelflow/levelfail.hpp"

#include <algorithm>
#include <cmath>

#include "engine/assets/font.hpp"
#include "engine/screen/screen_text.hpp"
#include "engine/screen/screen_texture.hpp"
#include "engine/screen/tweens.hpp"
#include "engine/store/store_module.hpp"
#include "game/frontend/gameconfigs.hpp"
#include "game/layout/guitexscale.hpp"
#include "game/layout/screen_parts.hpp"
#include "game/levelflow/fail_reason.hpp"
#include "game/levelflow/leveltarget.hpp"

namespace {
constexpr const char* kAsker = "Levelfail";
// The well in the box that the reason is written in, in pixels of the 1280-pixel page (Box.png
// draws it): the text keeps this far inside it.
constexpr float kWellWidth = 540, kWellHeight = 132, kWellPad = 14;
constexpr int kReasonSize = 24, kSmallestSize = 12;

// The run's reason, wrapped to the well at the largest size up to kReasonSize that fits it.
void write_reason(engine::ScreenText& text, const std::string& reason) {
  const float k = static_cast<float>(engine::screen_width()) / 1280;
  const float width = (kWellWidth - 2 * kWellPad) * k, height = (kWellHeight - kWellPad) * k;
  int size = std::max(kSmallestSize, static_cast<int>(std::lround(kReasonSize * k)));
  std::string lines = wrap_text(reason, text.font.path, size, width);
  while (size > kSmallestSize && engine::measure_text(text.font.path, size, lines).y > height)
    lines = wrap_text(reason, text.font.path, --size, width);
  text.font_size = size;
  text.text = lines;
}
}  // namespace

void Levelfail::describe(engine::ClassBuilder<Levelfail>& c) { c.method("Showad", &Levelfail::Showad); }

void Levelfail::Showad() {
  if (GameConfigs::mee && GameConfigs::mee->object()) GameConfigs::mee->ShowAd();
}

void Levelfail::first_frame() {
  engine::ProgressStore& store = engine::store();
  // A completion recorded before the loss wins: the result scene is on its way.
  if (store.read_text("isLevelCompleted") == "true") return;
  store.write_text("isLevelFailed", "true");

  if (engine::SceneObject* reason = find_part_under(*object(), kAsker, "Failreason"))
    if (auto* t = reason->get<engine::ScreenText>()) {
      write_reason(*t, Leveltarget::mee ? Leveltarget::mee->failtext : std::string());
      engine::fade_to(reason, 1, 0.1f, 0.2f, engine::Ease::ExpoOut);
    }

  for (const char* control : {"Left", "Accel", "Right", "Basetexturebackground"})
    place_part(kAsker, control, {10, 0, 0});

  fit_children(*object());
  engine::SceneObject* bg = find_part_under(*object(), kAsker, "Bg");
  if (auto* t = bg ? bg->get<engine::ScreenTexture>() : nullptr) stretch_fullscreen(*t);

  struct Slide {
    const char* name;
    float y, delay;
  };
  for (const Slide& s : {Slide{"Title", 0.7f, 0.1f}, Slide{"Home", 0.25f, 0.15f}, Slide{"Moregames", 0.125f, 0.18f},
                         Slide{"Restart", 0.375f, 0.17f}})
    if (engine::SceneObject* o = find_part_under(*object(), kAsker, s.name))
      engine::move_to(o, engine::Axis::Y, s.y, 0.1f, s.delay, engine::Ease::ExpoOut);
  if (engine::SceneObject* box = find_part_under(*object(), kAsker, "Box"))
    engine::fade_to(box, 1, 0.1f, 0.2f, engine::Ease::ExpoOut);
  if (bg) engine::fade_to(bg, 0.5f, 0.1f, 0.12f, engine::Ease::ExpoOut);
  call_later("Showad", 0.1f);
}

void Levelfail::frame() {
  if (pressed_now(find_part_under(*object(), kAsker, "Home"))) {
    // The video ad waits on the start-up object, which outlives this scene.
    if (GameConfigs::mee && GameConfigs::mee->object()) GameConfigs::mee->ShowVideoAd();
    // The ad is requested before this call, while this screen is still running.
    engine::load_scene("Menu");
  }
  // The running level afresh, under its own name.
  if (pressed_now(find_part_under(*object(), kAsker, "Restart"))) engine::load_scene(engine::scene_name());
}
