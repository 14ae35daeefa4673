// Scene and template files: what they build, and that every kind of fault names the file and
// the place and builds nothing.
#include <fstream>
#include <map>

#include <gtest/gtest.h>

#include "engine/core/scene_file.hpp"
#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;
using testing_support::TempDir;
namespace fs = std::filesystem;

// Scene JSON goes in as text, and the tests look at the objects, fields and messages that come
// out. Some tests load a scene of the content folder through the fixture. Others write a text into
// the data folder and hand it to engine::build_scene_file, whose result carries either an error or
// the objects made. Those objects take part in frames only once World::bring_to_life has been
// given them, so the order is write, build, check the result, bring to life, run frames. Tests
// that need templates or broken scenes of their own start a second Runtime on a temporary content
// folder.
class SceneFileTest : public SceneTest {
 protected:
  // Each call overwrites the same Broken.json, so a text has to be built before the next one is
  // written. The stream is a temporary that closes at the end of its statement, so the whole text
  // is on disk when the path is returned.
  fs::path write(const std::string& text) {
    fs::path p = data_->path() / "Broken.json";
    std::ofstream(p) << text;
    return p;
  }
};

TEST_F(SceneFileTest, BuildsHierarchyTransformsTagsLayersFieldsAndTemplates) {
  ASSERT_TRUE(load("Sandbox"));
  engine::SceneObject* root = obj("Root");
  engine::SceneObject* child = obj("Child");
  // Both pointers are used below, so a missing object has to end the test here and not crash it.
  ASSERT_TRUE(root && child);
  EXPECT_EQ(child->parent(), root);
  EXPECT_EQ(root->children(), std::vector<engine::SceneObject*>{child});
  // position() is the place in the world, so this number already includes whatever Root adds to
  // it.
  EXPECT_EQ(child->position(), engine::Vec3(1, 3, 3));
  EXPECT_EQ(obj("Tagged")->layer, 8);
  EXPECT_EQ(rt_->world.find_with_tag("Probe"), obj("Tagged"));
  EXPECT_FLOAT_EQ(behaviour<Ticker>("Ticker").First, 0.5f);
  // The template's root takes the entry's name and position; its children come along.
  engine::SceneObject* crate = obj("Crate1");
  ASSERT_TRUE(crate);
  EXPECT_EQ(crate->tag, "Cargo");
  EXPECT_EQ(crate->position(), engine::Vec3(5, 0, 0));
  ASSERT_TRUE(obj("Lid"));
  EXPECT_EQ(obj("Lid")->parent(), crate);
  // The fixture's obj() reaches an inactive object too. That is what lets this test hold Sleeper
  // and show that find passes over it while find_any does not.
  EXPECT_FALSE(obj("Sleeper")->active());
  EXPECT_EQ(rt_->world.find("Sleeper"), nullptr) << "find by name sees active objects only";
  EXPECT_EQ(rt_->world.find_any("Sleeper"), obj("Sleeper"));
}

// The position and rotation given to instantiate are in world space even when there is a parent.
// With the parent at x = 10, a local reading would put the crate at (11, 2, 3); the test wants (1,
// 2, 3).
TEST_F(SceneFileTest, InstantiateTemplateAtPositionUnderParent) {
  ASSERT_TRUE(load("Blank"));
  engine::SceneObject* parent = rt_->world.create("Parent");
  parent->set_position({10, 0, 0});
  engine::SceneObject* c =
      engine::instantiate("Sandbox/Crate", {1, 2, 3}, engine::Quat(glm::radians(engine::Vec3(0, 90, 0))), parent);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "Crate") << "the instance keeps its template's root name";
  EXPECT_EQ(c->parent(), parent);
  EXPECT_NEAR(glm::distance(c->position(), engine::Vec3(1, 2, 3)), 0, 1e-5);
  // A turn of 90 degrees about y carries the forward axis from +z to +x, which shows that the
  // rotation arrived as well.
  EXPECT_NEAR(glm::distance(c->forward(), engine::Vec3(1, 0, 0)), 0, 1e-5);
  // No frame has run yet, so the count of 1 shows that the behaviour's creation is over by the
  // time instantiate returns.
  EXPECT_EQ(c->get<Counter>()->Created, 1);
}

