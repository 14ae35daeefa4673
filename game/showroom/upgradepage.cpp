#include "game/showroom/upgradepage.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/screen/screen_text.hpp"
#include "game/layout/guitexscale.hpp"

#include "game/frontend/menu.hpp"
#include "game/frontend/menu_data.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kAsker = "Upgradepage";
// Under the select button, in the page's right column, where nothing else stands.
const engine::Vec3 kNoticeAt{0.849f, 0.305f, 6};
// The text's height against the screen's width: 32 px at 1280 wide, 20 px at 800.
constexpr int kNoticeSizeDivisor = 40;
const engine::Colour kNoticeColour{0.5f, 0.4f, 0.2f, 0.5f};

engine::ScreenText* notice_text(const engine::ObjectRef& ref) { return ref ? ref->get<engine::ScreenText>() : nullptr; }
}  // namespace

std::string cash_text(int amount) {
  const std::string digits = std::to_string(std::abs(static_cast<long long>(amount)));
  std::string out = amount < 0 ? "-" : "";
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

void Upgradepage::created() {
  mee = self<Upgradepage>();
  find_parts(kAsker, {
                         {&Upgradetitle, "Upgradetitle"},
                         {&Upgradehome, "Upgradehome"},
                         {&Upgrademoregames, "Upgrademoregames"},
                         {&Footerup, "Footerup"},
                         {&Footerdown, "Footerdown"},
                         {&Upgradedetails, "Upgradedetails"},
                         {&Upgradebuy, "Upgradebuy"},
                         {&Select, "Select"},
                         {&Status, "Status"},
                         {&Next, "Next"},
                         {&Previous, "Previous"},
                         {&Trainname, "Trainname"},
                         {&Money, "Money"},
                         {&Cash, "Cash"},
                     });
  engine::SceneObject* notice = engine::world().create("Shortofcash");
  notice->set_position(kNoticeAt);
  auto* text = notice->add<engine::ScreenText>();
  text->font_style = engine::FontStyle::Bold;
  text->alignment = {0.5f, 1};
  text->colour = kNoticeColour;
  text->colour.a = 0;
  Shortofcash = engine::ObjectRef(notice);
  // A dark copy just below and to the right, drawn first, keeps the words clear of the bright
  // ballast and grass behind them.
  engine::SceneObject* shadow = engine::world().create("Shortofcashshadow");
  shadow->set_position(kNoticeAt - engine::Vec3(0, 0, 0.5f));
  auto* dark = shadow->add<engine::ScreenText>();
  dark->font_style = engine::FontStyle::Bold;
  dark->alignment = text->alignment;
  dark->colour = {0.05f, 0.05f, 0.1f, 0};
  Shadow = engine::ObjectRef(shadow);
}

void Upgradepage::show_notice(float alpha) {
  const int size = text_size(kNoticeSizeDivisor);
  if (engine::ScreenText* text = notice_text(Shortofcash))
    text->colour.a = kNoticeColour.a * alpha, text->font_size = size;
  if (engine::ScreenText* dark = notice_text(Shadow)) {
    if (engine::ScreenText* text = notice_text(Shortofcash)) dark->text = text->text;
    dark->colour.a = 0.5f * alpha;
    dark->font_size = size;
    dark->pixel_offset = {std::max(2, size / 12), -std::max(2, size / 12)};
  }
}

void Upgradepage::frame() {
  engine::ScreenText* text = notice_text(Shortofcash);
  if (!text || notice_age_ >= kNoticeSeconds + kNoticeFade) return;
  // Game time, so the notice stands as long at any frame rate.
  notice_age_ += engine::frame_time();
  const float fading = std::clamp((notice_age_ - kNoticeSeconds) / kNoticeFade, 0.0f, 1.0f);
  // Sized each frame, as the page's other texts are, so a window made bigger keeps it readable.
  show_notice(1 - fading);
}

void Upgradepage::Needmore(int missing) {
  engine::ScreenText* text = notice_text(Shortofcash);
  if (!text || missing <= 0) return;
  text->text = "You need " + cash_text(missing) + " more";
  show_notice(1);
  notice_age_ = 0;
}

void Upgradepage::Upgradeup() {
  Menu::isupgrade = true;
  // The buttons arrive unseen, jump into place and then fade in.
  run_menu_tweens(kAsker, "Upgradepage.up");
}

void Upgradepage::Upgradedown() {
  Menu::isupgrade = false;
  // The notice belongs to the press on this page; it does not follow the player away.
  notice_age_ = kNoticeSeconds + kNoticeFade;
  show_notice(0);
  // The buttons vanish first, then everything leaves the screen.
  run_menu_tweens(kAsker, "Upgradepage.down");
}
