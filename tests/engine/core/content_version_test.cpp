// The content's version: the one the build writes is taken while the files are as the build left
// them, and every change to a file's bytes since (the build's step cannot see an edit made after
// it) still gives the version of the new bytes; the version is the bytes', not the files' times.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/content_version.hpp"
#include "tests/support/scene_fixture.hpp"

namespace {
namespace fs = std::filesystem;
using testing_support::TempDir;

class ContentVersionTest : public testing::Test {
 public:
  void SetUp() override {
    write("scenes/Level1.json", R"({"objects": []})");
    write("resources/Trains/Train1.json", R"({"object": {"name": "Train1"}})");
    write("generated/Sounds/Horn.wav", std::string(3000, 'h'));
  }
  fs::path root() const { return dir_.path(); }
  void write(const std::string& name, const std::string& bytes) {
    fs::create_directories((root() / name).parent_path());
    std::ofstream(root() / name, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Moves the file's time on by a whole second, so no file system's grain hides the change.
  void later(const std::string& name) {
    fs::last_write_time(root() / name, fs::last_write_time(root() / name) + std::chrono::seconds(1));
  }
  nlohmann::json version_file() const {
    std::ifstream in(root() / engine::kContentVersionFile);
    return nlohmann::json::parse(in);
  }
  std::string built() {
    std::string error;
    EXPECT_TRUE(engine::write_content_version(root(), error)) << error;
    return version_file()["version"].get<std::string>();
  }

 protected:
  TempDir dir_;
};

TEST_F(ContentVersionTest, TheBuildsVersionIsTheBytesAndIsTakenWhileTheFilesAreAsItLeftThem) {
  const std::string bytes = engine::hash_content(root());
  EXPECT_EQ(built(), bytes);
  // The file it writes (and a leftover of a write cut short) is no part of what it describes.
  write(std::string(engine::kContentVersionFile) + ".4242", "left over");
  EXPECT_EQ(engine::hash_content(root()), bytes);
  fs::remove(root() / (std::string(engine::kContentVersionFile) + ".4242"));
  // Taken as written, without hashing the bytes: a version file that says otherwise for these very
  // files is believed (the build is the only writer of it).
  nlohmann::json doc = version_file();
  doc["version"] = "00000000000000aa";
  std::ofstream(root() / engine::kContentVersionFile) << doc.dump();
  EXPECT_EQ(engine::content_version(root()), "00000000000000aa");
}

TEST_F(ContentVersionTest, AFileChangedAfterTheBuildGivesTheVersionOfItsBytes) {
  struct Case {
    const char* what;
    void (*change)(ContentVersionTest&);
    bool same_bytes;
  };
  const Case cases[] = {
      {"a scene rewritten", [](ContentVersionTest& t) { t.write("scenes/Level1.json", R"({"objects": [{}]})"); },
       false},
      {"the same size, other bytes, a later time",
       [](ContentVersionTest& t) {
         t.write("generated/Sounds/Horn.wav", std::string(3000, 'k'));
         t.later("generated/Sounds/Horn.wav");
       },
       false},
      {"a file added", [](ContentVersionTest& t) { t.write("resources/Extra.png", "png"); }, false},
      {"a file removed", [](ContentVersionTest& t) { fs::remove(t.root() / "resources/Trains/Train1.json"); }, false},
      {"a file renamed",
       [](ContentVersionTest& t) {
         fs::rename(t.root() / "resources/Trains/Train1.json", t.root() / "resources/Trains/Train9.json");
       },
       false},
      {"only a time changed (a copy, a checkout)", [](ContentVersionTest& t) { t.later("scenes/Level1.json"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const std::string before = built();
    // Asked once before the change, as a game running on while the content is edited would.
    EXPECT_EQ(engine::content_version(root()), before);
    c.change(*this);
    const std::string after = engine::content_version(root());
    EXPECT_EQ(after, engine::hash_content(root()));
    if (c.same_bytes)
      EXPECT_EQ(after, before);
    else
      EXPECT_NE(after, before);
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root(), ec)) fs::remove_all(entry.path());
  }
}

TEST_F(ContentVersionTest, ADamagedVersionFileIsSaidOnceAndTheBytesAreHashed) {
  const char* damaged[] = {"{\"stamp\": ", "[1, 2]", "{\"stamp\": \"0123\", \"version\": \"0123456789abcdef\"}",
                           "{\"version\": \"0123456789abcdef\"}"};
  const std::string bytes = engine::hash_content(root());
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    // A folder of its own each time: the version is kept per folder, and the warning said once.
    TempDir other;
    fs::copy(root(), other.path(), fs::copy_options::recursive);
    fs::create_directories((other.path() / engine::kContentVersionFile).parent_path());
    std::ofstream(other.path() / engine::kContentVersionFile) << text;
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::content_version(other.path()), bytes);
    EXPECT_EQ(engine::content_version(other.path()), bytes);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find((other.path() / engine::kContentVersionFile).string()), std::string::npos) << err;
    EXPECT_EQ(err.find('\n'), err.size() - 1) << "one line: " << err;
    // The build writes it anew.
    std::string error;
    ASSERT_TRUE(engine::write_content_version(other.path(), error)) << error;
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::content_version(other.path()), bytes);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  }
}

}  // namespace