TEST_F(SceneFileTest, MissingOrRefusedTemplateCreatesNothing) {
  ASSERT_TRUE(load("Blank"));
  std::size_t before = rt_->world.size();
  // Besides a name without a file, these try a path that climbs out of the resources with ".." and
  // an absolute one. Each must come back as null with a message quoting the path as it was asked
  // for.
  for (const char* path : {"Sandbox/Nothing", "../scenes/Blank", "/etc/passwd", ""}) {
    SCOPED_TRACE(path);
    // A capture has to be ended by GetCapturedStderr before the next one may start, so both stay
    // within one round of the loop. The checks are EXPECTs so that one bad path does not hide the
    // others.
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::instantiate(path, {}, engine::Quat(1, 0, 0, 0)), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("template \"") + path + "\""), std::string::npos) << err;
  }
  EXPECT_EQ(rt_->world.size(), before);
}

namespace {
// Joins n copies of s; an n of zero or less gives an empty text.
std::string repeated(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// `levels` objects, each the only child of the one before, the last one `inner` (an object entry).
std::string nested_children(int levels, const std::string& inner) {
  // Gives levels + 1 objects counting the inner one, since inner sits in the children list of the
  // last "N". Every level opens an object and a list, so the JSON nests twice as fast as the
  // objects: 70 levels are about 140 deep in JSON, below the limit of 256, while 5000 are about
  // 10000 deep.
  return repeated("{\"name\": \"N\", \"children\": [", levels) + inner + repeated("]}", levels);
}
}  // namespace

// Each broken text is built in the same running world, and the error must give the file, the place
// and the reason while the number of objects stays as it was.
TEST_F(SceneFileTest, FaultsNameFileAndPlaceAndBuildNothing) {
  // Templates of a content folder of this test's own; Bad/Fan0 holds 4 instances of Bad/Fan1 and
  // so on down to Bad/Fan9: 4^9 objects, far more than a load may build.
  TempDir content;
  // Keyed by file name without the extension; each becomes resources/Bad/<name>.json. Tall is 41
  // objects deep, which is within the limit of 64 by itself. Placed below 30 others it reaches 71,
  // so only a count carried on from the scene into the template catches it.
  std::map<std::string, std::string> templates = {
      {"Overflow", "{\"object\": {\"name\": \"X\", \"scale\": [2, 1e999, 1]}}"},
      {"Tall", "{\"object\": " + nested_children(40, "{\"name\": \"Top\"}") + "}"},
      {"Pair", "{\"object\": {\"name\": \"Pair\", \"children\": [{\"name\": \"Half\"}]}}"},
      {"Fan9", "{\"object\": {\"name\": \"Leaf\"}}"},
  };
  // Writes Fan0 to Fan8, each naming the next; Fan9 above ends the chain with a single object. The
  // last step alone would be 4^9 = 262144 leaves, so the limit of 100000 has to stop the build on
  // the way and not count afterwards.
  for (int i = 0; i < 9; ++i) {
    const std::string child = "{\"name\": \"C\", \"template\": \"Bad/Fan" + std::to_string(i + 1) + "\"}";
    templates["Fan" + std::to_string(i)] =
        "{\"object\": {\"name\": \"F\", \"children\": [" + child + ", " + child + ", " + child + ", " + child + "]}}";
  }
  fs::create_directories(content.path() / "scenes");
  fs::create_directories(content.path() / "resources" / "Bad");
  // The second Runtime sees only this folder, so the scene it is to run has to be copied into it.
  fs::copy_file(fs::path(STOPLINE_CONTENT_DIR) / "scenes" / "Blank.json", content.path() / "scenes" / "Blank.json");
  for (const auto& [name, text] : templates)
    std::ofstream(content.path() / "resources" / "Bad" / (name + ".json")) << text;
  std::ofstream(data_->path() / "Outside.json") << "{\"object\": {\"name\": \"Outside\"}}";
  // The link lies inside the content folder but its target is in the data folder, so a check of
  // the path's text alone would let it through.
  fs::create_symlink(data_->path() / "Outside.json", content.path() / "resources" / "Bad" / "Link.json");

  // One broken file and what its error must contain. Both expectations are searched for as parts
  // of the real texts, so a case need not spell out the full wording.
  struct Case {
    std::string text;
    // A line and column when the text cannot be parsed, otherwise the path of keys and indices to
    // the faulty entry. For a fault inside a template it is the place in the scene that names the
    // template.
    std::string where;
    std::string says;
  };
  // The large numbers show that ranges are checked before a value is narrowed: 4294967296 is 2^32
  // and would become layer 0 if cut to 32 bits, 3000000000 is above the int limit of 2147483647,
  // and 1e39 fits a double but not a float. Columns point at the first character of the fault,
  // such as the second comma at column 16. "Marker" is refused although the running Blank scene
  // has one, because references are looked up only among the file's own objects.
  const Case cases[] = {
      {"{\"objects\": [\n  {\"name\": \"A\",,}\n]}", "line 2, column 16", "syntax error"},
      {"{\"objects\": []", "line 1", "syntax error"},
      {"{\"things\": []}", "", "exactly one list \"objects\""},
      {"{\"objects\": [{\"name\": \"A\", \"colour\": 1}]}", "/objects/0/colour", "unknown key \"colour\""},
      {"{\"objects\": [{\"tag\": \"T\"}]}", "/objects/0", "needs a \"name\""},
      {"{\"objects\": [{\"name\": \"A\", \"layer\": 40}]}", "/objects/0/layer", "0 to 31"},
      {"{\"objects\": [{\"name\": \"A\", \"position\": [1, 2]}]}", "/objects/0/position", "3 numbers"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Nope\"}]}]}", "/objects/0/components/0/class",
       "unknown class \"Nope\""},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Ticker\", \"Dealy\": 1}]}]}",
       "/objects/0/components/0/Dealy", "no field \"Dealy\""},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Ticker\", \"Delay\": \"soon\"}]}]}",
       "/objects/0/components/0/Delay", "expected a number"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Ticker\", \"Ticks\": 1.5}]}]}",
       "/objects/0/components/0/Ticks", "whole number"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Ticker\", \"enabled\": 0}]}]}",
       "/objects/0/components/0/enabled", "true or false"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"BoxCollider\", \"enabled\": false}]}]}",
       "/objects/0/components/0/enabled", "is no behaviour"},
      {"{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"template\": \"Sandbox/None\"}]}]}",
       "/objects/0/children/0/template", "no such template"},
      {"{\"objects\": [{\"name\": \"A\", \"layer\": 4294967296}]}", "/objects/0/layer", "0 to 31"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Ticker\", \"Ticks\": 3000000000}]}]}",
       "/objects/0/components/0/Ticks", "out of range"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Ticker\", \"Delay\": 1e39}]}]}",
       "/objects/0/components/0/Delay", "too large"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Fields\", \"Place\": [0, -1e300, 0]}]}]}",
       "/objects/0/components/0/Place", "too large"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Fields\", \"Target\": \"Marker\"}]}]}",
       "/objects/0/components/0/Target", "no object named \"Marker\""},  // of the scene going
      // Numbers beyond a double, in the scene and in a template it uses.
      {"{\"objects\": [{\"name\": \"A\", \"position\": [1, 1e999, 0]}]}", "line 1, column 44", "number overflow"},
      {"{\"objects\": [{\"name\": \"A\", \"template\": \"Bad/Overflow\"}]}", "/objects/0/template",
       "Overflow.json: line 1, column 39: number overflow"},
      // Depth: of the text itself, of objects in one file, and of objects through a template.
      {"{\"objects\": [" + nested_children(5000, "{\"name\": \"Leaf\"}") + "]}", "line 1, column",
       "the JSON nests deeper than 256 levels"},
      {"{\"objects\": [" + nested_children(70, "{\"name\": \"Leaf\"}") + "]}",
       "/objects/0" + repeated("/children/0", 64), "objects nest deeper than 64 levels"},
      {"{\"objects\": [" + nested_children(30, "{\"name\": \"T\", \"template\": \"Bad/Tall\"}") + "]}",
       "/objects/0" + repeated("/children/0", 30) + "/template", "objects nest deeper than 64 levels"},
      // Templates that fan out.
      {"{\"objects\": [{\"name\": \"A\", \"template\": \"Bad/Fan0\"}]}", "/objects/0/template",
       "the load would build more than 100000 objects"},
      // A link inside the content folder that leads out of it.
      {"{\"objects\": [{\"name\": \"A\", \"template\": \"Bad/Link\"}]}", "/objects/0/template",
       "a link leads it out of the content folder"},
      // A reference to a name that two objects have: written twice, or brought by two instances.
      {"{\"objects\": [{\"name\": \"Twin\"}, {\"name\": \"Twin\"}, {\"name\": \"A\", \"components\": [{\"class\": "
       "\"Fields\", \"Target\": \"Twin\"}]}]}",
       "/objects/2/components/0/Target", "\"Twin\" names more than one object of this file"},
      {"{\"objects\": [{\"name\": \"P1\", \"template\": \"Bad/Pair\"}, {\"name\": \"P2\", \"template\": \"Bad/Pair\"}, "
       "{\"name\": \"A\", \"components\": [{\"class\": \"Fields\", \"Targets\": [\"P1\", \"Half\"]}]}]}",
       "/objects/2/components/0/Targets", "\"Half\" names more than one object of this file"},
  };
  engine::RuntimeOptions options;
  options.content_root = content.path();
  options.data_dir = data_->path();
  engine::Runtime rt(options);
  // load_now gives back an error if there was one, so false means that the scene loaded.
  ASSERT_FALSE(rt.load_now("Blank"));
  // Taken once for all cases: an object left behind by one of them would also fail those after it.
  std::size_t before = rt.world.size();
  for (const Case& c : cases) {
    // Some texts are thousands of levels long, so only their start goes into the trace; the error
    // texts below are cut for the same reason.
    SCOPED_TRACE(c.text.substr(0, 200));
    fs::path file = write(c.text);
    engine::BuildResult r = engine::build_scene_file(rt.world, file);
    // The error is read right below, so a build that wrongly succeeds has to end the test here.
    ASSERT_FALSE(r.ok());
    // The file is the scene's even when the fault lies in a template; the template's own file then
    // appears in the message, as with Overflow.json.
    EXPECT_EQ(r.error->file, file.string());
    EXPECT_NE(r.error->where.find(c.where), std::string::npos) << r.error->text().substr(0, 600);
    EXPECT_NE(r.error->message.find(c.says), std::string::npos) << r.error->text().substr(0, 600);
    EXPECT_EQ(rt.world.size(), before) << "a broken file builds nothing";
  }
}

