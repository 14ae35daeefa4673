// A running game for tests: a Runtime with the engine's modules, a temporary data directory,
// the real content folder (or the engine's fixture content, for a test that sets content_root_
// before SetUp), and helpers to load scenes and run frames of a fixed length.
#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.hpp"
#include "engine/screen/input.hpp"

namespace testing_support {

// A fresh temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

class SceneTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  void SetUp() override;
  void TearDown() override;
  // Loads a scene at once. Call it as ASSERT_TRUE(load("Name")): a failed load then ends the test
  // with the content error instead of letting it go on without the scene's objects.
  [[nodiscard]] testing::AssertionResult load(const std::string& scene);
  void frames(int n);
  // Runs frames until `seconds` of real time have passed.
  void seconds(double s);
  engine::SceneObject* obj(const std::string& name);
  template <class T>
  T& behaviour(const std::string& name) {
    engine::SceneObject* o = obj(name);
    T* b = o ? o->get<T>() : nullptr;
    if (!b) throw std::runtime_error("no such behaviour on " + name);
    return *b;
  }

  std::filesystem::path content_root_ = STOPLINE_CONTENT_DIR;
  std::unique_ptr<TempDir> data_;
  std::unique_ptr<engine::Runtime> rt_;
  engine::Input* input_ = nullptr;
};

}  // namespace testing_support
