// The trains' models (content/resources/Models/Trains, written by tools/models/trains.py) on the
// real trains: every file loads, every vehicle's look stays within the collider box it rides on
// (so a crash or a stop zone happens where the player sees the train), the wheels on the tyres
// are no bigger than the tyres, the goods wagons' loads show above the wagons, and from each cab
// the driver looks out through a window under the cab's roof.
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rail_vehicle.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/model_view.hpp"
#include "engine/render/render_module.hpp"
#include "game/cameras/camfollow.hpp"
#include "game/driving/checkemptybodies.hpp"
#include "game/frontend/menu.hpp"
#include "tests/support/game_state.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

using namespace engine;

namespace {

constexpr float kEps = 0.005f;
// Roofs, chimneys and pantographs stand over a body's box, by no more than this.
constexpr float kRoofFittings = 1.3f;

struct Bounds {
  Vec3 lo{std::numeric_limits<float>::max()};
  Vec3 hi{std::numeric_limits<float>::lowest()};
  bool empty() const { return lo.x > hi.x; }
};

// The vertices of every mesh drawn at or below `root`, in the frame of `frame`.
Bounds bounds_in(const SceneObject& root, const SceneObject& frame) {
  Bounds b;
  const Mat4 to_frame = glm::inverse(frame.world_matrix());
  std::vector<const SceneObject*> todo{&root};
  while (!todo.empty()) {
    const SceneObject* o = todo.back();
    todo.pop_back();
    for (const SceneObject* c : o->children()) todo.push_back(c);
    const MeshRenderer* r = o->get<MeshRenderer>();
    if (!r) continue;
    const auto mesh = find_mesh(r->mesh);
    if (!mesh) continue;
    const Mat4 m = to_frame * o->world_matrix();
    for (const MeshVertex& v : mesh->vertices) {
      const Vec3 p(m * glm::vec4(v.position, 1));
      b.lo = glm::min(b.lo, p);
      b.hi = glm::max(b.hi, p);
    }
  }
  return b;
}

class TrainModelsTest : public testing_support::SceneTest {
 protected:
  void TearDown() override {
    testing_support::reset_game_state();
    SceneTest::TearDown();
  }
  [[nodiscard]] testing::AssertionResult start(int train, const std::string& scene) {
    Menu::Trainnumber = train;
    testing::AssertionResult loaded = load(scene);
    if (loaded) frames(2);
    return loaded;
  }
  // Every model view of the scene built its model.
  void expect_every_model_built() {
    int views = 0;
    for (SceneObject* o : rt_->world.objects())
      if (const ModelView* v = o->get<ModelView>()) {
        ++views;
        EXPECT_NE(v->loaded(), nullptr) << o->name << " shows no model \"" << v->model.path << "\"";
      }
    EXPECT_GT(views, 0);
  }
  // The looks below `vehicle` lie across and along its collider box; `top` says how far above the
  // box they may stand.
  void expect_within_box(const SceneObject& vehicle, const SceneObject& looks, float rails_y, float top) {
    const BoxCollider* box = vehicle.get<BoxCollider>();
    ASSERT_NE(box, nullptr) << vehicle.name;
    const Bounds b = bounds_in(looks, vehicle);
    ASSERT_FALSE(b.empty()) << looks.name << " on " << vehicle.name << " draws nothing";
    const Vec3 half = box->size * 0.5f + Vec3(kEps);
    EXPECT_GE(b.lo.x, -half.x) << looks.name << " on " << vehicle.name;
    EXPECT_LE(b.hi.x, half.x) << looks.name << " on " << vehicle.name;
    EXPECT_GE(b.lo.z, -half.z) << looks.name << " on " << vehicle.name;
    EXPECT_LE(b.hi.z, half.z) << looks.name << " on " << vehicle.name;
    EXPECT_GE(b.lo.y, rails_y - kEps) << looks.name << " on " << vehicle.name << " reaches below the rails";
    EXPECT_LE(b.hi.y, half.y + top) << looks.name << " on " << vehicle.name;
  }
};

TEST_F(TrainModelsTest, EveryModelFileLoads) {
  const std::filesystem::path dir = content_root_ / "resources" / "Models" / "Trains";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".glb") continue;
    ++files;
    std::string error;
    const auto model = find_model("Models/Trains/" + entry.path().stem().string(), error);
    ASSERT_NE(model, nullptr) << entry.path() << ": " << error;
    EXPECT_FALSE(model->meshes.empty()) << entry.path();
  }
  EXPECT_GT(files, 0) << "no models in " << dir;
  // And every scene that shows trains finds the models it names: each player train, the other
  // train of the test scenes, the showroom's trains.
  for (int train = 1; train <= 5; ++train) {
    SCOPED_TRACE("train " + std::to_string(train));
    ASSERT_TRUE(start(train, "Testtrack"));
    expect_every_model_built();
  }
  for (const char* scene : {"Cargotest", "Junctiontest", "Menu"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(start(2, scene));
    expect_every_model_built();
  }
}

