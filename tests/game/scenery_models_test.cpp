// The lineside models of content/resources/Models/ (written by tools/models/scenery.py) as the
// game uses them: every file reads, is painted and lit, and stays within the triangles its kind
// may cost; every model a scene names exists; the passengers' walk clip, played as the game plays
// it, swings their legs and arms; and a station's name shows on its boards from both sides.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/model.hpp"
#include "engine/core/clips.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/model_view.hpp"
#include "engine/render/render_module.hpp"
#include "engine/screen/screen_text.hpp"
#include "game/driving/move.hpp"
#include "game/frontend/menu.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;
namespace fs = std::filesystem;

const fs::path kModels = fs::path(STOPLINE_CONTENT_DIR) / "resources" / "Models";

// The triangles a copy of each kind of scenery model may draw (every mesh node counted, so the
// two legs of a figure count twice), by the start of the file's name. Scenery is drawn many times
// over or seen close up on the software renderer: a model past its budget is a model to simplify.
const std::map<std::string, std::size_t> kSceneryBudgets = {
    {"Platform", 3000},    {"Stationhouse", 900},  {"Passenger", 800}, {"Signal", 600},         {"Bufferstop", 500},
    {"Tunnelportal", 700}, {"Girderbridge", 1500}, {"Stream", 400},    {"Levelcrossing", 1300}, {"Broadleaftrunk", 100},
    {"Conifertrunk", 40},  {"Birchtrunk", 40},     {"Broadleaf", 320}, {"Conifer", 120},        {"Birch", 200},
    {"Bush", 260},         {"Boulder", 60},        {"Fence", 48},      {"Cottage", 300},        {"Townhouse", 500},
    {"Barnroof", 100},     {"Barn", 360},          {"Hut", 160},       {"Gableroof", 80},       {"Railslong", 560},
    {"Rails", 130},        {"Crane", 900},         {"Cliff", 500},
};
// Any other model (a train's) still reads and has meshes, within a cap for one object seen close.
constexpr std::size_t kOtherCap = 20000;

// The budget of a scenery file: that of the longest name it starts with.
std::size_t budget_of(const std::string& name) {
  std::size_t best = 0, length = 0;
  for (const auto& [prefix, budget] : kSceneryBudgets)
    if (name.rfind(prefix, 0) == 0 && prefix.size() > length) best = budget, length = prefix.size();
  return best;
}

std::size_t drawn_triangles(const Model& m) {
  std::size_t n = 0;
  for (const ModelNode& node : m.nodes)
    if (node.mesh >= 0)
      for (const ModelPrimitive& p : m.meshes[static_cast<std::size_t>(node.mesh)].primitives)
        n += p.indices.size() / 3;
  return n;
}

std::vector<fs::path> model_files() {
  std::vector<fs::path> out;
  for (const auto& e : fs::recursive_directory_iterator(kModels))
    if (e.is_regular_file() && e.path().extension() == ".glb") out.push_back(e.path());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SceneryModelsTest, EveryModelReadsPaintedAndLitWithinItsBudget) {
  const std::vector<fs::path> files = model_files();
  ASSERT_GE(files.size(), 30u) << "the kit's models are missing from " << kModels;
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    SCOPED_TRACE(file.string());
    std::string error;
    const auto model = read_model(file, error);
    ASSERT_TRUE(model.has_value()) << error;
    ASSERT_FALSE(model->meshes.empty());
    for (const ModelMesh& mesh : model->meshes) {
      ASSERT_FALSE(mesh.primitives.empty()) << mesh.name;
      // One painted primitive and at most a couple of others (what glows): a draw each.
      EXPECT_LE(mesh.primitives.size(), 3u) << mesh.name;
      for (const ModelPrimitive& p : mesh.primitives) {
        EXPECT_GE(p.indices.size(), 3u) << mesh.name;
        EXPECT_EQ(p.normals.size(), p.positions.size()) << mesh.name << ": unlit without normals";
        EXPECT_EQ(p.colours.size(), p.positions.size()) << mesh.name << ": its paint is on the vertices";
      }
    }
    const std::size_t triangles = drawn_triangles(*model);
    EXPECT_GT(triangles, 0u);
    if (file.parent_path().filename() == "Scenery") {
      const std::size_t budget = budget_of(name);
      ASSERT_GT(budget, 0u) << name << " has no triangle budget in this test";
      EXPECT_LE(triangles, budget) << name;
    } else {
      EXPECT_LE(triangles, kOtherCap) << name;
    }
  }
}

