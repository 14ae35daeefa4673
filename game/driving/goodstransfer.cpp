/*
 * Reacts to a counted stop in two steps: Moveposition asks Checkemptybodies for the empty wagon,
 * then Createbogie finds the station's point by name and puts a wagon there as its child. Stop and
 * train numbers are read from Move and Menu at the moment of the call. Nothing records which stops
 * were served, so each call for a stop places another wagon.
 */
#include "game/driving/goodstransfer.hpp"

#include "game/driving/checkemptybodies.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"

namespace {
std::string point_name(int n) { return "Goodstransfer" + std::to_string(n); }
}  // namespace

void Goodstransfer::first_frame() {
  mee = self<Goodstransfer>();
  if (Menu::Trainnumber == 1 || Menu::Trainnumber == 4) {
    object()->set_active(false);
    return;
  }
  bool any = false;
  for (int n = 1; n <= 3; ++n) any = any || engine::find(point_name(n));
  if (!any) {
    // A level whose stations have nowhere to put a wagon still plays; the wagons stay unplaced.
    engine::warn(engine::scene_name() + ": Goodstransfer on \"" + object()->name +
                 "\" finds no transfer point Goodstransfer1 to Goodstransfer3; no wagon is placed");
    reported_no_points_ = true;
  }
}

void Goodstransfer::Moveposition() {
  // mee is set even for trains 1 and 4, so calls can still arrive after first_frame has switched
  // the object off.
  if (!object() || !object()->active()) return;
  if (Checkemptybodies::Mee && Checkemptybodies::Mee->object()) Checkemptybodies::Mee->Createempty();
  // finishcount is 0 until a stop is confirmed, and then no point is looked up.
  if (Move::finishcount >= 1 && Move::finishcount <= 3) Createbogie(Move::finishcount);
}

void Goodstransfer::Createbogie(int Number) {
  engine::SceneObject* point = engine::find(point_name(Number));
  if (!point) {
    // When first_frame found no point at all, its one warning already covers each missing number.
    if (!reported_no_points_)
      engine::warn_once(engine::scene_name() + ": Goodstransfer on \"" + object()->name + "\" has no transfer point " +
                        point_name(Number) + "; no wagon is placed there");
    return;
  }
  const std::string wagon = "Bogies/Bogie" + std::to_string(Menu::Trainnumber);
  if (engine::SceneObject* placed = engine::instantiate(wagon, point->position(), point->rotation()))
    placed->set_parent(point, true);
}
