/*
 * Turns one line of script text into words, and words into JSON values, name parts or expression
 * sizes, and compares two values. split records beside each word whether it was quoted, and
 * parse_value needs that flag to tell the text "5" from the number 5. Every fault leaves through
 * bad, which throws, so a normal return means the input was accepted. Nothing is kept between
 * calls; the only shared data are constant lists.
 */
#include "engine/app/script_syntax.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/core/json_text.hpp"
#include "engine/core/object_properties.hpp"

namespace engine::script {

void bad(const std::string& message) { throw ScriptError{2, message}; }

// A quote opens a text only at the start of a word: a"b c" gives the two bare words a"b and c". No
// space is needed after a closing quote, so "a"b is also two words, the first quoted and the
// second not.
Words split(const std::string& text) {
  Words w;
  std::size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string s;
      ++i;
      bool closed = false;
      while (i < text.size()) {
        char d = text[i++];
        if (d == '\\' && i < text.size()) {
          s += text[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          s += d;
        }
      }
      if (!closed) bad("a text is missing its closing quote");
      w.words.push_back(s);
      w.quoted.push_back(true);
    } else {
      // A # ends a bare word even with no space before it, so a#b gives a. The first character is
      // known to be none of the stops, so j moves at least one place and the outer loop advances.
      std::size_t j = i;
      while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r' && text[j] != '#') ++j;
      w.words.push_back(text.substr(i, j - i));
      w.quoted.push_back(false);
      i = j;
    }
  }
  return w;
}

bool parse_number(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The whole word must be used up, so 12x is refused, and so are inf, nan and 1e999, which strtod
  // reads as not finite. `out` may be overwritten even when the answer is false.
  return *end == '\0' && std::isfinite(out);
}

Json parse_value(const std::string& word, bool quoted) {
  if (quoted) return word;
  if (word == "true") return true;
  if (word == "false") return false;
  if (word == "null") return nullptr;
  double d;
  if (parse_number(word, d)) {
    // Whole numbers become integers, 3.0 included, so that compare can take its exact path. The
    // limit lies just under 2^53, up to which a double holds each whole number exactly.
    if (std::floor(d) == d && std::fabs(d) < 9.0e15) return static_cast<long long>(d);
    return d;
  }
  if (!word.empty() && word.front() == '[') {
    Json list;
    // A false result here means that the list was read; otherwise control falls through to the
    // common message below.
    if (!parse_json_text(word, list, kMaxValueDepth)) return list;
  }
  bad("\"" + word + "\" is not a value: write a number, true, false or a \"quoted text\"");
}

// Texts that are not UTF-8 (a damaged store, a script's bytes) print with replacement characters.
std::string show(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// For example, 1/60 becomes 0.016667.
double seconds_value(double t) { return std::round(t * 1e6) / 1e6; }

const std::vector<std::string> kOps = {"==", "!=", "<=", ">=", "<", ">"};

bool compare(const Json& a, const std::string& op, const Json& b) {
  // Two integers compare exactly. With the tolerance below, 100000 and 100001 would count as
  // equal, since 1e-5 * 100001 is a little over 1.
  if (a.is_number_integer() && b.is_number_integer()) {
    const std::int64_t x = a.get<std::int64_t>(), y = b.get<std::int64_t>();
    if (op == "==") return x == y;
    if (op == "!=") return x != y;
    if (op == "<") return x < y;
    if (op == ">") return x > y;
    if (op == "<=") return x <= y;
    return x >= y;
  }
  if (a.is_number() && b.is_number()) {
    double x = a.get<double>(), y = b.get<double>();
    // Values held as 32-bit floats are compared with a tolerance fit for them.
    double tol = 1e-5 * std::max(1.0, std::max(std::fabs(x), std::fabs(y)));
    // The tolerance grows with the larger value but is at least 1e-5: near 200 it is about 0.002,
    // so 200 and 200.001 are equal. The strict operators exclude that band, so for finite numbers
    // exactly one of <, == and > holds.
    bool eq = std::fabs(x - y) <= tol;
    if (op == "==") return eq;
    if (op == "!=") return !eq;
    if (op == "<") return x < y && !eq;
    if (op == ">") return x > y && !eq;
    if (op == "<=") return x < y || eq;
    return x > y || eq;
  }
  if (op != "==" && op != "!=") bad("only == and != compare texts, truth values and null");
  // Null may be compared with any kind, so a test for null works whatever the other side holds.
  // Other mixed pairs, such as a text and a number, are a bad script and not merely unequal; two
  // lists are refused as well.
  bool same_kind = (a.is_string() && b.is_string()) || (a.is_boolean() && b.is_boolean()) || a.is_null() || b.is_null();
  if (!same_kind) bad("cannot compare " + show(a) + " with " + show(b));
  bool eq = a == b;
  return op == "==" ? eq : !eq;
}

void split_field_path(const std::string& path, std::string& object, std::string& cls, std::string& field) {
  auto last = path.rfind('.');
  // The test for last == 0 comes first because last - 1 would wrap round and make rfind search the
  // whole path. "Big.Door.Lock.open" splits into "Big.Door", "Lock" and "open".
  auto mid = last == std::string::npos || last == 0 ? std::string::npos : path.rfind('.', last - 1);
  if (mid == std::string::npos || mid == 0) bad("\"" + path + "\" is not NAME.Class.field");
  object = path.substr(0, mid);
  cls = path.substr(mid + 1, last - mid - 1);
  field = path.substr(last + 1);
}

void split_property_path(const std::string& path, std::string& object, std::string& prop) {
  auto last = path.rfind('.');
  if (last == std::string::npos || last == 0) bad("\"" + path + "\" is not NAME.PROPERTY");
  auto prev = path.rfind('.', last - 1);
  // The longer property wins: in "Panel.inset.x" the text after the earlier dot is a property by
  // itself, so the split moves there and the object is "Panel". prev > 0 keeps the object name
  // from being empty.
  if (prev != std::string::npos && prev > 0 && is_object_property(path.substr(prev + 1))) last = prev;
  object = path.substr(0, last);
  prop = path.substr(last + 1);
  if (!is_object_property(prop)) bad("unknown object property \"" + prop + "\"");
}

namespace {
const std::vector<std::string> kBareExprs = {"scene",  "time",   "timescale", "frame",
                                             "volume", "adcard", "opened",    "notice"};
const std::vector<std::string> kArgExprs = {"flag", "pref", "field", "obj", "axis", "button"};
}  // namespace

bool contains(const std::vector<std::string>& v, const std::string& s) {
  for (const auto& x : v)
    if (x == s) return true;
  return false;
}

// Only the presence of a following word is checked, not what it is, so an operator right after
// `flag` would be taken as its name.
std::size_t expr_size(const std::vector<std::string>& words, std::size_t i) {
  if (i >= words.size()) bad("an expression is missing");
  if (contains(kBareExprs, words[i])) return 1;
  if (contains(kArgExprs, words[i])) {
    if (i + 1 >= words.size()) bad("\"" + words[i] + "\" needs a name after it");
    return 2;
  }
  bad("unknown expression \"" + words[i] + "\"");
}

}  // namespace engine::script
