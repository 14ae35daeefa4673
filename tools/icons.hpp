// The signs the screens put on their buttons and panels, each a distance shape centred on (x, y)
// that fills a disc of radius r, so that one sign looks the same on the pause menu, the result
// screens, the menus and the driving HUD. They only describe shapes; stamp() or paint() draws them.
#pragma once
#include "canvas.hpp"

namespace art::icon {

// A ring of radius `radius` and half thickness `half` from angle a0 round to a1 (radians, y down,
// so increasing angles turn clockwise on the screen), with round ends.
Distance arc(float x, float y, float radius, float half, float a0, float a1);

Distance restart(float x, float y, float r);              // a clockwise arrow round a circle
Distance home(float x, float y, float r);                 // a house with a door
Distance gamepad(float x, float y, float r);              // a game pad with its cross and two buttons
Distance play(float x, float y, float r);                 // a triangle pointing right
Distance next(float x, float y, float r);                 // an arrow pointing right
Distance gear(float x, float y, float r);                 // an eight-toothed wheel
Distance speaker(float x, float y, float r, bool on);     // a loudspeaker, with waves or crossed out
Distance cross(float x, float y, float r);                // a diagonal cross
Distance check(float x, float y, float r);                // a tick
Distance chevron(float x, float y, float r, float side);  // pointing left (-1) or right (1)
Distance pause(float x, float y, float r);                // two upright bars
Distance camera(float x, float y, float r);               // a camera with its lens
Distance turn(float x, float y, float r, bool right);     // a curved arrow turning right or left
Distance faster(float x, float y, float r);               // two chevrons pointing up
Distance brake(float x, float y, float r);                // a shoe pressed on a wheel: a disc in brackets
Distance share(float x, float y, float r);                // a dot joined by two lines to a dot up and one down
Distance padlock(float x, float y, float r);              // a closed padlock with its keyhole
// A turnout: a stem from below that forks, the branch to `side` (-1 left, 1 right) ending in an
// arrowhead; `other` gives the route not taken (straight on) instead.
Distance points(float x, float y, float r, float side, bool other = false);

}  // namespace art::icon
