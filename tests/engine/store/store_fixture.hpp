// Shared by the progress store tests: file bytes in and out, the names in a data folder, the
// set-aside folders, and a fixture with a fresh temporary data folder per test.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>

#include "engine/store/progress_store.hpp"

namespace store_test {
namespace fs = std::filesystem;
using Bytes = std::string;

inline Bytes read_bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The ASSERT needs a void function and on failure returns only from this helper, so the calling
// test carries on. Old content is truncated, and empty bytes leave a zero-length file.
inline void write_bytes(const fs::path& p, const Bytes& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << "cannot write " << p;
}

// The same seed and count give the same bytes on each run, so a damage case can be repeated.
inline Bytes random_bytes(std::uint32_t seed, size_t count) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes out(count, '\0');
  for (char& c : out) c = static_cast<char>(byte(rng));
  return out;
}

// The names are collected before returning, so a caller may delete entries while looping over the
// result. Subfolders are listed but not entered.
inline std::set<std::string> names_in(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// The set-aside folders in a data folder.
inline std::set<std::string> aside_copies(const fs::path& dir) {
  // Matches progress.db.corrupt-1000000000 and the numbered form progress.db.corrupt-1000000000-1.
  // Plain files with such names, like the tests' decoys, are dropped by the directory check below.
  static const std::regex pattern(R"(progress\.db\.corrupt-\d+(-\d+)?)");
  std::set<std::string> out;
  for (const std::string& name : names_in(dir))
    if (std::regex_match(name, pattern) && fs::is_directory(dir / name)) out.insert(name);
  return out;
}

// Counts newlines, so a last line without one is not counted: "a\nb" gives 1.
inline int line_count(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Captures only what open() prints; output from later writes to the store needs its own capture.
inline std::unique_ptr<engine::ProgressStore> open_capturing(const fs::path& dir, std::string* err) {
  testing::internal::CaptureStderr();
  auto store = engine::ProgressStore::open(dir);
  *err = testing::internal::GetCapturedStderr();
  return store;
}

class StoreTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "stopline-store-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place, so pattern holds the real folder name afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir_, ec))
      fs::permissions(e.path(), fs::perms::owner_all, ec);
    // A test may have left the folder at mode 0500, where its entries could not be removed.
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  fs::path db() const { return dir_ / "progress.db"; }

  fs::path dir_;
};

}  // namespace store_test