// Every ModelView of the game's scenes and templates names a model that is there, and every clip
// a player names under a model is one of that model's clips: a renamed model would otherwise
// leave an empty place and one warning nobody reads.
TEST(SceneryModelsTest, EveryModelAndModelClipTheContentNamesExists) {
  std::set<std::string> models, clips;
  std::vector<fs::path> files;
  for (const auto& e : fs::recursive_directory_iterator(STOPLINE_CONTENT_DIR))
    if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
  for (const fs::path& f : files) {
    std::ifstream in(f);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    std::vector<const nlohmann::json*> pending{&j};
    while (!pending.empty()) {
      const nlohmann::json* at = pending.back();
      pending.pop_back();
      if (at->is_object()) {
        if (at->value("class", "") == "ModelView" && at->contains("model"))
          models.insert((*at)["model"].get<std::string>());
        if (at->value("class", "") == "ClipPlayer" && at->contains("clips"))
          for (const auto& c : (*at)["clips"])
            if (c.get<std::string>().rfind("Models/", 0) == 0) clips.insert(c.get<std::string>());
      }
      if (at->is_structured())
        for (const auto& item : *at) pending.push_back(&item);
    }
  }
  ASSERT_FALSE(models.empty());
  for (const std::string& m : models)
    EXPECT_TRUE(fs::is_regular_file(fs::path(STOPLINE_CONTENT_DIR) / "resources" / (m + ".glb"))) << m;
  ASSERT_FALSE(clips.empty()) << "the passengers play the walk clip of their model";
  for (const std::string& c : clips) {
    const std::size_t slash = c.rfind('/');
    const std::string model = c.substr(0, slash), clip = c.substr(slash + 1);
    std::string error;
    const auto m = read_model(fs::path(STOPLINE_CONTENT_DIR) / "resources" / (model + ".glb"), error);
    ASSERT_TRUE(m.has_value()) << c << ": " << error;
    EXPECT_TRUE(std::any_of(m->clips.begin(), m->clips.end(), [&](const ModelClip& k) { return k.name == clip; })) << c;
  }
}

class SceneryScenesTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    Move::finishcount = 0;
  }
  void TearDown() override {
    Move::finishcount = 0;
    SceneTest::TearDown();
  }
};

// The walk clip as the game plays it, on every passenger of the three stations of Cargotest (one
// of each look): the legs swing against each other, each arm against its leg, the body bobs, and a
// stride ends where it began so the loop has no jump.
TEST_F(SceneryScenesTest, EveryPassengersWalkClipSwingsItsLimbs) {
  Menu::Trainnumber = 1;
  ASSERT_TRUE(load("Cargotest"));
  frames(1);
  std::set<std::string> looks;
  int walkers = 0;
  for (SceneObject* o : rt_->world.objects()) {
    if (o->tag.rfind("character", 0) != 0) continue;
    SCOPED_TRACE(o->name);
    ++walkers;
    auto* view = o->get<ModelView>();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->loaded(), nullptr) << "its model did not load";
    looks.insert(view->model.path);
    SceneObject* figure = o->child("Figure");
    ASSERT_NE(figure, nullptr);
    SceneObject* legs[2] = {figure->child("Legleft"), figure->child("Legright")};
    SceneObject* arms[2] = {figure->child("Armleft"), figure->child("Armright")};
    for (SceneObject* limb : {legs[0], legs[1], arms[0], arms[1]}) ASSERT_NE(limb, nullptr);
    auto* player = o->get<ClipPlayer>();
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(player->has_clip("Z_SUIT2"));
    player->play("Z_SUIT2", true);
    player->speed = 1;
    // The limbs' swing about x (degrees, forward positive) and the body's height, at a moment.
    auto pitch = [](SceneObject* limb) { return glm::degrees(glm::eulerAngles(limb->local_rotation()).x); };
    struct Pose {
      float legs[2], arms[2], y;
    };
    auto pose_at = [&](float t) {
      player->time = 0;
      player->advance(t);
      return Pose{{pitch(legs[0]), pitch(legs[1])}, {pitch(arms[0]), pitch(arms[1])}, figure->local_position().y};
    };
    const Pose start = pose_at(0), quarter = pose_at(0.25f), half = pose_at(0.5f), end = pose_at(0.999f);
    for (int side = 0; side < 2; ++side) {
      EXPECT_GT(std::abs(start.legs[side] - half.legs[side]), 40) << "leg " << side << " swings";
      EXPECT_GT(std::abs(start.arms[side] - half.arms[side]), 30) << "arm " << side << " swings";
      EXPECT_LT(start.legs[side] * half.legs[side], 0) << "forward, then back";
      EXPECT_NEAR(end.legs[side], start.legs[side], 1) << "the stride ends where it began";
    }
    EXPECT_LT(start.legs[0] * start.legs[1], 0) << "one leg forward, the other back";
    EXPECT_LT(start.legs[0] * start.arms[0], 0) << "an arm swings against its leg";
    EXPECT_GT(quarter.y - start.y, 0.03f) << "the body rises as a leg passes under it";
    EXPECT_NEAR(end.y, start.y, 0.01f);
  }
  EXPECT_EQ(walkers, 7);
  EXPECT_EQ(looks.size(), 7u) << "each passenger dressed differently";
}