TEST_F(SceneFileTest, ChildrenOfOneParentWithOneNameAreWarnedOfOnce) {
  // Leaf under two parents is the game's way (it finds the active one); Twin twice under Left
  // and Top twice among the roots cannot be told apart.
  fs::path file = write(
      "{\"objects\": [{\"name\": \"Left\", \"children\": [{\"name\": \"Leaf\"}, {\"name\": \"Twin\"}, {\"name\": "
      "\"Twin\"}, "
      "{\"name\": \"Twin\"}]}, {\"name\": \"Right\", \"children\": [{\"name\": \"Leaf\"}]}, {\"name\": \"Top\"}, "
      "{\"name\": \"Top\"}]}");
  // Only the build is captured, so the warnings have to come from it and not from bringing the
  // objects to life.
  testing::internal::CaptureStderr();
  engine::BuildResult r = engine::build_scene_file(rt_->world, file);
  // Read before the ASSERT, which could otherwise leave the test with stderr still captured.
  const std::string err = testing::internal::GetCapturedStderr();
  ASSERT_TRUE(r.ok()) << r.error->text();
  rt_->world.bring_to_life(r.made);
  // The Twins are children 1, 2 and 3 of Left. The first to repeat the name is number 2, and that
  // is the one the warning points at.
  EXPECT_NE(
      err.find(file.string() + ": /objects/0/children/2: another object of the same parent is already named \"Twin\""),
      std::string::npos)
      << err;
  // Objects without a parent count as siblings too: the two Tops are entries 2 and 3 of the file.
  EXPECT_NE(err.find(file.string() + ": /objects/3: another object of the same parent is already named \"Top\""),
            std::string::npos)
      << err;
  EXPECT_EQ(err.find("/objects/0/children/3"), std::string::npos) << "once per file and name: " << err;
  EXPECT_EQ(err.find("Leaf"), std::string::npos) << err;
}

