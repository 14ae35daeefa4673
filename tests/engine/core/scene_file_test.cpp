// Scene and template files: what they build, and that every kind of fault names the file and
// the place and builds nothing.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/scene_file.hpp"
#include "game/sandbox/sandbox.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;
using testing_support::TempDir;
namespace fs = std::filesystem;

class SceneFileTest : public SceneTest {
 protected:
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
  ASSERT_TRUE(root && child);
  EXPECT_EQ(child->parent(), root);
  EXPECT_EQ(root->children(), std::vector<engine::SceneObject*>{child});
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
  EXPECT_FALSE(obj("Sleeper")->active());
  EXPECT_EQ(rt_->world.find("Sleeper"), nullptr) << "find by name sees active objects only";
  EXPECT_EQ(rt_->world.find_any("Sleeper"), obj("Sleeper"));
}

TEST_F(SceneFileTest, InstantiateTemplateAtPositionUnderParent) {
  ASSERT_TRUE(load("Blank"));
  engine::SceneObject* parent = rt_->world.create("Parent");
  parent->set_position({10, 0, 0});
  engine::SceneObject* c = engine::instantiate("Sandbox/Crate", {1, 2, 3}, engine::Quat(glm::radians(engine::Vec3(0, 90, 0))), parent);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->name, "Crate") << "the instance keeps its template's root name";
  EXPECT_EQ(c->parent(), parent);
  EXPECT_NEAR(glm::distance(c->position(), engine::Vec3(1, 2, 3)), 0, 1e-5);
  EXPECT_NEAR(glm::distance(c->forward(), engine::Vec3(1, 0, 0)), 0, 1e-5);
  EXPECT_EQ(c->get<Counter>()->Created, 1);
}

TEST_F(SceneFileTest, MissingOrRefusedTemplateCreatesNothing) {
  ASSERT_TRUE(load("Blank"));
  std::size_t before = rt_->world.size();
  for (const char* path : {"Sandbox/Nothing", "../scenes/Blank", "/etc/passwd", ""}) {
    SCOPED_TRACE(path);
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::instantiate(path, {}, engine::Quat(1, 0, 0, 0)), nullptr);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(std::string("template \"") + path + "\""), std::string::npos) << err;
  }
  EXPECT_EQ(rt_->world.size(), before);
}

TEST_F(SceneFileTest, FaultsNameFileAndPlaceAndBuildNothing) {
  struct Case {
    const char* text;
    const char* where;
    const char* says;
  };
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
      {"{\"objects\": [{\"name\": \"A\", \"children\": [{\"name\": \"B\", \"template\": \"Sandbox/None\"}]}]}",
       "/objects/0/children/0/template", "no such template"},
      {"{\"objects\": [{\"name\": \"A\", \"layer\": 4294967296}]}", "/objects/0/layer", "0 to 31"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Ticker\", \"Ticks\": 3000000000}]}]}",
       "/objects/0/components/0/Ticks", "out of range"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Ticker\", \"Delay\": 1e39}]}]}",
       "/objects/0/components/0/Delay", "too large"},
      {"{\"objects\": [{\"name\": \"A\", \"components\": [{\"class\": \"Fields\", \"Target\": \"Marker\"}]}]}",
       "/objects/0/components/0/Target", "no object named \"Marker\""},  // of the scene going
  };
  ASSERT_TRUE(load("Blank"));
  std::size_t before = rt_->world.size();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    fs::path file = write(c.text);
    engine::BuildResult r = engine::build_scene_file(rt_->world, file);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error->file, file.string());
    EXPECT_NE(r.error->where.find(c.where), std::string::npos) << r.error->text();
    EXPECT_NE(r.error->message.find(c.says), std::string::npos) << r.error->text();
    EXPECT_EQ(rt_->world.size(), before) << "a broken file builds nothing";
  }
}

TEST_F(SceneFileTest, BrokenSceneLoadKeepsTheRunningScene) {
  TempDir content;
  fs::create_directories(content.path() / "scenes");
  fs::copy_file(fs::path(STOPLINE_CONTENT_DIR) / "scenes" / "Blank.json", content.path() / "scenes" / "Blank.json");
  std::ofstream(content.path() / "scenes" / "Bad.json") << "{\"objects\": [{\"name\": 3}]}";
  engine::RuntimeOptions options;
  options.content_root = content.path();
  options.data_dir = data_->path();
  engine::Runtime rt(options);
  ASSERT_FALSE(rt.load_now("Blank"));
  std::string reported;
  rt.on_content_error = [&](const engine::ContentError& e) { reported = e.text(); };
  ASSERT_TRUE(rt.request_load("bad"));
  rt.frame(1.0f / 60);
  EXPECT_NE(reported.find("Bad.json: /objects/0/name: expected a text"), std::string::npos) << reported;
  EXPECT_EQ(rt.scene_name(), "Blank");
  EXPECT_NE(rt.world.find("Marker"), nullptr);
}

TEST_F(SceneFileTest, ObjectReferencesResolveWithinTheFile) {
  // The Loader's text field is no reference; use a class with an object field: MeshRenderer has
  // none, so check the registry's reference type directly through a scene of our own.
  engine::ObjectRef ref;
  engine::SceneObject* a = rt_->world.create("A");
  engine::NameResolver resolve = [&](const std::string& n) { return n == "A" ? a : nullptr; };
  EXPECT_EQ(engine::field_json::read(engine::Json("A"), ref, resolve), "");
  EXPECT_EQ(ref.get(), a);
  EXPECT_NE(engine::field_json::read(engine::Json("B"), ref, resolve), "");
  rt_->world.destroy(a);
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
  const engine::FieldInfo* place = f.class_info()->field("Place");
  ASSERT_TRUE(place);
  EXPECT_EQ(place->get(f).dump(), "[1.0,2.0,3.0]");
  EXPECT_EQ(f.class_info()->field("Targets")->get(f).dump(), R"(["Root","Tagged"])");
}
