// The driving HUD's controls: the speed lever (its quadrant plate "Leverpanel", the slot behind the
// knob in its two states "Brake" and "Accelarate", the knob "Knob" and the unseen touch area
// "Leverarea"), the brake button "Brakebutton", the points buttons "Pointsleft" and "Pointsright",
// the points lever's slot "Pointslot" and knob "Previoustexture", the timer's background "Timerbg"
// and the pause button "Pause".
#pragma once
#include <string>

// Draws them all into `out`; false when one cannot be written.
bool hud_textures(const std::string& out);
