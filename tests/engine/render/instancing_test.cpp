// Copies of one part drawn together: fewer draws than copies, each copy where its object stands
// with its own material's colour, out-of-view copies left out one by one, each copy showing the
// detail its own distance picks, and the picture the same as with nothing left out. Renders
// offscreen (EGL on Mesa's software renderer).
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_data.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderer.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

constexpr int kW = 320, kH = 180;

class InstancingTest : public testing_support::SceneTest {
 protected:
  InstancingTest() { content_root_ = std::filesystem::path(STOPLINE_FIXTURES_DIR) / "content"; }
  void SetUp() override {
    SceneTest::SetUp();
    rt_->set_screen_size(kW, kH);
    render_ = rt_->module<RenderModule>();
    ASSERT_NE(render_, nullptr);
    ASSERT_TRUE(load("Empty"));
    SceneObject* c = rt_->world.create("Cam");
    c->tag = "MainCamera";
    c->set_position({0, 0, -10});
    c->add<Camera>()->sky = Colour(0, 0, 0, 1);
    // Flat light from every side: a copy shows its material's colour exactly.
    auto* sun = rt_->world.create("Sun")->add<Light>();
    sun->intensity = 0;
    sun->ambient = sun->ground_ambient = Colour(1, 1, 1, 1);
  }
  Image shot() { return testing_support::shot(*render_); }
  Renderer& renderer() { return testing_support::renderer_of(*render_); }
  SceneObject* box(const std::string& name, Vec3 at, Colour c, const std::string& mesh = "box") {
    SceneObject* o = rt_->world.create(name);
    o->set_position(at);
    auto* r = o->add<MeshRenderer>();
    r->mesh = mesh;
    r->material(0).colour = c;
    return o;
  }
  Vec3 screen(Vec3 world) { return Camera::main()->world_to_screen(world, kW, kH); }
  RenderModule* render_ = nullptr;
};

const Colour kRed(1, 0, 0, 1), kBlue(0, 0, 1, 1);

bool shows(const Image& img, Vec3 at, Colour c) {
  const std::uint8_t* p = img.pixel(static_cast<int>(at.x), static_cast<int>(at.y));
  for (int i = 0; i < 3; ++i)
    if (std::abs(p[i] - c[i] * 255) > 2) return false;
  return true;
}

// Eight boxes in a row, 20 m off: red and blue every other one, or all red. Every copy is drawn
// where it stands, the gaps between them stay empty, and one draw serves each colour.
TEST_F(InstancingTest, CopiesAreDrawnTogetherEachWhereItStands) {
  struct Case {
    const char* what;
    bool alternate;
    int draws;
  };
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 8; ++i) boxes.push_back(box("Box" + std::to_string(i), {-7.0f + 2 * i, 0, 10}, kRed));
  for (const Case& c : {Case{"one colour", false, 1}, Case{"two colours", true, 2}}) {
    SCOPED_TRACE(c.what);
    for (int i = 0; i < 8; ++i) boxes[i]->get<MeshRenderer>()->material(0).colour = c.alternate && i % 2 ? kBlue : kRed;
    frames(1);
    const Image img = shot();
    const Renderer::Counts& n = renderer().last_counts();
    EXPECT_EQ(n.draws, c.draws);
    EXPECT_EQ(n.instances, 8u);
    EXPECT_EQ(n.triangles, 8u * 12);
    for (int i = 0; i < 8; ++i) {
      const Vec3 at = boxes[i]->position();
      EXPECT_TRUE(shows(img, screen(at), c.alternate && i % 2 ? kBlue : kRed)) << i;
      if (i < 7) {
        EXPECT_TRUE(shows(img, screen(at + Vec3(1, 0, 0)), Colour(0, 0, 0, 1))) << "the gap after " << i;
      }
    }
    // Each copy is visited once with its own matrix.
    std::multiset<float> xs;
    renderer().visit_last_parts([&](const MeshData&, const MeshData::Submesh&, const Mat4& m) { xs.insert(m[3].x); });
    EXPECT_EQ(xs, (std::multiset<float>{-7, -5, -3, -1, 1, 3, 5, 7}));
  }
}

