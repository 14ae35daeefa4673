// Writes the content's version into the content folder given on the command line (the build
// passes content/, after the generators have written content/generated/), so that the game need
// not hash 16 MB on its first level (engine/core/content_version.hpp says when it trusts the file).
// Leaves the file as it is when it already holds the content's stamp.
#include <cstdio>
#include <string>

#include "engine/core/content_version.hpp"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_content_version CONTENT_DIR\n");
    return 2;
  }
  std::string error;
  if (!engine::write_content_version(argv[1], error)) {
    std::fprintf(stderr, "make_content_version: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
