// The driving camera's round buttons: "Camera" (the next view) and "Rightrot", "Leftrot" (turn the
// low chase view).
#pragma once
#include <string>

bool camera_textures(const std::string& out);
