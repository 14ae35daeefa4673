// The driving HUD as drawn and laid out, read back from the pictures the build generates: the
// speed lever's knob lands on its plate's scale at both stops and stays inside the plate and in
// front of its slot, at the screen sizes the game is played at; its slot shows red while braking
// and green while driving; and no two controls cover each other or leave the screen.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/assets/image_loader.hpp"
#include "engine/screen/input.hpp"
#include "engine/screen/screen_texture.hpp"
#include "game/driving/drag.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using engine::Rect;
using engine::Vec2;

struct Size {
  int w, h;
};
// 16:9 screens, on which the HUD's 1280 x 720 design holds exactly, and the narrower 5:3.
const Size kSizes[] = {{1280, 720}, {1920, 1080}, {640, 360}, {800, 480}};

class HudArtTest : public testing_support::SceneTest {
 protected:
  const engine::ScreenTexture& tex(const char* name) { return *obj(name)->get<engine::ScreenTexture>(); }
  Rect rect(const char* name) { return tex(name).screen_rect(); }

  // The picture's pixel under a screen point (pixels from the bottom left) inside the element.
  std::array<std::uint8_t, 4> texel(const char* name, Vec2 at) {
    const engine::ScreenTexture& t = tex(name);
    const auto picture = t.image();  // decoded for this check
    const engine::Image& img = *picture;
    const Rect r = t.screen_rect();
    const int x = std::clamp(static_cast<int>((at.x - r.x) / r.w * img.width), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>((at.y - r.y) / r.h * img.height), 0, img.height - 1);
    const std::uint8_t* p = img.pixel(x, y);
    return {p[0], p[1], p[2], p[3]};
  }
  static bool dominated_by(const std::array<std::uint8_t, 4>& p, int c) {
    int other = 0;
    for (int i = 0; i < 3; ++i)
      if (i != c) other = std::max(other, int(p[i]));
    return p[3] > 200 && p[c] > other + 40;
  }

  // The heights (screen pixels) of the middles of the marks that cross the plate's picture at x.
  std::vector<float> marks_at(float x) {
    const engine::ScreenTexture& t = tex("Leverpanel");
    const auto picture = t.image();  // decoded for this check
    const engine::Image& img = *picture;
    const Rect r = t.screen_rect();
    const int col = static_cast<int>((x - r.x) / r.w * img.width);
    std::vector<float> middles;
    int run = -1;
    for (int row = 0; row <= img.height; ++row) {
      const std::uint8_t* p = row < img.height ? img.pixel(col, row) : nullptr;
      const bool bright = p && p[3] > 200 && std::max({p[0], p[1], p[2]}) > 150;
      if (bright && run < 0) run = row;
      if (!bright && run >= 0) {
        middles.push_back(r.y + (run + row) / 2.0f / img.height * r.h);
        run = -1;
      }
    }
    return middles;
  }

  // Drags the lever from its touch area to the top, as a finger does.
  void lever_to_top() {
    const Rect area = rect("Leverarea");
    const Vec2 from(area.x + area.w * 0.5f, area.y + area.h * 0.3f), to(from.x, area.y + area.h * 0.99f);
    input_->feed_touch(1, engine::TouchPhase::Began, from);
    frames(1);
    input_->feed_touch(1, engine::TouchPhase::Moved, to);
    frames(1);
    input_->feed_touch(1, engine::TouchPhase::Ended, to);
    frames(1);
  }
  void press_brake() {
    const Rect b = rect("Brakes");
    input_->feed_touch(2, engine::TouchPhase::Began, Vec2(b.x + b.w / 2, b.y + b.h / 2));
    frames(1);
    input_->feed_touch(2, engine::TouchPhase::Ended, Vec2(b.x + b.w / 2, b.y + b.h / 2));
    frames(1);
  }
};

