// The level fail screen, on the object "Levelfail" of a level scene. The referee switches it off
// when the level is made and on when the run is lost; its set-up then records the loss in
// "isLevelFailed" (unless the run was completed first), clears the driving controls off the
// screen, fits and slides in its own children, writes why the run was lost (the referee's
// `failtext`, wrapped to the box) in "Failreason" and answers "Home" and "Restart". It owns its
// children "Bg", "Title", "Failreason", "Home", "Moregames", "Restart" and "Box"; besides them it
// moves only the controls "Left", "Accel", "Right" and "Basetexturebackground" (the lever's slot),
// and it writes no game flag. A lost run asks for an interstitial 0.1 s after the screen opens, and "Home" asks
// for the video ad, which the start-up object shows over the menu once it is ready.
#pragma once
#include "engine/core/engine.hpp"

class Levelfail : public engine::Behaviour {
 public:
  static void describe(engine::ClassBuilder<Levelfail>& c);
  void first_frame() override;
  void frame() override;
  void Showad();
};
