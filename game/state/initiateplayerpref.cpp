#include "game/state/initiateplayerpref.hpp"

#include "game/state/game_enum.hpp"

void Initiateplayerpref(engine::ProgressStore& store) {
  // A stored value is the player's, even an odd one (a negative balance, a level past the last):
  // the readers bound what they use, and rewriting it here would wipe progress on a mere doubt.
  auto int_default = [&](const std::string& key, int value) {
    if (!store.has_key(key)) store.write_int(key, value);
  };
  auto text_default = [&](const std::string& key, const char* value) {
    if (!store.has_key(key)) store.write_text(key, value);
  };
  int_default(gameEnum::LevelsUnlocked, 1);
  text_default(gameEnum::Train1unlocked, "true");
  text_default(gameEnum::Train2unlocked, "false");
  text_default(gameEnum::Train3unlocked, "false");
  text_default(gameEnum::Train4unlocked, "false");
  text_default(gameEnum::Train5unlocked, "false");
  int_default(gameEnum::Money, 0);
}
