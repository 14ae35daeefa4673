// The ghost in level 1 with a best run kept by hand (tests/fixtures/replays): it is built only
// when the run is kept and the setting is on, of nothing but see-through looks, leaves the
// level's bodies and colliders as they were, and stands where the kept path puts it; a damaged
// kept run builds none and says which file. The stop label's text, one table.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/store/store_module.hpp"
#include "game/levelflow/ghostrun.hpp"
#include "tests/support/game_state.hpp"
#include "tests/support/scene_fixture.hpp"

namespace fs = std::filesystem;

namespace {

class GhostrunTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    testing_support::reset_game_state();
    SceneTest::SetUp();
  }
  void TearDown() override {
    SceneTest::TearDown();
    testing_support::reset_game_state();
  }
  fs::path kept() const { return data_->path() / "replays" / "best-L1-T1.json"; }
  void keep_fixture() {
    fs::create_directories(kept().parent_path());
    fs::copy_file(fs::path(STOPLINE_FIXTURES_DIR) / "replays" / "best-L1-T1.json", kept());
  }
  // Until the scene's own clock has passed `t` (level 1 slows it to a tenth for its first hint).
  void until(double t) {
    for (int n = 0; n < 20000 && engine::clock().scene_time() < t; ++n) frames(1);
    ASSERT_GE(engine::clock().scene_time(), t);
  }
  int count_physics() {
    int n = 0;
    for (engine::SceneObject* o : engine::world().objects())
      for (const auto& c : o->components())
        if (dynamic_cast<engine::RigidBody*>(c.get()) || dynamic_cast<engine::Collider*>(c.get())) ++n;
    return n;
  }
  bool shown() { return behaviour<Ghostrun>("Ghost").shown; }
};

void walk(const engine::SceneObject& o, std::vector<const engine::SceneObject*>& out) {
  out.push_back(&o);
  for (const engine::SceneObject* c : o.children()) walk(*c, out);
}

TEST_F(GhostrunTest, BuiltOfSeeThroughLooksAlone) {
  ASSERT_TRUE(load("Level1"));
  frames(3);
  ASSERT_FALSE(shown());
  EXPECT_EQ(engine::find("Ghosttrain"), nullptr);
  const int bodies_alone = count_physics();

  keep_fixture();
  ASSERT_TRUE(load("Level1"));
  frames(3);
  ASSERT_TRUE(shown());
  EXPECT_EQ(count_physics(), bodies_alone) << "the ghost brought bodies or colliders";
  engine::SceneObject* train = engine::find("Ghosttrain");
  ASSERT_NE(train, nullptr);
  for (const char* name : {"GhostBody", "GhostTyre1", "GhostTyre2", "GhostCar1", "GhostCar2"})
    EXPECT_NE(engine::find(name), nullptr) << name;
  std::vector<const engine::SceneObject*> all;
  walk(*train, all);
  int drawn = 0;
  for (const engine::SceneObject* o : all)
    for (const auto& c : o->components()) {
      const auto* mr = dynamic_cast<const engine::MeshRenderer*>(c.get());
      ASSERT_NE(mr, nullptr) << o->name << " carries something other than a look";
      EXPECT_FALSE(mr->casts_shadows) << o->name;
      for (const engine::Material& m : mr->materials) {
        EXPECT_GT(m.colour.a, 0.3f) << o->name;
        EXPECT_LT(m.colour.a, 0.5f) << o->name;
      }
      ++drawn;
    }
  // As many parts as the player's train shows.
  std::vector<const engine::SceneObject*> player;
  walk(*engine::find_with_tag("Playerbody")->parent(), player);
  int shows = 0;
  for (const engine::SceneObject* o : player)
    if (o->active() && o->get<engine::MeshRenderer>()) ++shows;
  EXPECT_EQ(drawn, shows);
  EXPECT_GE(drawn, 8);
}

