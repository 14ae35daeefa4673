// The first-run defaults: every missing key gets its default, every stored one keeps its value,
// whatever it holds (odd values included), and no other key is written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/progress_store.hpp"
#include "game/state/initiateplayerpref.hpp"

namespace {

using engine::ProgressStore;
using engine::StoredValue;

// The store's whole content, as "key=value" lines (texts quoted), for plain comparison.
std::vector<std::string> contents(ProgressStore& store) {
  // The order is that of entries(), and the vectors are compared whole, so the expected lists must
  // follow it: capitals sort before small letters, which puts "coinscollected" after "Train5". The
  // quotes keep the text "4" apart from the number 4.
  std::vector<std::string> out;
  for (const StoredValue& v : store.entries())
    out.push_back(v.key + "=" + (v.is_text ? "\"" + v.text_value + "\"" : std::to_string(v.int_value)));
  return out;
}

TEST(Initiateplayerpref, WritesMissingDefaultsAndLeavesStoredValues) {
  struct Case {
    const char* what;
    // Each entry gives key, is_text, int_value and text_value; the value field that is_text does
    // not select is just a filler.
    std::vector<StoredValue> before;
    std::vector<std::string> after;  // the whole store, sorted by key
  };
  // What a first run leaves: level 1 open, train 1 owned, the other four not, and no coins. The
  // train flags are texts, not numbers.
  const std::vector<std::string> fresh = {"LevelsUnlocked=1", "Train1=\"true\"",  "Train2=\"false\"",
                                          "Train3=\"false\"", "Train4=\"false\"", "Train5=\"false\"",
                                          "coinscollected=0"};
  // Besides the empty store, the cases mix stored and missing keys, so a default that overwrites a
  // value and one that is skipped both show up.
  const Case cases[] = {
      {"an empty store", {}, fresh},
      {"a player on level 4 with 30000",
       {{"LevelsUnlocked", false, 4, ""}, {"coinscollected", false, 30000, ""}, {"Train3", true, 0, "true"}},
       {"LevelsUnlocked=4", "Train1=\"true\"", "Train2=\"false\"", "Train3=\"true\"", "Train4=\"false\"",
        "Train5=\"false\"", "coinscollected=30000"}},
      {"the start marker and other keys are not the defaults' business",
       {{"isFirstTime", false, 1, ""}, {"Sound", true, 0, "Off"}},
       {"LevelsUnlocked=1", "Sound=\"Off\"", "Train1=\"true\"", "Train2=\"false\"", "Train3=\"false\"",
        "Train4=\"false\"", "Train5=\"false\"", "coinscollected=0", "isFirstTime=1"}},
      {"odd values are the player's and stay",
       {{"LevelsUnlocked", false, 99, ""},
        {"coinscollected", false, -50, ""},
        {"Train1", true, 0, "TRUE"},
        {"Train2", true, 0, ""}},
       {"LevelsUnlocked=99", "Train1=\"TRUE\"", "Train2=\"\"", "Train3=\"false\"", "Train4=\"false\"",
        "Train5=\"false\"", "coinscollected=-50"}},
      {"a key of the other type counts as there",
       {{"LevelsUnlocked", true, 0, "4"}, {"Train1", false, 1, ""}},
       {"LevelsUnlocked=\"4\"", "Train1=1", "Train2=\"false\"", "Train3=\"false\"", "Train4=\"false\"",
        "Train5=\"false\"", "coinscollected=0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case has a store of its own, so no key from an earlier one can pass for a default.
    auto store = ProgressStore::open_in_memory();
    store->write_many(c.before);
    Initiateplayerpref(*store);
    EXPECT_EQ(contents(*store), c.after);
    // A second start changes nothing.
    Initiateplayerpref(*store);
    // The first call has filled in each missing key, so the second must find nothing to write.
    EXPECT_EQ(contents(*store), c.after);
  }
}

}  // namespace
