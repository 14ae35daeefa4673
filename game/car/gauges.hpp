// The dashboard: five gauges, each turning its own object to show one thing of its car (the
// drive, the gear, manual or automatic, the engine's rpm, the speed with an odometer of drums).
// The smoothed ones settle on what they show (reading = reading * 0.8 + target * 0.2 a frame, as
// tuned at 60 frames a second; kept so per second of game time). Each owns only its own turn.
#pragma once
#include <vector>

#include "engine/core/engine.hpp"

class JCar;

// What every gauge has: the car it shows and the degrees per unit shown.
struct GaugeFields {
  engine::ObjectRef car;
  float factor = 1;
};

class JDisplayDrive : public engine::Behaviour, public GaugeFields {
 public:
  float reading = 0;
  static void describe(engine::ClassBuilder<JDisplayDrive>& c);
  void frame() override;
};

class JDisplayGear : public engine::Behaviour, public GaugeFields {
 public:
  float reading = 0;
  static void describe(engine::ClassBuilder<JDisplayGear>& c);
  void frame() override;
};

class JDisplayGearMode : public engine::Behaviour, public GaugeFields {
 public:
  float reading = 0;
  static void describe(engine::ClassBuilder<JDisplayGearMode>& c);
  void frame() override;
};

class JDisplayRPM : public engine::Behaviour, public GaugeFields {
 public:
  float reading = 0;
  static void describe(engine::ClassBuilder<JDisplayRPM>& c);
  void frame() override;
};

class JDisplaySpeed : public engine::Behaviour, public GaugeFields {
 public:
  JDisplaySpeed() { factor = 1.2f; }
  std::vector<engine::ObjectRef> dials;  // the odometer's drums, lowest first
  static void describe(engine::ClassBuilder<JDisplaySpeed>& c);
  void frame() override;
  // The turn of each drum, degrees about x, for a distance driven.
  static std::vector<float> drum_angles(float total_distance, std::size_t drums);
};
