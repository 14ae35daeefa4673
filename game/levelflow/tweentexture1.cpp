/*
 * Moves its object sideways in an endless loop: tweenagain and tweenagain2 each name the other as
 * the completion call. Steps are relative to the current position, so unequal offsets would make
 * the object drift.
 */
#include "game/levelflow/tweentexture1.hpp"

#include "engine/screen/tweens.hpp"

void tweentexture1::describe(engine::ClassBuilder<tweentexture1>& c) {
  c.method("tweenagain", &tweentexture1::tweenagain).method("tweenagain2", &tweentexture1::tweenagain2);
}

void tweentexture1::tweenagain() {
  engine::fade_to(object(), 0.4f, 0.001f, 1, engine::Ease::ExpoOut);
  engine::move_to(object(), engine::Axis::X, object()->position().x + 0.1f, 0.02f, 0.001f, engine::Ease::ExpoOut,
                  "tweenagain2");
}

void tweentexture1::tweenagain2() {
  engine::move_to(object(), engine::Axis::X, object()->position().x - 0.1f, 0.02f, 0.001f, engine::Ease::ExpoOut,
                  "tweenagain");
}
