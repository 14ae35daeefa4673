/*
 * Turns the menu's current train number into what the showroom displays. The number becomes a name
 * such as "Train3", which picks the model to show, the ownership key in the store and the two
 * picture paths. Call changeengine again after the number or the ownership changes, since nothing
 * here watches them.
 */
#include "game/showroom/trainenginechange.hpp"

#include <string>

#include "engine/screen/screen_texture.hpp"
#include "engine/store/store_module.hpp"
#include "game/frontend/menu.hpp"
#include "game/layout/screen_parts.hpp"

namespace {
constexpr const char* kAsker = "Trainenginechange";

// A train's buy button: "Buynow" for train 1 (never offered), "Buynow1" to "Buynow4" for 2 to 5.
std::string buy_texture(int train) { return train == 1 ? "Buynow" : "Buynow" + std::to_string(train - 1); }

void show(const engine::ObjectRef& ref, const std::string& texture) {
  // A missing part, or one without a screen texture, is passed over silently.
  if (auto* t = ref ? ref->get<engine::ScreenTexture>() : nullptr) t->set_texture(texture);
}
void show(const char* name, const std::string& texture) { show(engine::ObjectRef(find_part(kAsker, name)), texture); }
}  // namespace

void Trainenginechange::created() {
  Traindetails = engine::ObjectRef(find_part(kAsker, "Upgradedetails"));
  Trainname = engine::ObjectRef(find_part(kAsker, "Trainname"));
}

void Trainenginechange::first_frame() { changeengine(); }

void Trainenginechange::changeengine() {
  const std::string shown = "Train" + std::to_string(Menu::Trainnumber);
  for (engine::SceneObject* model : object()->children()) model->set_active(model->name == shown);
  if (engine::scene_name() == "Menu") checktrainlocks();
}

void Trainenginechange::checktrainlocks() {
  const int n = Menu::Trainnumber;
  // Outside the range the lock display keeps its last state, though the models have already been
  // switched.
  if (n < 1 || n > Menu::kTrains) return;
  const std::string train = "Train" + std::to_string(n);
  // Only the exact text "true" counts as owned. For train 3 not owned, Select gets "Lock" and
  // Upgradebuy gets "Buynow2".
  if (engine::store().read_text(train) == "true") {
    show("Select", "Unlock");
    show("Status", "Available");
    show("Upgradebuy", "");
  } else {
    show("Select", "Lock");
    show("Upgradebuy", buy_texture(n));
    show("Status", "");
  }
  show(Traindetails, "Traindetails/" + train);
  show(Trainname, "Trainnames/" + train);
}
