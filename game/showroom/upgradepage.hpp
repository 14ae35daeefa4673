// The train showroom page's controller: `Upgradeup` slides and fades the page in, `Upgradedown`
// takes it out (the menu data's tables "Upgradepage.up" and "Upgradepage.down"); `Menu.isupgrade`
// says which was last. The presses on the page are the menu's to
// dispatch. Published as `mee` when it is created, before any first frame, so that the menu's own
// first frame can open the page. A buy press without the cash says on the page how much is
// missing ("Shortofcash", a text of its own made here), for a while, then fades: a press that did
// nothing at all taught the player nothing. Changes no object but the page's own and the shared bars.
#pragma once
#include <memory>
#include <string>

#include "engine/core/engine.hpp"

class Upgradepage : public engine::Behaviour {
 public:
  static inline std::shared_ptr<Upgradepage> mee;

  // The page's elements, found when it is created.
  engine::ObjectRef Upgradetitle, Upgradehome, Upgrademoregames, Footerup, Footerdown, Upgradedetails, Upgradebuy,
      Select, Status, Next, Previous, Trainname, Money, Cash;

  // The text that says how much cash a buy lacks, and its shadow, made with the page.
  engine::ObjectRef Shortofcash, Shadow;

  // How long the notice stands, then how long it takes to fade, in seconds of game time.
  static constexpr float kNoticeSeconds = 2.5f, kNoticeFade = 0.6f;

  void created() override;
  void frame() override;
  void Upgradeup();
  void Upgradedown();
  // A buy press that lacked `missing` (> 0): "You need 1,200 more", shown afresh.
  void Needmore(int missing);

 private:
  void show_notice(float alpha);                     // 0 gone to 1 full, at the screen's text size
  float notice_age_ = kNoticeSeconds + kNoticeFade;  // seconds since the notice came up
};

// 1200 as "1,200", -5 as "-5": the way the page writes a sum of cash.
std::string cash_text(int amount);
