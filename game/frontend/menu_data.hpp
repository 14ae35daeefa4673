// The menu's data, content/menu.json, written by tools/make_menu.py from the level descriptions:
// the levels the game offers, in the order they are played ("Level1", "Level2", ...), and every
// page's slides and fades as tables of tweens by name ("Levels.up", "Settings.down", ...). It is
// read once for each runtime's content, when first asked; a file that is missing or wrong in any
// place is one line on stderr naming the file and the place, and the menu then offers no level and
// runs no table. Owns that reading and nothing else: the controllers decide when a table runs.
#pragma once
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/layout/page_tweens.hpp"

struct MenuData {
  std::vector<std::string> levels;
  std::map<std::string, std::vector<PageTween>, std::less<>> tweens;
};

// Reads the data from a parsed file; the error names the JSON place of the first fault.
std::optional<MenuData> read_menu_data(const nlohmann::json& j, std::string& error);

// The data of the current runtime's content.
const MenuData& menu_data();
// How many levels the game offers; level n (1 up) is the scene "Level" + n.
int level_count();
// The table `name`; empty, after one warning naming it, when the data has none.
std::span<const PageTween> menu_tweens(std::string_view name);
// Runs the table `name` for `asker` (page_tweens.hpp).
void run_menu_tweens(const std::string& asker, std::string_view name);
