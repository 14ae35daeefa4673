#include "game/state/initiateplayerpref.hpp"

#include <vector>

#include "game/state/game_enum.hpp"

void Initiateplayerpref(engine::ProgressStore& store) {
  // A stored value is the player's, even an odd one (a negative balance, a level past the last):
  // the readers bound what they use, and rewriting it here would wipe progress on a mere doubt.
  // The missing defaults go in together, so a first start cut short leaves no half-made save.
  std::vector<engine::StoredValue> missing;
  auto int_default = [&](const std::string& key, int value) {
    if (!store.has_key(key)) missing.push_back({key, false, value, {}});
  };
  auto text_default = [&](const std::string& key, const char* value) {
    if (!store.has_key(key)) missing.push_back({key, true, 0, value});
  };
  int_default(gameEnum::LevelsUnlocked, 1);
  text_default(gameEnum::Train1unlocked, "true");
  text_default(gameEnum::Train2unlocked, "false");
  text_default(gameEnum::Train3unlocked, "false");
  text_default(gameEnum::Train4unlocked, "false");
  text_default(gameEnum::Train5unlocked, "false");
  int_default(gameEnum::Money, 0);
  store.write_many(missing);
}
