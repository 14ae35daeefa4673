// A junction's data, on its trigger volume beside the track (tagged "Lefttrigger" or
// "Righttrigger" for the side it offers): the movable track piece, the obstacle that blocks the
// route while the points are not thrown, and where the piece goes when they are. Plain data set in
// the level scene; the train's `Triggercheck` reads it and does the throwing. Touches nothing.
#pragma once
#include "engine/core/engine.hpp"

class Attachtrack : public engine::Behaviour {
 public:
  engine::ObjectRef track;
  engine::ObjectRef trackobstacle;
  // World position of `track` once thrown.
  engine::Vec3 setposition{0.0f};

  static void describe(engine::ClassBuilder<Attachtrack>& c) {
    c.field("track", &Attachtrack::track)
        .field("trackobstacle", &Attachtrack::trackobstacle)
        .field("setposition", &Attachtrack::setposition);
  }
};
