// The words and values of the automation script, apart from what the commands do: splitting a
// line (quotes, comments), reading values, comparing them, and the shapes of names
// (NAME.Class.field, NAME.PROP). A fault throws a ScriptError; the runner adds file and line.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine::script {

using Json = nlohmann::json;

// Exit code (0 for quit, 1 for a failed check, 2 for a bad script) and what went wrong.
struct ScriptError {
  int code;
  std::string message;
};
// A bad script: throws ScriptError{2, message}.
[[noreturn]] void bad(const std::string& message);

struct Words {
  std::vector<std::string> words;
  std::vector<bool> quoted;  // written in double quotes
};
// The words of a line; `#` outside quotes starts a comment.
Words split(const std::string& text);

// How deep a value written as JSON may nest: a list of vectors is two levels.
constexpr int kMaxValueDepth = 8;

bool parse_number(const std::string& s, double& out);
// A number, true, false, null, a quoted text, or a JSON list such as [1,2,3].
Json parse_value(const std::string& word, bool quoted);
std::string show(const Json& j);
// Clock readings to the microsecond: frame lengths of 1/60 s add up to long decimal tails.
double seconds_value(double t);

extern const std::vector<std::string> kOps;
// Numbers compare with a tolerance fit for 32-bit floats; texts, truth values and null only with
// == and !=.
bool compare(const Json& a, const std::string& op, const Json& b);

// "NAME.Class.field": the object name is everything before the last two dots.
void split_field_path(const std::string& path, std::string& object, std::string& cls, std::string& field);
// "NAME.PROP", where PROP may itself be "inset.x" or "rect.w".
void split_property_path(const std::string& path, std::string& object, std::string& prop);

bool contains(const std::vector<std::string>& v, const std::string& s);
// How many words the expression starting at words[i] takes (1 or 2).
std::size_t expr_size(const std::vector<std::string>& words, std::size_t i);

}  // namespace engine::script
