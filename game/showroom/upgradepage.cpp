/*
 * Moves the train page's elements in and out with two tables of tweens and records the direction
 * in `Menu::isupgrade`. The flag changes as soon as the call is made, before the tweens have run,
 * so it tells which way the page is going and not whether it has arrived. The tables name their
 * elements; the references taken in `created` are not handed to the tweens.
 */
#include "game/showroom/upgradepage.hpp"

#include "game/frontend/menu.hpp"
#include "game/layout/page_tweens.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kAsker = "Upgradepage";
using engine::Ease;
}  // namespace

void Upgradepage::created() {
  mee = self<Upgradepage>();
  find_parts(kAsker, {
      {&Upgradetitle, "Upgradetitle"}, {&Upgradehome, "Upgradehome"}, {&Upgrademoregames, "Upgrademoregames"},
      {&Footerup, "Footerup"},         {&Footerdown, "Footerdown"},   {&Upgradedetails, "Upgradedetails"},
      {&Upgradebuy, "Upgradebuy"},     {&Select, "Select"},           {&Status, "Status"},
      {&Next, "Next"},                 {&Previous, "Previous"},       {&Trainname, "Trainname"},
      {&Money, "Money"},               {&Cash, "Cash"},
  });
}

void Upgradepage::Upgradeup() {
  Menu::isupgrade = true;
  // The buttons arrive unseen, jump into place and then fade in.
  static const PageTween table[] = {
      {"Upgradetitle", PageMove::Y, 0.91f, 0.5f, 1.25f},  {"Upgradehome", PageMove::Y, 0.1f, 0.5f, 1.5f},
      {"Upgrademoregames", PageMove::Y, 0.1f, 0.5f, 1.5f}, {"Footerup", PageMove::Y, 0.88f, 0.5f, 1.5f},
      {"Footerdown", PageMove::Y, 0.005f, 0.5f, 0.75f},   {"Upgradedetails", PageMove::X, 0.72f, 0.5f, 0.75f},
      {"Upgradebuy", PageMove::Y, 0.44f, 0.5f, 0.75f},    {"Select", PageMove::Y, 0.32f, 0.01f, 0.5f},
      {"Status", PageMove::Y, 0.44f, 0.01f, 0.5f},        {"Next", PageMove::Y, 0.25f, 0.01f, 0.5f},
      {"Previous", PageMove::Y, 0.25f, 0.01f, 0.5f},      {"Trainname", PageMove::Y, 0.25f, 0.01f, 0.5f},
      {"Select", PageMove::Alpha, 1, 0.5f, 1.25f},        {"Status", PageMove::Alpha, 1, 0.5f, 1.5f},
      {"Next", PageMove::Alpha, 1, 0.5f, 1.25f},          {"Previous", PageMove::Alpha, 1, 0.5f, 1.5f},
      {"Trainname", PageMove::Alpha, 1, 0.5f, 0.75f},     {"Money", PageMove::Y, 0.92f, 0.5f, 2},
      {"Cash", PageMove::Y, 0.99f, 0.5f, 2},
  };
  // Select, for example, jumps to 0.32 between 0.5 and 0.51 and fades in from 1.25 to 1.75.
  // Trainname fades earliest, at 0.75, still after its own jump. A fade that began before 0.51
  // would show the jump. Money and Cash come last and settle at 2 + 0.5 = 2.5.
  run_page_tweens(kAsker, table);
}

void Upgradepage::Upgradedown() {
  Menu::isupgrade = false;
  // The buttons vanish first, then everything leaves the screen.
  static const PageTween table[] = {
      {"Upgradetitle", PageMove::Y, 1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Upgradehome", PageMove::Y, -1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Upgrademoregames", PageMove::Y, -1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Footerup", PageMove::Y, 1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Footerdown", PageMove::Y, -1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Upgradedetails", PageMove::X, 1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Upgradebuy", PageMove::Y, -1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Select", PageMove::Y, -1.5f, 0.01f, 0.51f, Ease::ExpoIn},
      {"Status", PageMove::Y, -1.5f, 0.01f, 0.5f, Ease::ExpoIn},
      {"Next", PageMove::Y, -1.5f, 0.01f, 0.5f, Ease::ExpoIn},
      {"Previous", PageMove::Y, -1.5f, 0.01f, 0.5f, Ease::ExpoIn},
      {"Trainname", PageMove::Y, -1.5f, 0.01f, 0.5f, Ease::ExpoIn},
      {"Select", PageMove::Alpha, 0, 0.01f, 0.35f, Ease::ExpoIn},
      {"Status", PageMove::Alpha, 0, 0.01f, 0.35f, Ease::ExpoIn},
      {"Next", PageMove::Alpha, 0, 0.01f, 0.35f, Ease::ExpoIn},
      {"Previous", PageMove::Alpha, 0, 0.01f, 0.35f, Ease::ExpoIn},
      {"Trainname", PageMove::Alpha, 0, 0.01f, 0.35f, Ease::ExpoIn},
      {"Money", PageMove::Y, 1.5f, 0.25f, 0.5f, Ease::ExpoIn},
      {"Cash", PageMove::Y, 1.5f, 0.25f, 0.5f, Ease::ExpoIn},
  };
  // The five fading elements reach alpha 0 at 0.35 + 0.01 = 0.36, before their jumps begin at 0.5
  // or 0.51, so the jumps are not seen. Leaving them at 0 is also what gives the next `Upgradeup`
  // something to fade in from. The other elements slide out together from 0.5 to 0.75.
  run_page_tweens(kAsker, table);
}
