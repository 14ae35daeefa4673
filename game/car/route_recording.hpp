// The player's car's recorder: every drive step of the car appends one sample (where the car
// stood, how it was turned and moving, and the driver's inputs and gear) to a ring buffer of
// `maxSamples`, which the ghost cars replay. Samples are known by their stamp, the count of
// samples added before them; the buffer holds the last `len` stamps. Owns only its buffer.
#pragma once
#include <vector>

#include "engine/core/engine.hpp"

struct JCarPoint {
  engine::Vec3 pos{0.0f};
  engine::Quat rot{1, 0, 0, 0};
  engine::Vec3 vel{0.0f};
  float accel = 0;
  float steer = 0;
  int gear = 0;
};

class JRecordRoute : public engine::Behaviour {
 public:
  int maxSamples = 1000;
  std::vector<JCarPoint> trail;
  int index = 0;
  int len = 0;

  static void describe(engine::ClassBuilder<JRecordRoute>& c);
  void first_frame() override;

  // A sample of `go` as it stands now: local pose and rigid body velocity, with the inputs given.
  void Add(const engine::SceneObject& go, float accel, float steer, int gear);
  int GetLen() const { return len; }
  int GetPos() const { return index; }
  bool IsValid(int stamp) const { return index - len <= stamp && stamp < index; }
  // The sample of `stamp`; a stamp the buffer does not hold throws std::out_of_range with
  // "trying to read at offset S but have only L elements, pos I".
  const JCarPoint& GetHistory(int stamp) const;

 private:
  void allocate();
};