TEST_F(GhostrunTest, DrivesTheKeptPath) {
  keep_fixture();
  ASSERT_TRUE(load("Level1"));
  // The kept run stood for 1 s, ran 10 m/s for 1 s and 20 m/s for 1 s from its body's start at z 74,
  // its tyre 3.5 m ahead of the body and 1.45 m lower, its last car 29 m behind.
  for (double t : {0.5, 1.55, 2.34, 2.8, 4.0}) {
    until(t);
    const double now = engine::clock().scene_time();
    SCOPED_TRACE(now);
    const double z = now < 1 ? 74 : now < 2 ? 74 + 10 * (now - 1) : now < 3 ? 84 + 20 * (now - 2) : 104;
    EXPECT_NEAR(engine::find("GhostBody")->position().z, z, 1e-3);
    EXPECT_NEAR(engine::find("GhostBody")->position().y, 1.8, 1e-3);
    EXPECT_NEAR(engine::find("GhostCar2")->position().z, z - 29, 1e-3);
    EXPECT_NEAR(engine::find("GhostTyre1")->position().z, z + 3.5, 1e-3);
    EXPECT_NEAR(engine::find("GhostTyre1")->position().y, 0.35, 1e-3);
  }
  // The player's train did not move: nothing of the ghost pushed it.
  EXPECT_NEAR(engine::find("Body")->position().z, 74, 1e-3);
}

TEST_F(GhostrunTest, NoneWhenSwitchedOffOrTheKeptRunIsDamaged) {
  keep_fixture();
  engine::store().write_text(Ghostrun::kKey, "Off");
  ASSERT_TRUE(load("Level1"));
  frames(3);
  EXPECT_FALSE(shown());
  EXPECT_EQ(engine::find("Ghosttrain"), nullptr);

  engine::store().write_text(Ghostrun::kKey, "On");
  struct Case {
    const char* what;
    const char* text;
    const char* says;
  };
  // A kept run is a whole replay; these spoil its game part, or the file itself.
  auto with_game = [](const char* game) {
    nlohmann::json doc =
        nlohmann::json::parse(std::ifstream(fs::path(STOPLINE_FIXTURES_DIR) / "replays" / "best-L1-T1.json"));
    doc["game"] = nlohmann::json::parse(game);
    return doc.dump();
  };
  const std::string no_path =
      with_game(R"({"level": 1, "train": 1, "outcome": "completed", "time": 9, "score": 1, "stops": []})");
  const std::string no_samples = with_game(R"({"level": 1, "train": 1, "outcome": "completed", "time": 9, "score": 1,
      "stops": [], "path": {"vehicles": [{"name": "Body", "start": [0, 1.8, 74, 0, 0, 0, 1]}], "leader": []}})");
  for (const Case& c : {
           Case{"not JSON", "{\"game\": {", "line 1, column"},
           Case{"no path", no_path.c_str(), "cannot be driven"},
           Case{"a path without samples", no_samples.c_str(), "cannot be driven"},
       }) {
    SCOPED_TRACE(c.what);
    std::ofstream(kept()) << c.text;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(load("Level1"));
    frames(3);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(shown());
    EXPECT_EQ(engine::find("Ghosttrain"), nullptr);
    EXPECT_NE(err.find(kept().string()), std::string::npos) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
  }
}

TEST(GhostLabel, SaysHowMuchSoonerOrLater) {
  struct Case {
    float now, best;
    const char* text;
  };
  for (const Case& c : {Case{40.2f, 41.6f, "-1.4 s"}, Case{41.6f, 40.8f, "+0.8 s"}, Case{40, 40, "+0.0 s"},
                        Case{40.02f, 40, "+0.0 s"}, Case{39.98f, 40, "+0.0 s"}, Case{40, 40.06f, "-0.1 s"},
                        Case{125.5f, 40, "+85.5 s"}, Case{10, 22.35f, "-12.4 s"}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Ghostrun::difference_text(c.now, c.best), c.text);
  }
}

}  // namespace
