// libFuzzer target for the progress store's open path: each input is the progress.db of a fresh
// data folder, which the store opens (or sets aside) and reads from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/store/progress_store.hpp"

namespace fs = std::filesystem;

namespace {
const fs::path& folder() {
  static const fs::path f = [] {
    std::string name = (fs::temp_directory_path() / "stopline-fuzz-store-XXXXXX").string();
    if (!mkdtemp(name.data())) std::abort();
    return fs::path(name);
  }();
  return f;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path dir = folder() / "data";
  std::error_code ec;
  fs::remove_all(dir, ec);  // the copies a damaged file leaves aside
  fs::create_directories(dir);
  std::ofstream(dir / "progress.db", std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  auto store = engine::ProgressStore::open(dir);
  (void)store->entries();
  (void)store->read_int("LevelsUnlocked");
  return 0;
}
