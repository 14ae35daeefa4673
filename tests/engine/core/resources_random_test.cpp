// Resource paths stay inside the content folder; random numbers repeat for a seed.
#include <gtest/gtest.h>

#include "engine/core/random.hpp"
#include "engine/core/resources.hpp"
#include "tests/support/scene_fixture.hpp"

using testing_support::SceneTest;

// Checks how content is looked up by name and how the random source behaves. The lookups run
// against the fixture's runtime, with its error output captured to count warnings; the random test
// needs no runtime and compares generators by their seeds.
class ResourcesTest : public SceneTest {};

TEST_F(ResourcesTest, PathsAreCheckedAndMissingOnesWarnOnce) {
  struct Case {
    const char* path;
    bool found;
    const char* warning;  // empty: silent
  };
  const Case cases[] = {
      {"Sandbox/Crate", true, ""},
      {"", false, ""},
      {"Sandbox/../../secret", false, "refused"},
      {"/etc/hostname", false, "refused"},
      {"./Sandbox/Crate", false, "refused"},
      {"Sandbox/Nothing", false, "missing resource \"Sandbox/Nothing\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    testing::internal::CaptureStderr();
    auto found = rt_->resources.locate(c.path, {".json"});
    // The second lookup must give the same answer without repeating the warning.
    auto again = rt_->resources.locate(c.path, {".json"});
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(found.has_value(), c.found);
    EXPECT_EQ(again.has_value(), c.found);
    if (*c.warning) {
      EXPECT_NE(err.find(c.warning), std::string::npos) << err;
      // The only line break is the last character, so exactly one line was written.
      EXPECT_EQ(err.find('\n'), err.size() - 1) << "one warning, not two: " << err;
    } else {
      EXPECT_EQ(err, "");
    }
  }
}

TEST_F(ResourcesTest, SceneNamesIgnoreLetterCase) {
  EXPECT_TRUE(rt_->resources.scene_file("sandbox"));
  EXPECT_TRUE(rt_->resources.scene_file("BLANK"));
  // Followed literally from the scenes folder this would lead back to Blank, so it is the form of
  // the name that is refused.
  EXPECT_FALSE(rt_->resources.scene_file("../scenes/Blank"));
  EXPECT_FALSE(rt_->resources.scene_file("Nowhere"));
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHold) {
  engine::Random a(42), b(42), c(43);
  std::vector<int> xa, xb, xc;
  for (int i = 0; i < 200; ++i) {
    xa.push_back(a.range(0, 10));
    xb.push_back(b.range(0, 10));
    xc.push_back(c.range(0, 10));
  }
  EXPECT_EQ(xa, xb);
  EXPECT_NE(xa, xc);
  int seen[10] = {};
  for (int v : xa) {
    // These must stop the test, since the value is used as an index into ten counters just below.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    ++seen[v];
  }
  // Twenty of each are expected on average, and the fixed seed makes the outcome the same on every
  // run.
  for (int n : seen) EXPECT_GT(n, 5) << "every value turns up in 200 draws";
  // The upper bound is excluded, so an equal or reversed pair holds no value and the first
  // argument comes back.
  EXPECT_EQ(a.range(5, 5), 5);
  EXPECT_EQ(a.range(7, 3), 7);
  // The widest range: its width, 2^32 - 1, does not fit an int. The lower bound is written as a
  // subtraction because 2147483648 is no int literal.
  int lo = a.range(-2147483647 - 1, 2147483647);
  (void)lo;
  for (int i = 0; i < 100; ++i) {
    float f = a.range(1.5f, 2.5f);
    EXPECT_GE(f, 1.5f);
    // For floats the upper bound itself is allowed, unlike for whole numbers.
    EXPECT_LE(f, 2.5f);
  }
}