// A station's name on its boards: looked at square on from the side of each face, the name reads
// left to right (not mirrored), and the board's blue shows around light letters, so the text is
// there, in front of its face and inside the board.
TEST_F(SceneryScenesTest, AStationsNameReadsOnBothFacesOfItsBoards) {
  rt_->set_screen_size(480, 270);
  Menu::Trainnumber = 1;
  ASSERT_TRUE(load("Cargotest"));
  frames(2);
  SceneObject* platform = obj("Platform1");
  ASSERT_NE(platform, nullptr);
  std::vector<SceneObject*> names;
  for (SceneObject* c : platform->children())
    if (auto* t = c->get<Text3D>()) {
      names.push_back(c);
      EXPECT_EQ(t->text, "Meadowbrook");
    }
  ASSERT_EQ(names.size(), 4u) << "two boards, each named on both faces";
  Camera* cam = Camera::main();
  ASSERT_NE(cam, nullptr);
  // Chase cameras would move the view away: only the view is wanted here.
  for (const auto& c : cam->object()->components())
    if (Behaviour* b = c->as_behaviour()) b->set_enabled(false);
  for (SceneObject* text : names) {
    SCOPED_TRACE(text->name);
    // The face it is on: away from the name on the board's other face.
    const Vec3 at = text->position();
    auto apart = [&](SceneObject* o) { return o == text ? 1e9f : glm::distance(o->position(), at); };
    SceneObject* twin = *std::min_element(names.begin(), names.end(),
                                          [&](SceneObject* a, SceneObject* b) { return apart(a) < apart(b); });
    Vec3 out = at - twin->position();
    out.y = 0;
    ASSERT_GT(glm::length(out), 0.05f);
    out = glm::normalize(out);
    cam->object()->set_position(at + out * 6.0f);
    cam->object()->look_at(at);
    EXPECT_GT(glm::dot(text->right(), cam->object()->right()), 0.9f) << "the name is mirrored from its side";
    frames(1);
    const Image img = testing_support::shot(*rt_->module<RenderModule>());
    ASSERT_GT(img.width, 0);
    // The board's middle (it is 3.2 m by 0.8 m): 2 m along it and 0.4 m of its height.
    int blue = 0, light = 0, other = 0;
    const Vec3 along = text->right();
    for (float u = -1.0f; u <= 1.0f; u += 0.05f)
      for (float v = -0.2f; v <= 0.2f; v += 0.02f) {
        const Vec3 s = cam->world_to_screen(at + along * u + Vec3(0, v, 0), img.width, img.height);
        ASSERT_GT(s.z, 0);
        const std::uint8_t* p = img.pixel(static_cast<int>(s.x), static_cast<int>(s.y));
        if (p[0] > 170 && p[1] > 170 && p[2] > 170)
          ++light;
        else if (p[2] > p[0] + 40 && p[2] > p[1] + 20)
          ++blue;
        else
          ++other;
      }
    EXPECT_GT(light, 20) << "no letters on the board";
    EXPECT_GT(blue, 5 * light / 4) << "letters cover the board: not the name's size";
    EXPECT_LT(other, (light + blue) / 10) << "the middle of the board is not the board";
  }
}

}  // namespace