// A texture that does not exist is no fault of the file: the build succeeds and the complaint
// comes later, when the resource is asked for.
TEST_F(SceneFileTest, AMissingResourceNamesTheFileAndObjectThatAskedForIt) {
  ASSERT_TRUE(load("Blank"));
  fs::path file = write(
      "{\"objects\": [{\"name\": \"Sign\", \"components\": [{\"class\": \"ScreenTexture\", \"texture\": "
      "\"Nope/Missing\"}]}]}");
  engine::BuildResult r = engine::build_scene_file(rt_->world, file);
  ASSERT_TRUE(r.ok()) << r.error->text();
  // The capture starts after the build, so the place in the file must have been remembered beyond
  // it to turn up in this output.
  testing::internal::CaptureStderr();
  rt_->world.bring_to_life(r.made);
  frames(1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("missing resource \"Nope/Missing\""), std::string::npos) << err;
  EXPECT_NE(err.find("asked for by " + file.string() + ": /objects/0/components/0/texture (object \"Sign\")"),
            std::string::npos)
      << err;
}

TEST_F(SceneFileTest, BrokenSceneLoadKeepsTheRunningScene) {
  TempDir content;
  fs::create_directories(content.path() / "scenes");
  fs::copy_file(fs::path(STOPLINE_CONTENT_DIR) / "scenes" / "Blank.json", content.path() / "scenes" / "Blank.json");
  // This is valid JSON with a number where the name should be, so the scene is found and parsed
  // before it is refused.
  std::ofstream(content.path() / "scenes" / "Bad.json") << "{\"objects\": [{\"name\": 3}]}";
  engine::RuntimeOptions options;
  options.content_root = content.path();
  options.data_dir = data_->path();
  engine::Runtime rt(options);
  ASSERT_FALSE(rt.load_now("Blank"));
  std::string reported;
  // Set before the frame that carries out the load, since that is when the error is handed over.
  rt.on_content_error = [&](const engine::ContentError& e) { reported = e.text(); };
  // Asked for in lower case although the file is Bad.json, so scene names match whatever their
  // case. The request is accepted because the scene exists; its content is judged only in the next
  // frame.
  ASSERT_TRUE(rt.request_load("bad"));
  rt.frame(1.0f / 60);
  EXPECT_NE(reported.find("Bad.json: /objects/0/name: expected a text"), std::string::npos) << reported;
  EXPECT_EQ(rt.scene_name(), "Blank");
  // Marker belongs to Blank, so finding it shows that the old objects are still there and not just
  // the old scene name.
  EXPECT_NE(rt.world.find("Marker"), nullptr);
}

