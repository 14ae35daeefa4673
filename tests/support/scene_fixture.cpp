/*
 * Gives each test a new Runtime over its own temporary data directory; the loading, stepping and
 * lookup helpers all go through that Runtime, so they need SetUp to have run.
 */
#include "tests/support/scene_fixture.hpp"

#include <cstdlib>

#include "engine/app/app.hpp"
#include "engine/core/scene_file.hpp"

namespace testing_support {
namespace fs = std::filesystem;

TempDir::TempDir() {
  std::string templ = (fs::temp_directory_path() / "stopline-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer.
  if (!mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed");
  path_ = templ;
}

TempDir::~TempDir() {
  // With an error_code a failed removal is ignored instead of throwing from a destructor.
  std::error_code ec;
  fs::remove_all(path_, ec);
}

void SceneTest::SetUp() {
  data_ = std::make_unique<TempDir>();
  engine::RuntimeOptions options;
  options.content_root = content_root_;
  options.data_dir = data_->path();
  rt_ = std::make_unique<engine::Runtime>(options);
  engine::add_standard_modules(*rt_);
  input_ = rt_->module<engine::Input>();
}

void SceneTest::TearDown() {
  // The runtime goes before the data directory that its options name.
  rt_.reset();
  data_.reset();
  engine::clear_template_cache();
}

testing::AssertionResult SceneTest::load(const std::string& scene) {
  if (auto err = rt_->load_now(scene)) return testing::AssertionFailure() << "loading " << scene << ": " << err->text();
  return testing::AssertionSuccess();
}

void SceneTest::frames(int n) {
  for (int i = 0; i < n; ++i) rt_->frame(kFrame);
}

void SceneTest::seconds(double s) {
  const double until = rt_->clock.real_time() + s;
  while (rt_->clock.real_time() + 1e-9 < until) rt_->frame(kFrame);
}

engine::SceneObject* SceneTest::obj(const std::string& name) { return rt_->world.find_any(name); }

}  // namespace testing_support
