// A full-screen splash picture: sizes the screen texture `SplasScreen` to the whole screen on its
// first frame and removes its own object once the menu scene "Menu" is running, so a splash kept
// across scene loads never covers the menu. Touches only `SplasScreen` and its own object.
#pragma once
#include "engine/core/engine.hpp"

class SplasLoading : public engine::Behaviour {
 public:
  // Authored: the object whose screen texture is the splash picture.
  engine::ObjectRef SplasScreen;

  static void describe(engine::ClassBuilder<SplasLoading>& c);
  void first_frame() override;
  void frame() override;
};
