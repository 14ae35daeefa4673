// The main menu's art (Menu/, the pause menu's sound switch in Pause/), and the showroom's
// catalogue: buy and select buttons, the train name plates (Trainnames/) and details cards
// (Traindetails/). The level select page's tiles are one for each level the menu offers, read from
// the menu's data (content/menu.json, which tools/make_menu.py writes).
#pragma once
#include <optional>
#include <string>
#include <vector>

// The levels' numbers from the menu's data file; none, with the reason in `error`, when the file
// cannot be read or its "levels" is not a list of "Level1", "Level2", ... in order.
std::optional<std::vector<int>> read_level_numbers(const std::string& menu_data, std::string& error);
// Draws them all into `out`, a tile for each of `levels`; false when one cannot be written.
bool menu_textures(const std::string& out, const std::vector<int>& levels);
// Only the tiles (Menu/LevelN.png) of `levels`.
bool level_tiles(const std::string& out, const std::vector<int>& levels);