TEST_F(TrainModelsTest, EachVehiclesLooksFitTheBoxItRidesOnAndTheWheelsTheirTyres) {
  for (int train = 1; train <= 5; ++train) {
    SCOPED_TRACE("train " + std::to_string(train));
    ASSERT_TRUE(start(train, "Testtrack"));
    const SceneObject* tyre = obj("Tyre1");
    const float radius = tyre->get<RailVehicle>()->radius;
    const float rails = tyre->position().y - radius;
    SceneObject* body = obj("Body");
    // The locomotive, and what it draws in the gap behind it.
    for (SceneObject* part : body->children()) {
      if (part->name == "Look") expect_within_box(*body, *part, rails - body->position().y, kRoofFittings);
      if (part->name == "Gap") {
        const Bounds b = bounds_in(*part, *body);
        const float back = -body->get<BoxCollider>()->size.z / 2;
        EXPECT_LE(b.hi.z, back + kEps) << "the gap's look overlaps the locomotive";
        EXPECT_GE(b.lo.z, back - 1 - kEps) << "the gap's look overlaps the first car";
      }
    }
    // Every car with its loaded and empty looks.
    int cars = 0;
    for (SceneObject* car : obj("Bogie" + std::to_string(train))->children()) {
      ++cars;
      for (SceneObject* part : car->children()) {
        const bool look = part->name == "Look";
        const bool load = part->name.rfind("Wagon", 0) == 0 || part->name.rfind("Emptywagon", 0) == 0;
        // A load may be heaped over a low wagon's box; it still keeps to the box across and along.
        if (look || load) expect_within_box(*car, *part, rails - car->position().y, look ? kRoofFittings : 2);
      }
    }
    EXPECT_GE(cars, 2);
    // The wheels turning on each tyre are drawn round its axle and no bigger than it.
    for (const char* name : {"Tyre1", "Tyre2"}) {
      const SceneObject* t = obj(name);
      const Bounds b = bounds_in(*t->child(std::string(name) + "Wheel"), *t);
      ASSERT_FALSE(b.empty()) << name;
      for (int axis : {1, 2}) {
        EXPECT_LE(b.hi[axis], radius + kEps) << name;
        EXPECT_GE(b.lo[axis], -radius - kEps) << name;
        EXPECT_NEAR(b.hi[axis] + b.lo[axis], 0, 0.02f) << name << ": not round its axle";
      }
    }
  }
}

TEST_F(TrainModelsTest, TheLoadsShowAboveTheirWagonsAndTheEmptyLooksLieLower) {
  for (int train : {2, 3, 5}) {
    SCOPED_TRACE("train " + std::to_string(train));
    ASSERT_TRUE(start(train, "Testtrack"));
    const Checkemptybodies* cargo = obj("Train" + std::to_string(train))->get<Checkemptybodies>();
    ASSERT_NE(cargo, nullptr);
    ASSERT_EQ(cargo->Bogies.size(), 3u);
    ASSERT_EQ(cargo->Emptybogies.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      SceneObject* loaded = cargo->Bogies[i].get();
      SceneObject* emptied = cargo->Emptybogies[i].get();
      ASSERT_NE(loaded, nullptr);
      ASSERT_NE(emptied, nullptr);
      SceneObject* car = loaded->parent();
      ASSERT_EQ(emptied->parent(), car);
      const Bounds wagon = bounds_in(*car->child("Look"), *car);
      const Bounds load = bounds_in(*loaded, *car);
      const Bounds empty = bounds_in(*emptied, *car);
      ASSERT_FALSE(load.empty()) << loaded->name;
      ASSERT_FALSE(empty.empty()) << emptied->name;
      // The chase cameras look down on the train from behind: what a wagon carries must rise over
      // its sides, stakes or deck to be seen going and gone.
      EXPECT_GT(load.hi.y, wagon.hi.y + 0.04f) << loaded->name << " hides inside " << car->name;
      EXPECT_LT(empty.hi.y, load.hi.y - 0.3f) << emptied->name << " looks as full as " << loaded->name;
    }
  }
}

TEST_F(TrainModelsTest, FromEachCabTheDriverLooksOutThroughTheWindowUnderTheRoof) {
  for (int train = 1; train <= 5; ++train) {
    SCOPED_TRACE("train " + std::to_string(train));
    rt_->set_screen_size(640, 360);
    ASSERT_TRUE(start(train, "Level1"));
    seconds(4.5);
    camfollow::camview = 2;
    frames(2);
    const Image picture = testing_support::shot(*rt_->module<RenderModule>());
    ASSERT_GT(picture.width, 0);
    auto at = [&](float x, float y) { return Vec3(picture.width * x, picture.height * y, 0); };
    auto sky = [&](float x, float y) { return testing_support::dominated_by(picture, at(x, y), 2); };
    auto grass = [&](float x, float y) { return testing_support::dominated_by(picture, at(x, y), 1); };
    // Straight ahead and some 19 degrees up: sky, through the window.
    EXPECT_TRUE(sky(0.5f, 0.85f)) << "no window ahead of the driver's eye";
    // Along the top of the picture the window's frame and the cab's roof.
    EXPECT_FALSE(sky(0.5f, 0.97f)) << "the cab's roof is not over the driver";
    // Down in front of the driver the desk, the front wall or the boiler's back: neither the sky
    // nor the ground through the cab.
    EXPECT_FALSE(sky(0.5f, 0.12f) || grass(0.5f, 0.12f)) << "nothing of the cab below the window";
  }
}

}  // namespace
