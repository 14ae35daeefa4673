#include "game/showroom/upgradepage.hpp"

#include "game/frontend/menu.hpp"
#include "game/frontend/menu_data.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kAsker = "Upgradepage";
}  // namespace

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
}

void Upgradepage::Upgradeup() {
  Menu::isupgrade = true;
  // The buttons arrive unseen, jump into place and then fade in.
  run_menu_tweens(kAsker, "Upgradepage.up");
}

void Upgradepage::Upgradedown() {
  Menu::isupgrade = false;
  // The buttons vanish first, then everything leaves the screen.
  run_menu_tweens(kAsker, "Upgradepage.down");
}
