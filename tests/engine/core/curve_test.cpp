// Curves by value: straight pieces, held ends, a single key, smooth pieces with slopes, steps; and
// a curve as an authored field, read from a scene file, written back, and refused with the file
// and the field when it is malformed.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/curve.hpp"
#include "engine/core/scene_file.hpp"
#include "tests/support/scene_fixture.hpp"

using engine::Curve;
using engine::CurveKey;
namespace fs = std::filesystem;

namespace {

TEST(CurveTest, EvaluatesBetweenAndBeyondItsKeys) {
  // Falls by 5000 over 8000, a slope of -0.625, so at 2000 it reads 5000 - 0.625 * 2000 = 3750.
  const Curve falling{{0, 5000}, {8000, 0}};
  // The two pieces differ in length: 0.5 is halfway along the first, and 2 is halfway along the
  // second (from 1 to 3), so both read 5.
  const Curve bent{{0, 0}, {1, 10}, {3, 0}};
  const Curve single{{2, 7}};
  // Level ends (slope 0) make the smooth step 3t^2 - 2t^3.
  const Curve smooth{{0, 0, 0.0f}, {1, 1, 0.0f}};
  // Slope 4 at the start, none at the end: the end side is the straight line's slope (2).
  const Curve tilted{{0, 0, 4.0f}, {0.5f, 1}};
  struct Case {
    const char* what;
    const Curve* curve;
    float at, expected;
  } cases[] = {
      {"straight, at a key", &falling, 0, 5000},
      {"straight, between", &falling, 2000, 3750},
      {"straight, other key", &falling, 8000, 0},
      {"held before the first key", &falling, -100, 5000},
      {"held after the last key", &falling, 6500 * 2, 0},
      {"bent, first piece", &bent, 0.5f, 5},
      {"bent, second piece", &bent, 2, 5},
      {"bent, the middle key", &bent, 1, 10},
      {"one key, before", &single, -5, 7},
      {"one key, after", &single, 50, 7},
      {"smooth, middle", &smooth, 0.5f, 0.5f},
      {"smooth, quarter", &smooth, 0.25f, 0.15625f},
      {"smooth, three quarters", &smooth, 0.75f, 0.84375f},
      // h = 0.5, t = 0.5: m0 = 2, m1 = 1 -> 0.125 * 2 + 0.5 * 1 - 0.125 * 1 = 0.625
      {"slope on one side", &tilted, 0.25f, 0.625f},
  };
  // Floats near 3750 lie about 0.00024 apart, so for that case the tolerance accepts only the
  // exact value; it leaves room just for the small results.
  for (const Case& c : cases) EXPECT_NEAR(c.curve->at(c.at), c.expected, 1e-4f) << c.what;
  EXPECT_EQ(Curve().at(3), 0) << "a curve with no keys";
  // NaN fails every ordering comparison, so neither "before the first key" nor "after the last"
  // catches it by itself; the result is still pinned to the first key's value.
  EXPECT_EQ(falling.at(std::nanf("")), 5000) << "not a number reads as the start";
}

TEST(CurveTest, SmoothPiecesLeaveAndReachTheirKeysAtTheGivenSlopes) {
  // A third number alone serves both sides of its key, so the first key leaves at 3. A fourth sets
  // the leaving slope apart: the middle key arrives at -1 and leaves at 5.
  const Curve c{{0, 1, 3.0f}, {2, 0, -1.0f, 5.0f}, {4, 2}};
  // Slopes are measured as a difference over this short step. The curve bends most after the
  // middle key (second derivative -8), which puts the measured slope off by about 0.004, well
  // inside 0.02.
  const float e = 1e-3f;
  EXPECT_NEAR((c.at(e) - c.at(0)) / e, 3, 0.02f);
  EXPECT_NEAR((c.at(2) - c.at(2 - e)) / e, -1, 0.02f);
  EXPECT_NEAR((c.at(2 + e) - c.at(2)) / e, 5, 0.02f) << "a key may leave at another slope than it arrived";
  EXPECT_NEAR(c.at(2), 0, 1e-6f) << "the curve passes through its keys";
}

TEST(CurveTest, KeysAreSortedAndTwoAtOnePositionMakeAStep) {
  // The keys are out of order on purpose. Sorting must leave the two at position 2 in the order
  // given, or the step would run from 20 down to 0. Neither is dropped as a duplicate.
  const Curve c(std::vector<CurveKey>{{4, 40}, {0, 0}, {2, 0}, {2, 20}});
  ASSERT_EQ(c.keys().size(), 4u);
  EXPECT_EQ(c.keys().front().position, 0);
  EXPECT_NEAR(c.at(1.999f), 0, 1e-3f);
  EXPECT_NEAR(c.at(2), 20, 1e-4f) << "at the step the later key holds";
  // Halfway from the step's upper key (2, 20) to (4, 40).
  EXPECT_NEAR(c.at(3), 30, 1e-4f);
}

// Holds a curve that a scene file sets.
class Shaped : public engine::Behaviour {
 public:
  Curve shape{{0, 1}};
  // This name is both the key in the scene's JSON and the one class_info() finds the field by.
  static void describe(engine::ClassBuilder<Shaped>& c) { c.field("shape", &Shaped::shape); }
};

class CurveFieldTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    engine::classes().add<Shaped>("Shaped");
    ASSERT_TRUE(load("Blank"));
  }
  // The shape goes into the JSON as raw text, so a test can pass malformed curves too. Each call
  // overwrites the same file, and the temporary stream closes it before the path is returned.
  fs::path scene(const std::string& shape) {
    const fs::path p = data_->path() / "Curves.json";
    std::ofstream(p) << "{\"objects\": [{\"name\": \"Engine\", \"components\": [{\"class\": \"Shaped\", \"shape\": "
                     << shape << "}]}]}";
    return p;
  }
};

