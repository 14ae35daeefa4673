// A mesh renderer's materials: an index that content names grows the list up to the cap; one
// beyond it is reported once, naming the object, and changes nothing that is drawn.
#include <gtest/gtest.h>

#include "engine/render/mesh_renderer.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

class MeshRendererTest : public testing_support::SceneTest {};

TEST_F(MeshRendererTest, MaterialIndexesBeyondTheCapAreReportedOnceAndGrowNothing) {
  ASSERT_TRUE(load("Blank"));
  auto* r = rt_->world.create("Panel")->add<MeshRenderer>();
  struct Case {
    std::size_t index;
    std::size_t size_after;
    bool warns;
  };
  const Case cases[] = {
      {3, 4, false},
      {MeshRenderer::kMaxMaterials - 1, MeshRenderer::kMaxMaterials, false},
      {MeshRenderer::kMaxMaterials, MeshRenderer::kMaxMaterials, true},
      {1000000, MeshRenderer::kMaxMaterials, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    testing::internal::CaptureStderr();
    r->material(c.index).colour = Colour(1, 0, 0, 1);
    r->material(c.index).colour = Colour(0, 1, 0, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r->materials.size(), c.size_after);
    if (c.warns) {
      EXPECT_NE(err.find("mesh renderer of \"Panel\": material " + std::to_string(c.index)), std::string::npos) << err;
      EXPECT_EQ(err.find("material", err.find("material") + 1), std::string::npos) << "reported once: " << err;
      EXPECT_EQ(r->material(c.index).colour, Colour(1, 1, 1, 1)) << "the spare material keeps nothing";
    } else {
      EXPECT_EQ(err, "");
      EXPECT_EQ(r->materials[c.index].colour, Colour(0, 1, 0, 1));
    }
  }
}

}  // namespace
