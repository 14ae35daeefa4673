// The sideways hint finger, "tweentexture1", is the one finger tween of tweentexture.hpp under its
// second name; this header stays for the files that include it by that name.
#pragma once
#include "game/levelflow/tweentexture.hpp"