TEST_F(CurveFieldTest, AFileSetsACurveAndTheFieldWritesItBack) {
  engine::BuildResult r =
      engine::build_scene_file(rt_->world, scene("[[0, 5000], [8000, 0, -0.625], [9000, 0, null, 1]]"));
  ASSERT_TRUE(r.ok()) << r.error->text();
  rt_->world.bring_to_life(r.made);
  const Shaped& s = *r.roots.at(0)->get<Shaped>();
  // The slope given at 8000 equals the straight line's, (0 - 5000) / 8000, so the smooth piece
  // lies on that line and 3750 holds here too.
  EXPECT_NEAR(s.shape.at(2000), 3750, 1e-2f);
  ASSERT_EQ(s.shape.keys().size(), 3u);
  EXPECT_EQ(s.shape.keys()[1].slope_in, -0.625f);
  // The null holds the arriving slope's place, so that a key can set only the leaving one.
  EXPECT_EQ(s.shape.keys()[2].slope_in, std::nullopt);
  EXPECT_EQ(s.shape.keys()[2].slope_out, 1.0f);
  const engine::FieldInfo* f = s.class_info()->field("shape");
  ASSERT_TRUE(f);
  EXPECT_EQ(f->type, "curve");
  // Slopes that are not set are left out at the end of a key, but written as null when a leaving
  // slope follows.
  EXPECT_EQ(f->get(s).dump(), "[[0.0,5000.0],[8000.0,0.0,-0.625],[9000.0,0.0,null,1.0]]");
  // What the field writes reads back as the same curve.
  Shaped copy;
  ASSERT_EQ(f->set(copy, f->get(s), nullptr), "");
  EXPECT_EQ(copy.shape, s.shape);
}

TEST_F(CurveFieldTest, AMalformedCurveIsRefusedWithTheFileAndTheField) {
  struct Case {
    const char* shape;
    // Only a part of the message, looked for anywhere in the error text. Unlike a curve built in
    // code, one from a file must have strictly rising positions, and 1e39 is refused because a
    // float ends near 3.4e38.
    const char* says;
  } cases[] = {
      {"5", "expected a curve"},
      {"[]", "at least one key"},
      {"[[0, 1], 3]", "key 1: expected a curve"},
      {"[[0]]", "key 0: expected a curve"},
      {"[[0, 1, 2, 3, 4]]", "key 0: expected a curve"},
      {"[[0, \"high\"]]", "key 0: expected a curve"},
      {"[[0, 1], [1, 1e39]]", "key 1: a number is too large"},
      {"[[0, 1], [5, 2], [3, 0]]", "key 2: its position 3.0 does not come after the key before it (5.0)"},
      {"[[0, 1], [0, 2]]", "key 1: its position 0.0 does not come after"},
  };
  // Taken once before the loop: every refusal must leave the world at this size, so leftovers of
  // one case would show in it or in a later one.
  const std::size_t before = rt_->world.size();
  for (const Case& c : cases) {
    const fs::path file = scene(c.shape);
    engine::BuildResult r = engine::build_scene_file(rt_->world, file);
    // Must stop the test here, since the next line reads the error, which a successful build would
    // not have.
    ASSERT_FALSE(r.ok()) << c.shape;
    const std::string text = r.error->text();
    EXPECT_NE(text.find(file.string()), std::string::npos) << text;
    EXPECT_NE(text.find("/objects/0/components/0/shape"), std::string::npos) << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << c.shape << " -> " << text;
    EXPECT_EQ(rt_->world.size(), before) << "a refused file builds nothing";
  }
}

}  // namespace
