// Writing a file whole or not at all: the text goes to a file beside it first, which then takes
// its place in one rename, so a reader never meets half a file and a failed write leaves the old
// one. Owns nothing; used by the replays and the content's version file.
#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Writes `text` to `part` (made beside `file`, its folders made as needed), then renames it to
// `file`. On failure the error names the file and `part` is gone.
bool write_whole(const std::filesystem::path& file, const std::filesystem::path& part, const std::string& text,
                 std::string& error);

}  // namespace engine
