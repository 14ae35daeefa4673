// The train showroom page's controller: `Upgradeup` slides and fades the page in, `Upgradedown`
// takes it out (the menu data's tables "Upgradepage.up" and "Upgradepage.down"); `Menu.isupgrade`
// says which was last. The presses on the page are the menu's to
// dispatch. Published as `mee` when it is created, before any first frame, so that the menu's own
// first frame can open the page. Changes no object but the page's own and the shared bars.
#pragma once
#include <memory>

#include "engine/core/engine.hpp"

class Upgradepage : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Upgradepage> mee;

  // The page's elements, found when it is created.
  engine::ObjectRef Upgradetitle, Upgradehome, Upgrademoregames, Footerup, Footerdown, Upgradedetails, Upgradebuy,
      Select, Status, Next, Previous, Trainname, Money, Cash;

  void created() override;
  void Upgradeup();
  void Upgradedown();
};
