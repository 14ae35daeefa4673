/*
 * Writes the text to a part file and renames it over the target only once the stream has closed
 * without error.
 */
#include "engine/core/whole_file.hpp"

#include <fstream>

namespace engine {
namespace fs = std::filesystem;

bool write_whole(const fs::path& file, const fs::path& part, const std::string& text, std::string& error) {
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  {
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << text;
    // Closed before the check, because buffered text may fail to be written only when it is
    // flushed here.
    out.close();
    if (!out) {
      error = part.string() + ": cannot be written";
      fs::remove(part, ec);
      return false;
    }
  }
  fs::rename(part, file, ec);
  if (ec) {
    error = file.string() + ": cannot be written (" + ec.message() + ")";
    fs::remove(part, ec);
    return false;
  }
  return true;
}

}  // namespace engine
