#include "engine/core/json_text.hpp"

#include <utility>

namespace engine {
using Json = nlohmann::json;

std::string JsonTextError::place() const {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

namespace {

JsonTextError at(const std::string& text, std::size_t offset, std::string message) {
  JsonTextError e;
  e.message = std::move(message);
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++e.line;
      e.column = 1;
    } else {
      ++e.column;
    }
  }
  return e;
}

// The offset of the first bracket that opens level max_depth + 1, or npos. Brackets inside
// strings do not count; anything else malformed is left for the parser to report.
std::size_t too_deep_at(const std::string& text, int max_depth) {
  int depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > max_depth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

// nlohmann's texts start with "[json.exception.KIND.ID] " and a parse error repeats the place
// ("parse error at line 2, column 16: "); keep only the explanation.
std::string explanation(const std::string& what) {
  std::string s = what;
  if (auto pos = s.find("] "); s.rfind("[json.exception.", 0) == 0 && pos != std::string::npos) s = s.substr(pos + 2);
  if (s.rfind("parse error", 0) == 0)
    if (auto pos = s.find(": "); pos != std::string::npos) s = s.substr(pos + 2);
  return s;
}

// Only the DOM parser's faults that carry no position (a number too large for a double) come
// here: a second pass with a reader that builds nothing finds where the fault is.
struct FindFault {
  std::size_t offset = 0;
  std::string token;
  bool found = false;
  bool null() { return true; }
  bool boolean(bool) { return true; }
  bool number_integer(Json::number_integer_t) { return true; }
  bool number_unsigned(Json::number_unsigned_t) { return true; }
  bool number_float(Json::number_float_t, const std::string&) { return true; }
  bool string(std::string&) { return true; }
  bool binary(Json::binary_t&) { return true; }
  bool start_object(std::size_t) { return true; }
  bool key(std::string&) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t position, const std::string& last_token, const Json::exception&) {
    found = true;
    offset = position;
    token = last_token;
    return false;
  }
};

}  // namespace

std::optional<JsonTextError> parse_json_text(const std::string& text, Json& out, int max_depth) {
  if (std::size_t deep = too_deep_at(text, max_depth); deep != std::string::npos)
    return at(text, deep, "the JSON nests deeper than " + std::to_string(max_depth) + " levels");
  try {
    out = Json::parse(text);
    return std::nullopt;
  } catch (const Json::parse_error& e) {
    return at(text, e.byte == 0 ? 0 : e.byte - 1, "syntax error: " + explanation(e.what()));
  } catch (const Json::exception& e) {
    FindFault fault;
    Json::sax_parse(text, &fault);
    std::size_t offset = 0;
    if (fault.found && fault.offset >= fault.token.size()) offset = fault.offset - fault.token.size();
    return at(text, offset, explanation(e.what()));
  }
}

}  // namespace engine
