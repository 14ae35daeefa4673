/*
 * Turns the menu's JSON file into level names and tween tables, checking the whole of it before
 * any is used. The first call of menu_data() loads the file and keeps the result with the engine's
 * resources; the level count and the table lookup read that kept copy. The checks throw a Fault
 * with a place and a message, which read_menu_data() turns into an error string, so one bad entry
 * discards the whole file. A failed load is kept as well, as empty data.
 */
#include "game/frontend/menu_data.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/core/engine.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/resources.hpp"

namespace {
using Json = nlohmann::json;

constexpr const char* kFile = "menu.json";
constexpr const char* kKept = "game: menu data";
// More than any menu will hold, so that a damaged count cannot ask for a page of a million tiles.
constexpr std::size_t kMaxLevels = 999;

// Thrown by the checks below and caught in read_menu_data(). The place is a slash path into the
// JSON, empty for the root.
struct Fault {
  std::string place, message;
};

// The caller must have checked that the row has an item i. For item 3 of row 2 in the table
// "Menu.up", a fault names "/tweens/Menu.up/2/3".
float number_at(const Json& row, std::size_t i, const std::string& place, bool at_least_zero) {
  const Json& v = row[i];
  const std::string here = place + "/" + std::to_string(i);
  if (!v.is_number()) throw Fault{here, "expected a number"};
  const double d = v.get<double>();
  // Tested while still a double, because casting a value beyond float's range is undefined
  // behaviour.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
    throw Fault{here, "no number a float holds"};
  if (at_least_zero && d < 0) throw Fault{here, "a time is 0 or more"};
  return static_cast<float>(d);
}

PageTween tween_at(const Json& row, const std::string& place) {
  if (!row.is_array() || row.size() < 5 || row.size() > 6)
    throw Fault{place, "expected [element, \"x\" | \"y\" | \"alpha\", target, time, delay, easing]"};
  PageTween t;
  if (!row[0].is_string() || row[0].get<std::string>().empty()) throw Fault{place + "/0", "expected an element's name"};
  t.element = row[0].get<std::string>();
  const std::string what = row[1].is_string() ? row[1].get<std::string>() : "";
  if (what == "x")
    t.what = PageMove::X;
  else if (what == "y")
    t.what = PageMove::Y;
  else if (what == "alpha")
    t.what = PageMove::Alpha;
  else
    throw Fault{place + "/1", "expected \"x\", \"y\" or \"alpha\""};
  t.target = number_at(row, 2, place, false);
  t.time = number_at(row, 3, place, true);
  t.delay = number_at(row, 4, place, true);
  // With five items the ease stays as PageTween sets it. A sixth item that is not a string becomes
  // empty text and is refused below.
  if (row.size() == 6) {
    const std::string ease = row[5].is_string() ? row[5].get<std::string>() : "";
    if (ease == "expoout")
      t.ease = engine::Ease::ExpoOut;
    else if (ease == "expoin")
      t.ease = engine::Ease::ExpoIn;
    else if (ease == "quadout")
      t.ease = engine::Ease::QuadOut;
    else if (ease == "elasticout")
      t.ease = engine::Ease::ElasticOut;
    else
      throw Fault{place + "/5", "expected \"expoout\", \"expoin\", \"quadout\" or \"elasticout\""};
  }
  return t;
}

MenuData read_or_throw(const Json& j) {
  if (!j.is_object()) throw Fault{"", "expected an object with \"levels\" and \"tweens\""};
  for (const auto& [key, value] : j.items())
    if (key != "levels" && key != "tweens") throw Fault{"/" + key, "unknown key"};
  MenuData out;
  // contains() has to come first: operator[] on a const object must not be given a missing key.
  if (!j.contains("levels") || !j["levels"].is_array()) throw Fault{"/levels", "expected the list of levels"};
  const Json& levels = j["levels"];
  if (levels.size() > kMaxLevels) throw Fault{"/levels", "more than " + std::to_string(kMaxLevels) + " levels"};
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // A level's number is its place: the referee reads it from the scene's name, and completing
    // one unlocks the next.
    const std::string want = "Level" + std::to_string(i + 1);
    // Gaps, repeats and reordering all fail here: the list Level1, Level3 stops at "/levels/1",
    // where "Level2" was expected.
    if (!levels[i].is_string() || levels[i].get<std::string>() != want)
      throw Fault{"/levels/" + std::to_string(i), "expected \"" + want + "\""};
    out.levels.push_back(want);
  }
  if (!j.contains("tweens") || !j["tweens"].is_object()) throw Fault{"/tweens", "expected the tables by name"};
  for (const auto& [name, rows] : j["tweens"].items()) {
    const std::string place = "/tweens/" + name;
    if (!rows.is_array()) throw Fault{place, "expected a list of tweens"};
    // Makes the entry even when the list is empty, so that menu_tweens() finds an empty table and
    // does not warn.
    std::vector<PageTween>& table = out.tweens[name];
    for (std::size_t i = 0; i < rows.size(); ++i) table.push_back(tween_at(rows[i], place + "/" + std::to_string(i)));
  }
  return out;
}

// Never returns null: an unreadable, unparsable or refused file gives a warning and empty data,
// which menu_data() can keep without trying the file again on the next call.
std::shared_ptr<MenuData> load() {
  const std::filesystem::path file = engine::resources().content_root() / kFile;
  auto data = std::make_shared<MenuData>();
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    engine::warn(file.string() + ": cannot be read; the menu offers no level");
    return data;
  }
  std::stringstream text;
  text << in.rdbuf();
  Json j;
  if (auto e = engine::parse_json_text(text.str(), j, 8)) {
    engine::warn(file.string() + ": " + e->place() + ": " + e->message + "; the menu offers no level");
    return data;
  }
  std::string error;
  if (auto read = read_menu_data(j, error))
    *data = std::move(*read);
  else
    engine::warn(file.string() + ": " + error + "; the menu offers no level");
  return data;
}
}  // namespace

std::optional<MenuData> read_menu_data(const Json& j, std::string& error) {
  try {
    return read_or_throw(j);
  } catch (const Fault& f) {
    error = (f.place.empty() ? std::string("/") : f.place) + ": " + f.message;
    return std::nullopt;
  }
}

const MenuData& menu_data() {
  // The slot is untyped, so the cast below holds only as long as nothing but load()'s result is
  // stored under this key.
  std::shared_ptr<void>& kept = engine::resources().kept[kKept];
  if (!kept) kept = load();
  return *static_cast<const MenuData*>(kept.get());
}

int level_count() { return static_cast<int>(menu_data().levels.size()); }

// The span views a vector inside the kept data and must not outlive it.
std::span<const PageTween> menu_tweens(std::string_view name) {
  const MenuData& data = menu_data();
  if (auto it = data.tweens.find(name); it != data.tweens.end()) return it->second;
  engine::warn_once(std::string(kFile) + " has no tween table \"" + std::string(name) + "\"; nothing moves for it");
  return {};
}

void run_menu_tweens(const std::string& asker, std::string_view name) { run_page_tweens(asker, menu_tweens(name)); }
