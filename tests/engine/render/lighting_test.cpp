// The renderer's lighting, read off pictures drawn offscreen (EGL on Mesa's software renderer):
// the sun's shadows and the box they fall in, the hemisphere of ambient light, the sky's gradient,
// light that materials give off and faces seen from behind; and the shadow box's maths, which
// needs no GL.
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/render_module.hpp"
#include "engine/render/renderer.hpp"
#include "tests/support/pictures.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
using namespace engine;

constexpr int kW = 320, kH = 180;

// The mean colour (0..255 a channel) of the pixels within `r` of a point on the screen.
Vec3 mean_around(const Image& img, Vec3 at, int r = 3) {
  Vec3 sum(0);
  int n = 0;
  for (int y = static_cast<int>(at.y) - r; y <= static_cast<int>(at.y) + r; ++y)
    for (int x = static_cast<int>(at.x) - r; x <= static_cast<int>(at.x) + r; ++x) {
      if (x < 0 || y < 0 || x >= img.width || y >= img.height) continue;
      const std::uint8_t* p = img.pixel(x, y);
      sum += Vec3(p[0], p[1], p[2]);
      ++n;
    }
  return n ? sum / static_cast<float>(n) : Vec3(-1);
}

Vec3 bytes(Vec3 colour) { return glm::clamp(colour, Vec3(0), Vec3(1)) * 255.0f; }

::testing::AssertionResult near_colour(Vec3 got, Vec3 want, float tol) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(got[i] - want[i]) > tol)
      return ::testing::AssertionFailure() << "got " << got.r << " " << got.g << " " << got.b << ", want " << want.r
                                           << " " << want.g << " " << want.b;
  return ::testing::AssertionSuccess();
}

