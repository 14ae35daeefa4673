#include "game/levelflow/loadrotater.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/screen/screen_text.hpp"
#include "engine/screen/tweens.hpp"
#include "game/layout/guitexscale.hpp"

void loadRotater::describe(engine::ClassBuilder<loadRotater>& c) {
  c.field("bg", &loadRotater::bg)
      .field("loadingTxt", &loadRotater::loadingTxt)
      .method("loadingprogress", &loadRotater::loadingprogress);
}

void loadRotater::created() {
  set_caption("Loading.");
  if (bg)
    engine::fade_from(bg.get(), 0, 2, 1, engine::Ease::ExpoOut);
  else
    engine::warn_once("scene \"" + engine::scene_name() + "\": loadRotater on \"" + object()->name +
                      "\" has no bg to fade in");
  call_repeating("loadingprogress", 1, 0.5f);
}

void loadRotater::frame() {
  // A steady turn per second of game time, so the sign spins alike at any frame rate.
  const float degrees = -kTurnRate * engine::frame_time();
  object()->set_local_rotation(object()->local_rotation() *
                               glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1)));
}

void loadRotater::loadingprogress() {
  std::string next = caption_ + ".";
  if (next.size() > 10) next = "Loading.";
  set_caption(next);
}

void loadRotater::set_caption(const std::string& text) {
  caption_ = text;
  if (!loadingTxt) {
    engine::warn_once("scene \"" + engine::scene_name() + "\": loadRotater on \"" + object()->name +
                      "\" has no loadingTxt to write");
    return;
  }
  if (auto* t = loadingTxt->get<engine::ScreenText>()) {
    t->text = text;
    // Sized to the screen like the other screens' texts, so the word reads on small screens too.
    t->font_size = text_size(28);
  } else if (auto* t3 = loadingTxt->get<engine::Text3D>()) {
    t3->text = text;
  }
}
