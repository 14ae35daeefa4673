// A level's opening shots, on its main camera beside the driving camera: the standing train seen
// from "Campoint1" for two seconds, then from "Campoint2" and "Campoint3" a second each, and then
// the driving camera (`camfollow`, which the level starts switched off) takes over and this
// switches itself off. Moves only its own object.
#pragma once
#include "engine/core/engine.hpp"

class Intro : public engine::Behaviour {
 public:
  // The view changes so far.
  int i = 0;

  static void describe(engine::ClassBuilder<Intro>& c);
  void first_frame() override;
  // Keeps facing the train: it is made by the level's start, which may come after this camera's.
  void frame() override;
  void Changecam();

 private:
  void view_from(const char* point);
  engine::KeptRef train_ = engine::KeptRef::tagged("Playerbody");
};
