/*
 * Runs the tap as a ring of callbacks: start leads to tapout, whose finished move calls tapback,
 * whose finished move calls tapagain, which begins again. The finger's settings decide the waits
 * and whether each round fades it in anew.
 */
#include "game/levelflow/tweentexture.hpp"

template <Finger F>
void Fingertween<F>::describe(engine::ClassBuilder<Fingertween>& c) {
  // The delayed call and the moves find their next step by these names, so a renamed method must
  // change in both places.
  c.method("start", &Fingertween::start)
      .method("Fistlevel", &Fingertween::Fistlevel)
      .method("tweenagain", &Fingertween::tweenagain)
      .method("Relocate", &Fingertween::Relocate)
      .method("tapout", &Fingertween::tapout)
      .method("tapback", &Fingertween::tapback)
      .method("tapagain", &Fingertween::tapagain);
}

template <Finger F>
void Fingertween<F>::start() {
  show();
  // A delayed first move starts from where the finger stands then, not where it stood now.
  if (how.first_delay > 0)
    call_later("tapout", how.first_delay);
  else
    tapout();
}

template <Finger F>
void Fingertween<F>::show() {
  if (how.shows_only.empty() || object()->name == how.shows_only)
    engine::fade_to(object(), how.shown_alpha, 0.001f, how.show_delay, engine::Ease::ExpoOut);
}

template <Finger F>
void Fingertween<F>::tapout() {
  // Read afresh for each move: a finger at 2.0 with reach 0.2 goes to 2.2, and tapback returns it
  // to 2.0.
  const float from = object()->position()[static_cast<int>(how.axis)];
  engine::move_to(object(), how.axis, from + how.reach, how.move_seconds, how.move_delay, engine::Ease::ExpoOut,
                  "tapback");
}

template <Finger F>
void Fingertween<F>::tapback() {
  const float from = object()->position()[static_cast<int>(how.axis)];
  engine::move_to(object(), how.axis, from - how.reach, how.move_seconds, how.move_delay, engine::Ease::ExpoOut,
                  "tapagain");
}

template <Finger F>
void Fingertween<F>::tapagain() {
  if (how.shows_each_round) show();
  tapout();
}

template <Finger F>
void Fingertween<F>::Relocate() {
  object()->set_position(engine::Vec3(100, 0, 0));
}

// The bodies are only in this file, so each finger needs its line here to link.
template class Fingertween<Finger::Vertical>;
template class Fingertween<Finger::Sideways>;
