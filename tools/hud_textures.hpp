// The driving HUD's controls: the speed lever (its quadrant plate "Leverpanel", the slot behind the
// knob in its two states "Brake" and "Accelarate", the knob "Knob" and the unseen touch area
// "Leverarea"), the brake button "Brakebutton", the points buttons "Pointsleft" and "Pointsright",
// the points lever's slot "Pointslot" and knob "Previoustexture", the timer's background "Timerbg"
// and the pause button "Pause".
#pragma once
#include <string>

#include "canvas.hpp"

// A round HUD button of 128 x 128 pixels (the camera's, the pause button's): a navy face in the
// white rim, `sign` (drawn on that picture) in white.
bool hud_round_button(const std::string& file, const art::Distance& sign);
// Draws them all into `out`; false when one cannot be written.
bool hud_textures(const std::string& out);
