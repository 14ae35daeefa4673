// The driving camera's buttons, drawn in the GUI pass at the top left of the driving screen over
// any scenery, round and navy like the pause button at the other corner: "Camera" changes the
// view; "Rightrot" and "Leftrot" turn the low chase view.
#include "camera_textures.hpp"

#include "canvas.hpp"
#include "icons.hpp"

bool camera_textures(const std::string& out) {
  using namespace art;
  bool ok = round_button(out + "/Camera.png", 64, kNavy, icon::camera);
  ok &= round_button(out + "/Rightrot.png", 64, kNavy,
                     [](float x, float y, float r) { return icon::turn(x, y, r, true); });
  ok &= round_button(out + "/Leftrot.png", 64, kNavy,
                     [](float x, float y, float r) { return icon::turn(x, y, r, false); });
  return ok;
}