bool inside(const Rect& in, const Rect& out, float slack = 0.5f) {
  return in.x >= out.x - slack && in.y >= out.y - slack && in.x + in.w <= out.x + out.w + slack &&
         in.y + in.h <= out.y + out.h + slack;
}
bool overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST_F(HudArtTest, TheKnobLandsOnItsScaleAtBothStopsAtEverySize) {
  for (const Size& s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    rt_->set_screen_size(s.w, s.h);
    ASSERT_TRUE(load("Screentest"));
    frames(2);
    ASSERT_TRUE(tex("Leverpanel").has_texture() && tex("Accel").has_texture() &&
                tex("Basetexturebackground").has_texture());
    // Where the 1280 x 720 design holds exactly, to a pixel; on 5:3 to 2 % of the height.
    const bool wide = s.w * 9 == s.h * 16;
    const float tolerance = wide ? 1.5f : 0.02f * s.h;
    struct Stop {
      const char* name;
      float y;
      int colour;  // of its mark: 0 red (braking), 1 green (full speed)
    };
    for (const Stop& stop : {Stop{"bottom", Drag::kBottom, 0}, Stop{"top", Drag::kTop, 1}}) {
      SCOPED_TRACE(stop.name);
      if (stop.colour == 1)
        lever_to_top();
      else
        press_brake();
      ASSERT_NEAR(obj("Accel")->position().y, stop.y, 1e-5f);
      const Rect knob = rect("Accel"), plate = rect("Leverpanel"), slot = rect("Basetexturebackground");
      EXPECT_TRUE(inside(knob, plate)) << "the knob leaves its plate";
      const float middle = knob.y + knob.h / 2;
      EXPECT_TRUE(middle > slot.y && middle < slot.y + slot.h) << "the knob leaves its slot";
      EXPECT_TRUE(knob.x < slot.x && knob.x + knob.w > slot.x + slot.w) << "the grip spans the slot";
      // The scale lies just right of the knob; the mark nearest its middle is the stop's own.
      const float column = knob.x + knob.w + 0.06f * plate.w;
      const std::vector<float> marks = marks_at(column);
      ASSERT_GE(marks.size(), 9u) << "a mark at each step";
      const float nearest = *std::min_element(
          marks.begin(), marks.end(), [&](float a, float b) { return std::fabs(a - middle) < std::fabs(b - middle); });
      EXPECT_NEAR(nearest, middle, tolerance) << "the knob points between the marks";
      EXPECT_TRUE(dominated_by(texel("Leverpanel", Vec2(column, nearest)), stop.colour));
      // The slot's lamp says which: red while braking, green while driving.
      EXPECT_TRUE(
          dominated_by(texel("Basetexturebackground", Vec2(slot.x + slot.w / 2, slot.y + slot.h / 2)), stop.colour))
          << tex("Basetexturebackground").texture();
    }
  }
}

TEST_F(HudArtTest, ControlsStayOnTheScreenApartFromEachOther) {
  for (const Size& s : kSizes) {
    SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
    rt_->set_screen_size(s.w, s.h);
    ASSERT_TRUE(load("Screentest"));
    frames(2);
    const Rect screen{0, 0, static_cast<float>(s.w), static_cast<float>(s.h)};
    const char* controls[] = {"Leverpanel", "Brakes", "Left", "Right", "Pointspanel"};
    for (int i = 0; i < 5; ++i) {
      EXPECT_TRUE(inside(rect(controls[i]), screen)) << controls[i] << " leaves the screen";
      for (int j = i + 1; j < 5; ++j)
        EXPECT_FALSE(overlap(rect(controls[i]), rect(controls[j]))) << controls[i] << " covers " << controls[j];
    }
    // The brake's middle is its red, where a finger lands.
    const Rect b = rect("Brakes");
    EXPECT_TRUE(dominated_by(texel("Brakes", Vec2(b.x + b.w / 2, b.y + b.h / 2)), 0));
  }
}

}  // namespace
