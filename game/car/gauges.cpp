/*
 * Turns each dashboard object to match its car. A frame finds the car, works out a target angle
 * from factor and the value shown, eases reading towards it and sets the object's local rotation
 * afresh. The speed needle skips the easing and follows the car directly, with its odometer drums
 * turned in the same frame. When no car is found, the pose stays as it was.
 */
#include "game/car/gauges.hpp"

#include <cmath>

#include "game/car/car.hpp"

namespace {

const JCar* car_of(const GaugeFields& g) { return g.car ? g.car->get<JCar>() : nullptr; }

// The smoothing, tuned as a fifth of the way a frame at 60 frames a second, per second of game
// time, so that a gauge settles alike at any frame rate.
float settle(float reading, float target) {
  // At 60 frames a second the exponent is 1 and 0.8 is kept. At 30 it is 2 and 0.64 is kept, so 0
  // heading for 10 reaches 3.6, just where two faster frames (2, then 3.6) end.
  const float keep = std::pow(0.8f, engine::frame_time() * 60);
  return reading * keep + target * (1 - keep);
}

void turn_about(engine::SceneObject& o, float degrees, const engine::Vec3& axis) {
  o.set_local_rotation(glm::angleAxis(glm::radians(degrees), axis));
}

const engine::Vec3 kX{1, 0, 0}, kY{0, 1, 0};

template <class T>
void gauge_fields(engine::ClassBuilder<T>& c) {
  c.field("car", &T::car).field("factor", &T::factor).field("reading", &T::reading);
}

}  // namespace

void JDisplayDrive::describe(engine::ClassBuilder<JDisplayDrive>& c) { gauge_fields(c); }
void JDisplayDrive::frame() {
  const JCar* car = car_of(*this);
  if (!car) return;
  const float target = car->wheelDrive == All ? factor : car->wheelDrive == Back ? 2 * factor : 0;
  reading = settle(reading, target);
  turn_about(*object(), reading, kX);
}

void JDisplayGear::describe(engine::ClassBuilder<JDisplayGear>& c) { gauge_fields(c); }
void JDisplayGear::frame() {
  const JCar* car = car_of(*this);
  if (!car) return;
  reading = settle(reading, factor * static_cast<float>(car->CurrentGear()));
  turn_about(*object(), reading, kX);
}

void JDisplayGearMode::describe(engine::ClassBuilder<JDisplayGearMode>& c) { gauge_fields(c); }
void JDisplayGearMode::frame() {
  // The automatic flag is read from JControlledCar, so a car with only a plain JCar leaves this
  // gauge still.
  const auto* shown = car ? car->get<JControlledCar>() : nullptr;
  if (!shown) return;
  reading = settle(reading, shown->automatic ? 0 : factor);
  turn_about(*object(), reading, kX);
}

void JDisplayRPM::describe(engine::ClassBuilder<JDisplayRPM>& c) { gauge_fields(c); }
void JDisplayRPM::frame() {
  const JCar* car = car_of(*this);
  if (!car) return;
  reading = settle(reading, car->MotorRunning() ? car->MotorRPM() * factor : 0);
  turn_about(*object(), reading, kY);
}

// Registers its fields by hand because gauge_fields also needs a reading member, which this class
// lacks.
void JDisplaySpeed::describe(engine::ClassBuilder<JDisplaySpeed>& c) {
  c.field("car", &JDisplaySpeed::car).field("factor", &JDisplaySpeed::factor).field("dials", &JDisplaySpeed::dials);
}

std::vector<float> JDisplaySpeed::drum_angles(float total_distance, std::size_t drums) {
  long n = static_cast<long>(total_distance);
  // Reversing past zero rolls the drums back to nines: -1 becomes 99999999.
  if (n < 0) n += 100000000;
  long part = n % 100;
  n /= 100;
  std::vector<float> out;
  for (std::size_t i = 0; i < drums; ++i) {
    const long digit = n % 10;
    // One digit is 36 degrees, and the lowest drum counts hundreds. For 995, part is 95 and the
    // digit 9, giving -(0.95 + 9) * 36 = -358.2. The 9 lets part carry on, so the next drum stands
    // at -34.2, almost at its 1.
    out.push_back(-(static_cast<float>(part) * 0.01f + static_cast<float>(digit)) * 36);
    // A drum rolls on only while the one below it shows 9.
    if (digit < 9) part = 0;
    n /= 10;
  }
  return out;
}

void JDisplaySpeed::frame() {
  const JCar* car = car_of(*this);
  if (!car) return;
  turn_about(*object(), car->CurrentSpeed() * factor, kY);
  const std::vector<float> angles = drum_angles(car->TotalDistance(), dials.size());
  for (std::size_t i = 0; i < dials.size(); ++i)
    if (engine::SceneObject* d = dials[i].get()) turn_about(*d, angles[i], kX);
}