TEST_F(SceneFileTest, ObjectReferencesResolveWithinTheFile) {
  // The Loader's text field is no reference; use a class with an object field: MeshRenderer has
  // none, so check the registry's reference type directly through a scene of our own.
  engine::ObjectRef ref;
  engine::SceneObject* a = rt_->world.create("A");
  // Stands in for the lookup a build would do: it knows "A" and answers null for any other name,
  // which read has to report as a fault.
  engine::NameResolver resolve = [&](const std::string& n) { return n == "A" ? a : nullptr; };
  EXPECT_EQ(engine::field_json::read(engine::Json("A"), ref, resolve), "");
  EXPECT_EQ(ref.get(), a);
  EXPECT_NE(engine::field_json::read(engine::Json("B"), ref, resolve), "");
  rt_->world.destroy(a);
  // A destroyed object goes at the end of the frame, so the reference is looked at only after
  // that.
  rt_->world.end_of_frame();
  EXPECT_EQ(ref.get(), nullptr) << "a reference to a destroyed object reads as none";
}

TEST_F(SceneFileTest, EveryKindOfFieldIsReadFromTheFileAndWrittenByScript) {
  ASSERT_TRUE(load("Sandbox"));
  auto& f = behaviour<Fields>("Fields");
  EXPECT_FLOAT_EQ(f.Number, 2.5f);
  EXPECT_EQ(f.Whole, -3);
  EXPECT_TRUE(f.Truth);
  EXPECT_EQ(f.Words, "two words");
  EXPECT_EQ(f.Place, engine::Vec3(1, 2, 3));
  EXPECT_EQ(f.Tint, engine::Colour(0.5f, 0.5f, 0.5f, 1)) << "alpha defaults to 1";
  EXPECT_EQ(f.Target.get(), obj("Lid")) << "a reference into a template instance of the same file";
  EXPECT_EQ(f.Picture.path, "Sandbox/Crate");
  EXPECT_EQ(f.Numbers, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(f.Names, (std::vector<std::string>{"a", "b"}));
  ASSERT_EQ(f.Targets.size(), 2u);
  EXPECT_EQ(f.Targets[1].get(), obj("Tagged"));
  EXPECT_EQ(f.Pictures[1].path, "B/C");
  // The same field reached by name through the class's own description, which gives its current
  // value back as JSON.
  const engine::FieldInfo* place = f.class_info()->field("Place");
  ASSERT_TRUE(place);
  EXPECT_EQ(place->get(f).dump(), "[1.0,2.0,3.0]");
  // References are written out as the names of their objects, the same form in which a scene file
  // gives them.
  EXPECT_EQ(f.class_info()->field("Targets")->get(f).dump(), R"(["Root","Tagged"])");
}

// Ticker B is the control: it goes through the same three frames and has its first one, so A's
// lack of one can only come from its switch.
TEST_F(SceneFileTest, ABehaviourMayStartSwitchedOffUntilSomethingSwitchesItOn) {
  const fs::path file = write(
      "{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Ticker\", \"enabled\": false}]},"
      " {\"name\": \"B\", \"components\": [{\"class\": \"Ticker\", \"enabled\": true}]}]}");
  engine::BuildResult r = engine::build_scene_file(rt_->world, file);
  ASSERT_TRUE(r.ok());
  rt_->world.bring_to_life(r.made);
  frames(3);
  auto& off = behaviour<Ticker>("A");
  auto& on = behaviour<Ticker>("B");
  EXPECT_FALSE(off.enabled());
  EXPECT_FALSE(off.has_had_first_frame());
  EXPECT_TRUE(on.has_had_first_frame());
  // The first frame is put off, not lost: one frame after the switch A has had it.
  off.set_enabled(true);
  frames(1);
  EXPECT_TRUE(off.has_had_first_frame());
}

TEST_F(SceneFileTest, ACopyTakesTheFieldsAndTheFileBuiltChildrenAndPointsAtItsOwn) {
  ASSERT_TRUE(load("Blank"));
  const fs::path file = write(R"({"objects": [
    {"name": "Outside"},
    {"name": "Original", "position": [1, 2, 3], "rotation": [10, 33, 5], "components": [
      {"class": "Fields", "Number": 2.5, "Words": "kept", "Target": "Inner", "Targets": ["Inner", "Outside"]},
      {"class": "Counter", "enabled": false}],
     "children": [
      {"name": "Inner", "position": [0, 1, 0], "components": [{"class": "MeshRenderer", "mesh": "box"}, {"class": "Counter"}]},
      {"name": "Look", "components": [{"class": "ModelView", "model": "Models/Scenery/Bufferstop"}]}]}
  ]})");
  engine::BuildResult r = engine::build_scene_file(rt_->world, file);
  ASSERT_TRUE(r.ok()) << r.error->text();
  rt_->world.bring_to_life(r.made);
  // Lets the original's counters reach 1 and the model view build its nodes before the copy is
  // made; the counts further down rest on this.
  frames(1);
  engine::SceneObject* original = obj("Original");
  const std::size_t look_children = original->child("Look")->children().size();
  // With no nodes here, the comparison of the two counts at the end would prove nothing.
  ASSERT_GT(look_children, 0u) << "the model view builds its nodes below its object";

  engine::SceneObject* copy = engine::copy(*original);
  ASSERT_TRUE(copy);
  ASSERT_NE(copy, original);
  EXPECT_EQ(copy->name, "Original");
  EXPECT_EQ(copy->parent(), original->parent());
  EXPECT_NEAR(glm::distance(copy->position(), original->position()), 0, 1e-5);
  // A quaternion and its negative are the same rotation, so the size of the dot product is
  // compared with 1. Turning about all three axes would show up a loss through angles.
  EXPECT_NEAR(glm::abs(glm::dot(copy->rotation(), original->rotation())), 1, 1e-6) << "the rotation exactly";
  const auto& fields = *copy->get<Fields>();
  EXPECT_FLOAT_EQ(fields.Number, 2.5f);
  EXPECT_EQ(fields.Words, "kept");
  engine::SceneObject* inner = copy->child("Inner");
  ASSERT_TRUE(inner);
  EXPECT_NE(inner, original->child("Inner"));
  EXPECT_EQ(fields.Target.get(), inner) << "a reference into the original names the copy's own";
  ASSERT_EQ(fields.Targets.size(), 2u);
  // The list mixes both kinds of reference: Inner lies below the copied object and is exchanged
  // for the copy's Inner, while Outside does not and is kept.
  EXPECT_EQ(fields.Targets[0].get(), inner);
  EXPECT_EQ(fields.Targets[1].get(), obj("Outside")) << "a reference out of it stays";
  EXPECT_FALSE(copy->get<Counter>()->enabled()) << "a behaviour switched off stays off";
  // The copy's behaviours have their first frame here; before it FirstFrames would still hold the
  // copied 1.
  frames(1);
  // The original's counts (its fields' values now), and the copy's own creation and first frame.
  EXPECT_EQ(inner->get<Counter>()->Created, 2);
  EXPECT_EQ(inner->get<Counter>()->FirstFrames, 2);
  // The original has not been created a second time, so the copy counts on values of its own.
  EXPECT_EQ(original->child("Inner")->get<Counter>()->Created, 1);
  // The model view made its own nodes once: what the original's made at run time is not copied.
  EXPECT_EQ(copy->child("Look")->children().size(), look_children);
}
