// What Resources::locate keeps of the paths it found never outlives the files: a file removed is
// missing (and said so), one added is found, a file of generated/ is found whatever was asked
// before, and a link out of the folder is refused however often it is asked for.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
namespace fs = std::filesystem;
using testing_support::TempDir;

class ResourcesCacheTest : public testing::Test {
 protected:
  ResourcesCacheTest() : resources_(content_.path()) {
    fs::create_directories(content_.path() / "resources" / "Signs");
    fs::create_directories(content_.path() / "generated" / "Signs");
  }
  void write(const std::string& name) { std::ofstream(content_.path() / name) << "bytes"; }
  // Looks `path` up twice (the second from what the first kept); what it found, "" for none, and
  // what was said on stderr.
  std::string locate(const std::string& path, const std::vector<std::string>& extensions, std::string& said) {
    testing::internal::CaptureStderr();
    auto first = resources_.locate(path, extensions);
    auto again = resources_.locate(path, extensions);
    said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(first, again) << path;
    return first ? first->lexically_relative(content_.path()).generic_string() : "";
  }
  TempDir content_, outside_;
  engine::Resources resources_;
};

TEST_F(ResourcesCacheTest, WhatWasFoundFollowsTheFilesAsTheyComeAndGo) {
  std::string said;
  EXPECT_EQ(locate("Signs/Stop", {".png"}, said), "");
  EXPECT_NE(said.find("missing resource \"Signs/Stop\""), std::string::npos) << said;

  // Added while the game runs: found, though it was missing before.
  write("generated/Signs/Stop.png");
  EXPECT_EQ(locate("Signs/Stop", {".png"}, said), "generated/Signs/Stop.png");
  EXPECT_EQ(said, "");
  // Asked with other extensions, it is another question.
  write("resources/Signs/Stop.json");
  EXPECT_EQ(locate("Signs/Stop", {".json", ".png"}, said), "resources/Signs/Stop.json");

  // Removed: missing again, and said so, as if it had never been found.
  fs::remove(content_.path() / "generated/Signs/Stop.png");
  engine::reset_warn_once();
  EXPECT_EQ(locate("Signs/Stop", {".png"}, said), "");
  EXPECT_NE(said.find("missing resource \"Signs/Stop\""), std::string::npos) << said;
  // And back, in the authored folder this time.
  write("resources/Signs/Stop.png");
  EXPECT_EQ(locate("Signs/Stop", {".png"}, said), "resources/Signs/Stop.png");
}

TEST_F(ResourcesCacheTest, ALinkOutOfTheFolderIsRefusedEveryTimeItIsAsked) {
  std::ofstream(outside_.path() / "Secret.png") << "bytes";
  fs::create_symlink(outside_.path() / "Secret.png", content_.path() / "resources" / "Signs" / "Secret.png");
  for (int ask = 0; ask < 3; ++ask) {
    std::string refusal;
    EXPECT_FALSE(resources_.locate("Signs/Secret", {".png"}, true, &refusal)) << ask;
    EXPECT_NE(refusal.find("a link leads it out of the content folder"), std::string::npos) << refusal;
  }
  // A link that stays inside is a file like any other.
  write("resources/Signs/Real.png");
  fs::create_symlink(content_.path() / "resources" / "Signs" / "Real.png",
                     content_.path() / "resources" / "Signs" / "Alias.png");
  std::string said;
  EXPECT_EQ(locate("Signs/Alias", {".png"}, said), "resources/Signs/Alias.png");
}

}  // namespace
