// One entry of the progress store: a key and the integer or text it holds. Plain data shared by
// the store, its batch writes and the salvage of a damaged file; it knows no file or connection.
#pragma once
#include <string>

namespace engine {

struct StoredValue {
  std::string key;
  bool is_text;
  int int_value;
  std::string text_value;
};

}  // namespace engine
