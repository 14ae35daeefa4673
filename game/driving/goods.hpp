// A goods object waiting at a station (a crate, a barrel): hidden until the train's first counted
// stop, then shown and swung across by a crane's moves (five tweens of its world x and y).
// Switches only its own renderer and that of its child of the same name, and moves only itself.
#pragma once
#include "engine/core/engine.hpp"

class Goods : public engine::Behaviour {
 public:
  // Authored: lift height, the world x it is carried to, the world y it is set down at.
  float ymax = 0;
  float xmax = 0;
  float finalypos = 0;
  // Its world y on its first frame.
  float ymin = 0;
  // The lift has begun; it never begins again.
  bool islifted = false;

  static void describe(engine::ClassBuilder<Goods>& c);
  void first_frame() override;
  void frame() override;

 private:
  void show(bool on);
};