class LightingTest : public testing_support::SceneTest {
 protected:
  LightingTest() { content_root_ = std::filesystem::path(STOPLINE_FIXTURES_DIR) / "content"; }
  void SetUp() override {
    SceneTest::SetUp();
    rt_->set_screen_size(kW, kH);
    render_ = rt_->module<RenderModule>();
    ASSERT_NE(render_, nullptr);
  }
  Image shot() { return testing_support::shot(*render_); }
  Renderer& renderer() { return testing_support::renderer_of(*render_); }
  Vec3 screen(Vec3 world) { return Camera::main()->world_to_screen(world, kW, kH); }
  // An empty world with a camera at `at` looking at `target`, over a black sky.
  SceneObject* camera(Vec3 at, Vec3 target, Vec3 up = Vec3(0, 1, 0)) {
    SceneObject* c = rt_->world.create("Cam");
    c->tag = "MainCamera";
    c->set_position(at);
    c->look_at(target, up);
    c->add<Camera>()->sky = Colour(0, 0, 0, 1);
    return c;
  }
  // A sun shining along `direction` in white.
  Light* sun(Vec3 direction, float intensity, Colour ambient, Colour ground = Colour(0, 0, 0, -1)) {
    SceneObject* o = rt_->world.create("Sun");
    o->look_at(direction, std::abs(direction.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    auto* l = o->add<Light>();
    l->colour = Colour(1, 1, 1, 1);
    l->intensity = intensity;
    l->ambient = ambient;
    l->ground_ambient = ground;
    return l;
  }
  MeshRenderer* thing(const char* name, const char* mesh, Vec3 at, Vec3 scale, Colour colour) {
    SceneObject* o = rt_->world.create(name);
    o->set_position(at);
    o->set_local_scale(scale);
    auto* r = o->add<MeshRenderer>();
    r->mesh = mesh;
    r->material(0).colour = colour;
    return r;
  }
  RenderModule* render_ = nullptr;
};

// The fixture's block (4 m, on a plane) with the sun at 45 degrees shining towards +x: its shadow
// covers the ground from x = 2 to 6, and the ground towards the sun is lit. Ground and light are
// plain, so lit and shadowed colours can be worked out: red 0.8 x (ambient 0.3 + the sun's 0.707,
// of which a shadow takes away the strength's share).
TEST_F(LightingTest, TheBlockShadowsTheGroundOnTheSideAwayFromTheSun) {
  const float lit = 0.8f * (0.3f + 0.7071f) * 255;
  auto shadowed = [](float strength) { return 0.8f * (0.3f + 0.7071f * (1 - strength)) * 255; };
  struct Case {
    const char* what;
    void (*change)(World&);
    float want_in_shadow;
  };
  const Case cases[] = {
      {"as authored", [](World&) {}, shadowed(0.65f)},
      {"full strength", [](World& w) { w.find("Sun")->get<Light>()->shadow_strength = 1; }, shadowed(1)},
      {"no strength", [](World& w) { w.find("Sun")->get<Light>()->shadow_strength = 0; }, lit},
      {"shadows off", [](World& w) { w.find("Sun")->get<Light>()->shadows = false; }, lit},
      {"the block casts none", [](World& w) { w.find("Block")->get<MeshRenderer>()->casts_shadows = false; }, lit},
      // A box 8 m across, 3 m ahead of the camera, does not reach the block 20 m away.
      {"a box too small to reach it", [](World& w) { w.find("Sun")->get<Light>()->shadow_distance = 8; }, lit},
      // The ground casting too must not shadow itself.
      {"the ground casts as well", [](World& w) { w.find("Ground")->get<MeshRenderer>()->casts_shadows = true; },
       shadowed(0.65f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(load("Sunlit"));
    c.change(rt_->world);
    frames(1);
    const Image img = shot();
    const Vec3 in_shadow = mean_around(img, screen({4, 0, 0}));
    EXPECT_NEAR(in_shadow.r, c.want_in_shadow, 5) << "in the shadow";
    // The sun's side of the block and its top, which casts as well, stay fully lit.
    EXPECT_NEAR(mean_around(img, screen({-4.5f, 0, 0})).r, lit, 4) << "on the sun's side";
    EXPECT_NEAR(mean_around(img, screen({0, 0, -5})).r, lit, 4) << "before the block";
    EXPECT_NEAR(mean_around(img, screen({0, 4, 0})).r, 0.9f * (0.3f + 0.7071f) * 255, 4) << "the block's top";
  }
}

// A flat board 2 m up casts from the face it turns to the sun; turned over, only a two-sided one
// does (a one-sided face is not there from behind, to the camera or to the sun).
TEST_F(LightingTest, ABoardCastsFromItsFaceAndATwoSidedOneFromEitherSide) {
  const float lit = 0.8f * (0.3f + 0.7071f) * 255, shadowed = 0.8f * (0.3f + 0.7071f * 0.35f) * 255;
  struct Case {
    const char* what;
    bool upside_down, two_sided;
    float want;
  };
  for (const Case& c : {Case{"face up", false, false, shadowed}, Case{"face down", true, false, lit},
                        Case{"face down, two-sided", true, true, shadowed}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(load("Sunlit"));
    obj("Block")->get<MeshRenderer>()->visible = false;
    MeshRenderer* board = thing("Board", "plane", {0, 2, 0}, Vec3(0.3f), Colour(1, 1, 1, 1));
    if (c.upside_down) board->object()->set_rotation(Quat(glm::radians(Vec3(0, 0, 180))));
    board->material(0).two_sided = c.two_sided;
    frames(1);
    // The sun shines down at 45 degrees towards +x: the board's shadow lies 2 m to its right.
    EXPECT_NEAR(mean_around(shot(), screen({2, 0, 0})).r, c.want, 5);
  }
}

// Shadows fall only near the camera: the same block far ahead of a camera that has moved on casts
// none, and casts again when the camera comes back.
TEST_F(LightingTest, TheShadowBoxFollowsTheCamera) {
  ASSERT_TRUE(load("Sunlit"));
  SceneObject* cam = obj("Main Camera");
  const Vec3 home = cam->position();
  auto darkness = [&] {
    const Image img = shot();
    return mean_around(img, screen({-4.5f, 0, 0})).r - mean_around(img, screen({4, 0, 0})).r;
  };
  frames(1);
  EXPECT_GT(darkness(), 60);
  // 150 m further back along the view, zoomed in to see the same: the box, 120 m across from
  // 48 m ahead of the camera, ends short of the block.
  Camera* lens = cam->get<Camera>();
  const float fov = lens->field_of_view;
  const float distance = glm::length(home);
  cam->set_position(home - cam->forward() * 150.0f);
  lens->field_of_view = glm::degrees(2 * std::atan(std::tan(glm::radians(fov / 2)) * distance / (distance + 150)));
  frames(1);
  EXPECT_LT(darkness(), 3);
  cam->set_position(home);
  lens->field_of_view = fov;
  frames(1);
  EXPECT_GT(darkness(), 60);
}

// A slab high over the camera, out of its sight, shades all the ground it sees inside the shadow
// box, fading out towards the box's edges and gone beyond them. The box is small here (30 m), so
// its edges are on the screen; where they lie comes from the box's own maths.
TEST_F(LightingTest, ACasterOutOfSightShadesTheGroundInsideTheBoxAndFadesAtItsEdges) {
  ASSERT_TRUE(load("Sunlit"));
  Light* l = obj("Sun")->get<Light>();
  l->shadow_distance = 30;
  obj("Block")->get<MeshRenderer>()->visible = false;
  // The sun shines down at 45 degrees towards +x: the slab shades the ground 30 m to its right.
  thing("Slab", "box", {-30, 30, 15}, {60, 1, 60}, Colour(1, 1, 1, 1));
  const SceneObject* cam = obj("Main Camera");
  const ShadowBox box =
      shadow_box(obj("Sun")->forward(), cam->position(), cam->forward(), l->shadow_distance, Renderer::kShadowMapSize);
  frames(1);
  const Image img = shot();
  const float lit = 0.8f * (0.3f + 0.7071f) * 255, shadowed = 0.8f * (0.3f + 0.7071f * 0.35f) * 255;
  int inside = 0, fading = 0, outside = 0;
  for (float z = -10; z <= 40; z += 1.5f)
    for (float x = -30; x <= 30; x += 1.5f) {
      const Vec3 s = screen({x, 0, z});
      if (s.z <= 0 || s.x < 3 || s.y < 3 || s.x > kW - 4 || s.y > kH - 4) continue;
      const glm::vec4 clip = box.view_projection * glm::vec4(x, 0, z, 1);
      const float edge = std::max(std::abs(clip.x), std::abs(clip.y));
      const float red = mean_around(img, s, 1).r;
      if (edge < 0.8f) {
        ++inside;
        EXPECT_NEAR(red, shadowed, 5) << x << " " << z;
      } else if (edge > 0.91f && edge < 0.96f) {
        ++fading;
        EXPECT_GT(red, shadowed + 10) << x << " " << z;
        EXPECT_LT(red, lit - 10) << x << " " << z;
      } else if (edge > 1.05f) {
        ++outside;
        EXPECT_NEAR(red, lit, 4) << x << " " << z;
      }
    }
  EXPECT_GT(inside, 10);
  EXPECT_GT(fading, 3);
  EXPECT_GT(outside, 10);
}

// The shadow box's texel grid stays where it is in the world while the camera moves by bits of a
// texel, so the edges of still shadows do not crawl; and the box goes with the camera.
TEST(ShadowBoxTest, StillThingsKeepTheirTexelsWhileTheCameraMoves) {
  const Vec3 light = glm::normalize(Vec3(0.3f, -0.8f, 0.5f));
  const Vec3 forward = glm::normalize(Vec3(0.1f, -0.4f, 1));
  constexpr int kSize = 2048;
  constexpr float kAcross = 120;
  const Vec3 post(13.37f, 0.2f, 41.9f);
  auto texel_of = [&](const ShadowBox& box, Vec3 p) {
    const glm::vec4 clip = box.view_projection * glm::vec4(p, 1);
    return (Vec2(clip) * 0.5f + 0.5f) * static_cast<float>(kSize);
  };
  const ShadowBox first = shadow_box(light, Vec3(0, 10, 0), forward, kAcross, kSize);
  EXPECT_NEAR(first.texel, kAcross / kSize, 1e-6f);
  const Vec2 start = texel_of(first, post);
  for (int k = 1; k <= 40; ++k) {
    SCOPED_TRACE(k);
    const Vec3 cam = Vec3(0, 10, 0) + static_cast<float>(k) * Vec3(0.0137f, 0.003f, 0.021f);
    const ShadowBox box = shadow_box(light, cam, forward, kAcross, kSize);
    const Vec2 moved = texel_of(box, post) - start;
    EXPECT_NEAR(moved.x, std::round(moved.x), 0.01f);
    EXPECT_NEAR(moved.y, std::round(moved.y), 0.01f);
    // The point the box is centred on, ahead of the camera, is at its middle within a texel.
    const Vec2 centre = texel_of(box, cam + forward * (kAcross * 0.4f));
    EXPECT_NEAR(centre.x, kSize / 2.0f, 1.0f);
    EXPECT_NEAR(centre.y, kSize / 2.0f, 1.0f);
  }
  // Far away the box has gone with the camera: the post is out of it there.
  const ShadowBox away = shadow_box(light, Vec3(500, 10, 500), forward, kAcross, kSize);
  const Vec2 t = texel_of(away, post);
  EXPECT_TRUE(t.x < 0 || t.x > kSize || t.y < 0 || t.y > kSize) << t.x << " " << t.y;
  // Casters well above the box, nearer the sun, are still in its depth.
  const glm::vec4 high = first.view_projection * glm::vec4(Vec3(0, 10, 0) + forward * 48.0f - light * 100.0f, 1);
  EXPECT_GT(high.z, -1);
  EXPECT_LT(high.z, 1);
}

// Faces turned up take the sky's ambient colour, faces turned down the ground's, faces on their
// side half of each; left unnamed, the ground's is the sky's dimmed to 0.7.
TEST_F(LightingTest, AmbientLightComesFromTheSkyAboveAndTheGroundBelow) {
  struct Case {
    const char* what;
    Vec3 eye;
    Colour ambient, ground;
    Vec3 want;
  };
  const Colour red(1, 0, 0, 1), blue(0, 0, 1, 1), grey(0.5f, 0.5f, 0.5f, 1), unnamed(0, 0, 0, -1);
  const Case cases[] = {
      {"top", {0, 6, 0.01f}, red, blue, {1, 0, 0}},
      {"bottom", {0, -6, 0.01f}, red, blue, {0, 0, 1}},
      {"side", {6, 0, 0}, red, blue, {0.5f, 0, 0.5f}},
      {"top, ground unnamed", {0, 6, 0.01f}, grey, unnamed, {0.5f, 0.5f, 0.5f}},
      {"bottom, ground unnamed", {0, -6, 0.01f}, grey, unnamed, {0.35f, 0.35f, 0.35f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(load("Empty"));
    camera(c.eye, Vec3(0), std::abs(c.eye.y) > 1 ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    sun({0, -1, 0}, 0, c.ambient, c.ground);
    thing("Box", "box", Vec3(0), Vec3(2), Colour(1, 1, 1, 1));
    frames(1);
    EXPECT_TRUE(near_colour(mean_around(shot(), Vec3(kW / 2, kH / 2, 0)), bytes(c.want), 3));
  }
}

// The sky is the zenith's colour straight up and the horizon's at the horizon and below it,
// wherever the camera turns: the horizon line lies where far points of the level world do.
TEST_F(LightingTest, TheSkyFadesFromTheHorizonToTheZenithWhereverTheCameraLooks) {
  const Vec3 zenith = bytes({0.2f, 0.4f, 0.9f}), horizon = bytes({0.9f, 0.85f, 0.8f});
  ASSERT_TRUE(load("Empty"));
  SceneObject* cam = camera(Vec3(0, 2, 0), Vec3(0, 2, 1));
  Camera* c = cam->get<Camera>();
  c->sky = Colour(zenith / 255.0f, 1);
  c->horizon = Colour(horizon / 255.0f, 1);
  frames(1);
  struct Case {
    const char* what;
    Vec3 euler;  // pitch (down), yaw, roll in degrees
  };
  for (const Case& t : {Case{"level", {0, 0, 0}}, Case{"looking up", {-20, 0, 0}}, Case{"looking down", {15, 0, 0}},
                        Case{"rolled", {0, 0, 25}}, Case{"turned and rolled", {-10, 70, -20}}}) {
    SCOPED_TRACE(t.what);
    cam->set_rotation(Quat(glm::radians(t.euler)));
    const Image img = shot();
    int checked = 0;
    for (float a = -45; a <= 45; a += 5) {
      const float yaw = glm::radians(a + t.euler.y);
      const Vec3 s = screen(cam->position() + Vec3(std::sin(yaw), 0, std::cos(yaw)) * 5000.0f);
      if (s.z <= 0 || s.x < 4 || s.x > kW - 4 || s.y < 8 || s.y > kH - 44) continue;
      ++checked;
      EXPECT_TRUE(near_colour(mean_around(img, s - Vec3(0, 5, 0), 1), horizon, 2)) << "just below at " << s.x;
      // 40 rows up is 13 degrees or more above the horizon: well on the way to the zenith.
      const Vec3 above = mean_around(img, s + Vec3(0, 40, 0), 1);
      EXPECT_LT(above.r, horizon.r - 50) << "above at " << s.x;
      EXPECT_GT(above.b, horizon.b + 5) << "above at " << s.x;
    }
    EXPECT_GT(checked, 3) << "too little of the horizon on the screen";
  }
  cam->look_at(cam->position() + Vec3(0, 1, 0), Vec3(0, 0, 1));
  EXPECT_TRUE(near_colour(mean_around(shot(), Vec3(kW / 2, kH / 2, 0)), zenith, 2)) << "straight up";
  cam->look_at(cam->position() - Vec3(0, 1, 0), Vec3(0, 0, 1));
  EXPECT_TRUE(near_colour(mean_around(shot(), Vec3(kW / 2, kH / 2, 0)), horizon, 2)) << "straight down";
  // Without a horizon of its own the sky is one colour.
  c->horizon = Colour(0, 0, 0, -1);
  cam->set_rotation(Quat(1, 0, 0, 0));
  const Image flat = shot();
  for (int y : {2, kH / 2, kH - 3}) EXPECT_TRUE(near_colour(mean_around(flat, Vec3(kW / 2, y, 0), 1), zenith, 1)) << y;
}

// A soft glow around the sun in the sky, none without a sun.
TEST_F(LightingTest, TheSkyGlowsAroundTheSun) {
  ASSERT_TRUE(load("Empty"));
  SceneObject* cam = camera(Vec3(0), Vec3(0, 0.5f, 1));
  Light* l = sun(-glm::normalize(Vec3(0, 0.5f, 1)), 1, Colour(0.3f, 0.3f, 0.3f, 1));
  cam->get<Camera>()->sky = Colour(0.2f, 0.3f, 0.6f, 1);
  frames(1);
  Image img = shot();
  const Vec3 at_sun = mean_around(img, Vec3(kW / 2, kH / 2, 0), 1), off_sun = mean_around(img, Vec3(5, kH / 2, 0), 1);
  EXPECT_GT(at_sun.r, 0.2f * 255 + 60) << "the glow at the sun";
  EXPECT_NEAR(off_sun.r, 0.2f * 255, 6) << "50 degrees off the sun";
  l->intensity = 0;
  img = shot();
  EXPECT_NEAR(mean_around(img, Vec3(kW / 2, kH / 2, 0), 1).r, 0.2f * 255, 1) << "no sun, no glow";
}

// A material's own light shows in the dark; the fog dims it, less than it dims lit colours.
TEST_F(LightingTest, EmittedLightShowsWithoutTheSunAndThinsInTheFog) {
  ASSERT_TRUE(load("Empty"));
  camera(Vec3(0), Vec3(0, 0, 1));
  sun({0, -1, 0}, 0, Colour(0, 0, 0, 1), Colour(0, 0, 0, 1));
  MeshRenderer* lamp = thing("Lamp", "box", {-1.5f, 0, 10}, Vec3(1), Colour(1, 1, 1, 1));
  lamp->material(0).emissive = Colour(0, 0.8f, 0.4f, 1);
  thing("Post", "box", {1.5f, 0, 10}, Vec3(1), Colour(1, 1, 1, 1));
  frames(1);
  Image img = shot();
  EXPECT_TRUE(near_colour(mean_around(img, screen({-1.5f, 0, 9.5f})), bytes({0, 0.8f, 0.4f}), 2)) << "the lamp";
  EXPECT_TRUE(near_colour(mean_around(img, screen({1.5f, 0, 9.5f})), Vec3(0), 1)) << "the unlit post";
  // Fog from 0 to 20 m: the lamp's face, 9.5 m off, is nearly half way in.
  auto* fog = rt_->world.create("Haze")->add<Fog>();
  fog->colour = Colour(0, 0, 0, 1);
  fog->start = 0;
  fog->end = 20;
  img = shot();
  const float f = 9.5f / 20;
  const Vec3 dimmed = mean_around(img, screen({-1.5f, 0, 9.5f}), 1);
  EXPECT_NEAR(dimmed.g, 0.8f * (1 - f * f) * 255, 4) << "dimmed by the fog";
  EXPECT_GT(dimmed.g, 0.8f * (1 - f) * 255 + 20) << "less than a lit colour would be";
}

// The haze follows the distance of each point seen, also across one large face: the near part of
// a ground plane whose corners lie far out in the fog keeps its own colour, its far part fades.
TEST_F(LightingTest, TheFogOfALargeFaceFollowsTheDistanceOfEachPoint) {
  ASSERT_TRUE(load("Empty"));
  camera(Vec3(0, 3, 0), Vec3(0, 0, 12));
  sun({0, -1, 0}, 0, Colour(1, 1, 1, 1), Colour(1, 1, 1, 1));
  // One plane of 2 km, its corners 1.4 km off, far past the fog's end.
  thing("Ground", "plane", Vec3(0), Vec3(200, 1, 200), Colour(0, 0.8f, 0, 1));
  auto* fog = rt_->world.create("Haze")->add<Fog>();
  fog->colour = Colour(0, 0, 0.9f, 1);
  fog->start = 50;
  fog->end = 300;
  frames(1);
  Image img = shot();
  EXPECT_TRUE(near_colour(mean_around(img, screen({0, 0, 8})), bytes({0, 0.8f, 0}), 3)) << "8 m off: no haze";
  const float f = (200.0f - 50) / 250;
  EXPECT_TRUE(near_colour(mean_around(img, screen({0, 0, 200}), 1), bytes({0, 0.8f * (1 - f), 0.9f * f}), 20))
      << "200 m off: that far into the haze";
}

// A plane seen from below: one-sided it is not drawn; two-sided it is, lit on the side that faces
// the camera (here by a sun shining upwards, which a normal left facing up would not see).
TEST_F(LightingTest, TwoSidedFacesAreSeenFromBehindAndLitOnTheSideSeen) {
  for (bool two_sided : {false, true}) {
    SCOPED_TRACE(two_sided ? "two-sided" : "one-sided");
    ASSERT_TRUE(load("Empty"));
    camera(Vec3(0, -5, 0), Vec3(0), Vec3(0, 0, 1));
    sun({0, 1, 0}, 1, Colour(0, 0, 0, 1), Colour(0, 0, 0, 1));
    MeshRenderer* board = thing("Board", "plane", Vec3(0), Vec3(0.2f), Colour(0.2f, 0.9f, 0.3f, 1));
    board->material(0).two_sided = two_sided;
    frames(1);
    const Vec3 seen = mean_around(shot(), Vec3(kW / 2, kH / 2, 0));
    EXPECT_TRUE(near_colour(seen, two_sided ? bytes({0.2f, 0.9f, 0.3f}) : Vec3(0), 3));
  }
}

// What the scene file names reaches the components; a light's impossible shadow values are told,
// naming the light, and mended.
TEST_F(LightingTest, SceneFilesNameTheNewLooks) {
  ASSERT_TRUE(load("Looks"));
  const Camera* cam = obj("Main Camera")->get<Camera>();
  EXPECT_EQ(cam->horizon_colour(), Colour(0.9f, 0.85f, 0.8f, 1));
  const Light* l = obj("Sun")->get<Light>();
  EXPECT_EQ(l->ground_colour(), Colour(0.3f, 0.25f, 0.2f, 1));
  EXPECT_FALSE(l->shadows);
  EXPECT_EQ(l->shadow_distance, 80);
  EXPECT_EQ(l->shadow_strength, 0.5f);
  const MeshRenderer* lamp = obj("Lamp")->get<MeshRenderer>();
  ASSERT_EQ(lamp->materials.size(), 2u);
  EXPECT_EQ(lamp->materials[0].emissive, Colour(1, 0.8f, 0.3f, 1));
  EXPECT_TRUE(lamp->materials[0].two_sided);
  EXPECT_FALSE(lamp->materials[1].two_sided);
  EXPECT_EQ(lamp->materials[1].emissive, Colour(0, 0.5f, 1, 1));
  EXPECT_FALSE(lamp->casts_shadows);
  const MeshRenderer* post = obj("Post")->get<MeshRenderer>();
  EXPECT_TRUE(post->casts_shadows);
  EXPECT_EQ(post->materials[0].emissive, Colour(0, 0, 0, 1));
  EXPECT_FALSE(post->materials[0].two_sided);

  testing::internal::CaptureStderr();
  ASSERT_TRUE(load("Badlights"));
  const std::string err = testing::internal::GetCapturedStderr();
  struct Case {
    const char* light;
    const char* told;  // empty: nothing to tell
    bool shadows;
    float strength;
  };
  for (const Case& c :
       {Case{"Low sun", "light on \"Low sun\": shadow_distance", false, 0.65f},
        Case{"Hard sun", "light on \"Hard sun\": shadow_strength", true, 1},
        Case{"Pale sun", "light on \"Pale sun\": shadow_strength", true, 0}, Case{"Good sun", "", true, 0.3f}}) {
    SCOPED_TRACE(c.light);
    const Light* bad = obj(c.light)->get<Light>();
    EXPECT_EQ(bad->shadows, c.shadows);
    EXPECT_EQ(bad->shadow_strength, c.strength);
    EXPECT_GT(bad->shadow_distance, 0);
    if (*c.told) {
      EXPECT_NE(err.find(c.told), std::string::npos) << err;
    }
  }
  EXPECT_EQ(err.find("Good sun"), std::string::npos) << err;
}

}  // namespace
