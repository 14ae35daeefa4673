// The driving camera's buttons, drawn in the GUI pass at the top left of the driving screen over
// any scenery, in the HUD's round button (hud_textures.hpp) beside the pause button: "Camera"
// changes the view; "Rightrot" and "Leftrot" turn the low chase view.
#include "camera_textures.hpp"

#include "hud_textures.hpp"
#include "icons.hpp"

bool camera_textures(const std::string& out) {
  using namespace art;
  bool ok = hud_round_button(out + "/Camera.png", icon::camera(64, 61, 44));
  ok &= hud_round_button(out + "/Rightrot.png", icon::turn(64, 61, 44, true));
  ok &= hud_round_button(out + "/Leftrot.png", icon::turn(64, 61, 44, false));
  return ok;
}
