// The progress store as a part of a running game: app adds a StoreModule to the Runtime, which
// holds it without knowing its type. The store opens on first use, in RuntimeOptions::data_dir
// (in memory when that is empty), and closes with the Runtime. Core never reaches the store; code
// that needs it asks through `store()`.
#pragma once
#include <filesystem>
#include <memory>

#include "engine/core/module.hpp"
#include "engine/store/progress_store.hpp"

namespace engine {

class Runtime;

class StoreModule : public Module {
 public:
  explicit StoreModule(std::filesystem::path data_dir) : data_dir_(std::move(data_dir)) {}
  ProgressStore& store();

 private:
  std::filesystem::path data_dir_;
  std::unique_ptr<ProgressStore> store_;
};

// The store of `runtime`; asserts that app gave it a StoreModule.
ProgressStore& store(Runtime& runtime);
// The store of the current Runtime.
ProgressStore& store();

}  // namespace engine
