// The main menu's art (Menu/, the pause menu's sound switch in Pause/), and the showroom's
// catalogue: buy and select buttons, the train name plates (Trainnames/) and details cards
// (Traindetails/).
#pragma once
#include <string>

// Draws them all into `out`; false when one cannot be written.
bool menu_textures(const std::string& out);