// Copies out of view are left out each on its own; the picture is the one drawn with nothing left
// out, and so it is when the copies that are left change from frame to frame.
TEST_F(InstancingTest, CopiesOutOfViewAreLeftOutOneByOne) {
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 6; ++i) boxes.push_back(box("Seen" + std::to_string(i), {-5.0f + 2 * i, 1, 10}, kRed));
  for (int i = 0; i < 4; ++i) box("Behind" + std::to_string(i), {-3.0f + 2 * i, 0, -30}, kRed);
  for (int i = 0; i < 3; ++i) box("Aside" + std::to_string(i), {80.0f, 0, 2.0f * i}, kRed);
  frames(1);
  const Image culled = shot();
  EXPECT_EQ(renderer().last_counts().instances, 6u);
  EXPECT_EQ(renderer().last_counts().draws, 1);
  renderer().full_detail = true;
  const Image full = shot();
  EXPECT_EQ(renderer().last_counts().instances, 13u);
  EXPECT_EQ(culled.rgba, full.rgba);
  renderer().full_detail = false;
  // Half of the row moves out of view: the rest are drawn, still where they stand.
  for (int i = 0; i < 3; ++i) boxes[i]->set_position({-5.0f + 2 * i, 1, -40});
  frames(1);
  const Image fewer = shot();
  EXPECT_EQ(renderer().last_counts().instances, 3u);
  for (int i = 3; i < 6; ++i) EXPECT_TRUE(shows(fewer, screen(boxes[i]->position()), kRed)) << i;
  for (int i = 0; i < 3; ++i)
    EXPECT_TRUE(shows(fewer, screen({-5.0f + 2 * i, 1, 10}), Colour(0, 0, 0, 1))) << "where " << i << " stood";
}

// A mesh with a near look and a far stand-in, each its own material: every copy shows the look
// that its own distance picks, though all are drawn together.
TEST_F(InstancingTest, EachCopyShowsTheDetailItsDistancePicks) {
  auto cube = make_box();
  auto two_looks = std::make_shared<MeshData>();
  two_looks->vertices = cube->vertices;
  const auto n = static_cast<std::uint32_t>(cube->indices.size());
  two_looks->indices = cube->indices;
  two_looks->indices.insert(two_looks->indices.end(), cube->indices.begin(), cube->indices.end());
  MeshData::Submesh near_look, far_look;
  near_look.count = far_look.count = n;
  far_look.first = n;
  far_look.material = 1;
  near_look.shown_to = far_look.shown_from = 25;
  two_looks->submeshes = {near_look, far_look};
  register_mesh("Twolooks", two_looks);
  std::vector<SceneObject*> boxes;
  for (int i = 0; i < 6; ++i) {
    // 10, 20, 30, ... m from the camera, alternately left and right.
    SceneObject* o = box("Box" + std::to_string(i), {i % 2 ? 1.5f : -1.5f, 0, 10.0f * i}, kRed, "Twolooks");
    o->get<MeshRenderer>()->material(1).colour = kBlue;
    boxes.push_back(o);
  }
  frames(1);
  const Image img = shot();
  for (int i = 0; i < 6; ++i) {
    const float d = glm::distance(boxes[i]->position(), Vec3(0, 0, -10)) - 0.5f;
    EXPECT_TRUE(shows(img, screen(boxes[i]->position() - Vec3(0, 0, 0.5f)), d < 25 ? kRed : kBlue)) << i;
  }
  EXPECT_EQ(renderer().last_counts().draws, 2);
  EXPECT_EQ(renderer().last_counts().instances, 6u);
  unregister_mesh("Twolooks");
}

// See-through copies are not drawn together: each is blended over what is behind it from far to
// near, so the nearer of two glasses tints over the farther.
TEST_F(InstancingTest, SeeThroughCopiesAreBlendedOneByOneFromFarToNear) {
  SceneObject* near_glass = box("Near", {0, 0, 0}, Colour(1, 0, 0, 0.5f));
  SceneObject* far_glass = box("Far", {0, 0, 4}, Colour(0, 0, 1, 0.5f));
  near_glass->set_local_scale({4, 4, 0.1f});
  far_glass->set_local_scale({4, 4, 0.1f});
  frames(1);
  const Image img = shot();
  EXPECT_EQ(renderer().last_counts().draws, 2);
  // Far blue first over black (0.5 blue), then near red over it: red 0.5, blue 0.25.
  const std::uint8_t* p = img.pixel(kW / 2, kH / 2);
  EXPECT_NEAR(p[0], 128, 3);
  EXPECT_NEAR(p[2], 64, 3);
}

}  // namespace
