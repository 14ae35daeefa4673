// libFuzzer target for the scene and template reader: each input is read as a scene file and as
// a template that a scene instantiates, in a content folder of its own beside copies of the real
// templates (so that inputs may name them). Only the reading and building run: what is built is
// discarded unborn, as after a fault, so no behaviour or module is involved.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/app/engine_classes.hpp"
#include "engine/core/log.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_file.hpp"
#include "game/game.hpp"

namespace fs = std::filesystem;

namespace {
struct Setting {
  fs::path content;
  std::unique_ptr<engine::Runtime> runtime;
};

Setting& setting() {
  static Setting s = [] {
    Setting made;
    std::string folder = (fs::temp_directory_path() / "stopline-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    made.content = folder;
    fs::create_directories(made.content / "scenes");
    fs::create_directories(made.content / "resources" / "Fuzz");
    fs::copy(fs::path(STOPLINE_CONTENT_DIR) / "resources", made.content / "resources", fs::copy_options::recursive);
    std::ofstream(made.content / "scenes" / "Instance.json")
        << R"({"objects": [{"name": "A", "template": "Fuzz/Input"}, {"name": "B", "template": "Fuzz/Input"}]})";
    register_game();
    engine::register_engine_classes();
    engine::RuntimeOptions options;
    options.content_root = made.content;
    options.data_dir = made.content / "data";
    made.runtime = std::make_unique<engine::Runtime>(options);
    return made;
  }();
  return s;
}

void build_and_discard(engine::World& world, const fs::path& file) {
  engine::BuildResult r = engine::build_scene_file(world, file);
  world.discard_unborn(r.made);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setting& s = setting();
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::ofstream(s.content / "scenes" / "Input.json", std::ios::binary | std::ios::trunc) << text;
  std::ofstream(s.content / "resources" / "Fuzz" / "Input.json", std::ios::binary | std::ios::trunc) << text;
  build_and_discard(s.runtime->world, s.content / "scenes" / "Input.json");
  build_and_discard(s.runtime->world, s.content / "scenes" / "Instance.json");
  engine::clear_template_cache();
  engine::reset_warn_once();
  return 0;
}
