// Reading JSON text that came from outside (content files, config.json, script values) without
// letting it crash the program: every fault nlohmann can report (syntax, a number too large for
// a double, bad UTF-8) becomes one error with its line and column, and text nested deeper than
// the caller allows is refused before it is parsed. nlohmann parses any depth without recursing,
// but copying or printing the result recurses once per level, so an unbounded depth would move
// the crash to whoever touches the value next. Knows nothing of what the JSON means.
#pragma once
#include <cstddef>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

struct JsonTextError {
  int line = 1;
  int column = 1;
  std::string message;
  std::string place() const;  // "line L, column C"
};

// Parses `text` into `out`; on a fault `out` is left alone and the error is returned.
std::optional<JsonTextError> parse_json_text(const std::string& text, nlohmann::json& out, int max_depth);

}  // namespace engine
