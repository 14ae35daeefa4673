/*
 * A table pairs each command word with a check of its line and a run that acts on the game. The
 * checks see only words and the flag registry, while names of scenes, objects and fields are
 * looked up by the runs. A run converts its words again without testing them, so it relies on its
 * check having passed for the same line. Frames advance only where a run calls the context's step,
 * as `frames`, `seconds`, `until` and `tap` do; the input commands otherwise just feed the input
 * model, which lets several events fall between two frames.
 */
#include "engine/app/script_commands.hpp"

#include <cmath>
#include <cstdlib>
#include <map>
#include <ostream>
#include <sstream>

#include "engine/app/script_expressions.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/flags.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/object_properties.hpp"
#include "engine/core/runtime.hpp"
#include "engine/screen/input.hpp"
#include "engine/store/store_module.hpp"

namespace engine::script {
namespace {

// Checks.

void need(const Words& line, std::size_t n) {
  // The count includes the command word itself, so a command with four arguments passes 5. Checks
  // call this first because they then index the words directly.
  if (line.words.size() != n)
    bad("\"" + line.words[0] + "\" takes " + std::to_string(n - 1) + " argument" + (n == 2 ? "" : "s"));
}

// A quoted word is refused even when it reads as a number: `frames "3"` is an error. `d` is set
// only by a successful parse, so the return relies on `bad` throwing.
double number(const Words& line, std::size_t i, const char* what) {
  double d;
  if (line.quoted[i] || !parse_number(line.words[i], d))
    bad(std::string(what) + " must be a number, not \"" + line.words[i] + "\"");
  return d;
}

// Bounds on what a line may ask for, so that no value overflows what it is converted to and no
// line runs without end: a wait in seconds (`seconds`, `within`) is at most 10^7 s (116 days), at
// the default frame time 6 x 10^8 frames, of the order of the most that `frames` takes.
constexpr double kMaxFrames = 1e9;
// The messages for frames, seconds and coordinates spell their bounds out as text, so a changed
// constant needs its message changed too.
constexpr double kMaxSeconds = 1e7;
// Between 524288 and 1048576 a float still steps by a sixteenth of a pixel.
constexpr double kMaxCoordinate = 1000000;
constexpr double kMaxFinger = 255;

// Both ends of the range are allowed. The bounds are cast for the message because a double of
// 1000000 would stream as 1e+06.
double whole(const Words& line, std::size_t i, const char* what, double lo, double hi) {
  double d = number(line, i, what);
  if (std::floor(d) != d || d < lo || d > hi) {
    std::ostringstream msg;
    msg << what << " must be a whole number from " << static_cast<long long>(lo) << " to "
        << static_cast<long long>(hi);
    bad(msg.str());
  }
  return d;
}

// Not a number, infinite or beyond the bound are refused by `number` and here, so every wait ends.
double seconds_arg(const Words& line, std::size_t i, const char* what) {
  double d = number(line, i, what);
  if (d < 0) bad(std::string(what) + " must not be negative");
  if (d > kMaxSeconds) bad(std::string(what) + " must be at most 10000000");
  return d;
}

// A position in pixels; far off the screen is allowed, beyond what a float holds exactly is not.
void coordinate(const Words& line, std::size_t i, const char* what) {
  if (std::fabs(number(line, i, what)) > kMaxCoordinate)
    bad(std::string(what) + " must be from -1000000 to 1000000 pixels");
}

void known_flag(const std::string& name) {
  if (!flags().find(name)) bad("unknown flag \"" + name + "\"");
}

// Checks the condition starting at words[i]; returns the index just past it.
std::size_t condition(const Words& line, std::size_t i) {
  // In `until flag X >= 3 within 5`, i is 1 and the expression takes two words, so the operator is
  // word 3, the value is word 4 and the result is 5, where `within` stands.
  const auto& w = line.words;
  std::size_t n = expr_size(w, i);
  if (w[i] == "flag") known_flag(w[i + 1]);
  if (i + n >= w.size() || !contains(kOps, w[i + n]))
    bad("a condition is EXPR OP VALUE, with OP one of == != < <= > >=");
  if (i + n + 1 >= w.size()) bad("the condition has no value to compare with");
  // Parsed for its errors alone; `holds` parses the word again each time it tests the condition.
  parse_value(w[i + n + 1], line.quoted[i + n + 1]);
  return i + n + 2;
}

// These two serve commands with nothing more to test before the game runs: whether the scene of
// `load` exists is found out by its run.
void no_arguments(const Words& line) { need(line, 1); }
void one_argument(const Words& line) { need(line, 2); }

// Runs.

double num(const Words& line, std::size_t i) { return std::strtod(line.words[i].c_str(), nullptr); }

// Whether the condition starting at words[i] holds; `value` is what the expression read.
bool holds(Context& c, const Words& line, std::size_t i, Json& value) {
  const auto& w = line.words;
  std::size_t n = expr_size(w, i);
  // The target comes first because it also serves as the hint that tells `evaluate` how to read a
  // pref: against "a" it is read as text, against 5 as an int.
  Json target = parse_value(w[i + n + 1], line.quoted[i + n + 1]);
  value = evaluate(c.runtime, w, i, &target);
  return compare(value, w[i + n], target);
}

// Takes the words from `from` up to but not including `to`. Which of them were quoted does not
// show in the result.
std::string joined(const Words& line, std::size_t from, std::size_t to) {
  std::string s;
  for (std::size_t i = from; i < to; ++i) s += (i > from ? " " : "") + line.words[i];
  return s;
}

// A vector or list may be written with spaces: the value is the rest of the line.
Json field_value(const Words& line) {
  // A single word keeps its quoted mark, which `parse_value` needs. `[1, 2, 3]` arrives as three
  // words and is joined again before it is parsed as JSON.
  if (line.words.size() == 3) return parse_value(line.words[2], line.quoted[2]);
  const std::string rest = joined(line, 2, line.words.size());
  Json value;
  if (parse_json_text(rest, value, kMaxValueDepth)) bad("\"" + rest + "\" is not a value");
  return value;
}

// In a fixed order (flags as registered, prefs by key), so that two dumps compare as text.
void dump(Context& c) {
  using Ordered = nlohmann::ordered_json;
  // An ordered_json keeps its keys as they were inserted, where the plain json type would sort
  // them by name.
  Ordered flag_values = Ordered::object();
  for (const auto& f : flags().all()) flag_values[f.name] = f.get();
  Ordered prefs = Ordered::object();
  for (const auto& e : store(c.runtime).entries())
    prefs[e.key] = e.is_text ? Ordered(e.text_value) : Ordered(e.int_value);
  Ordered d;
  d["scene"] = c.runtime.scene_name();
  d["time"] = seconds_value(c.runtime.clock.scene_time());
  d["timescale"] = readable(c.runtime.clock.time_scale());
  d["frame"] = c.runtime.clock.frame_count();
  d["flags"] = flag_values;
  d["prefs"] = prefs;
  // An indent of -1 keeps the dump on one line, and the replace handler puts a substitute
  // character for invalid UTF-8 in a stored text instead of throwing. The flush lets a program
  // that reads the output answer at once.
  c.out << d.dump(-1, ' ', false, Ordered::error_handler_t::replace) << std::endl;
}

// The middle of the rectangle as it is when the command runs: x 100 with w 40 gives 120. The
// look-up is `find`, not the `find_any` used for fields and properties, so an object they can read
// may still be refused here.
Vec2 centre_of(Runtime& rt, const std::string& name) {
  SceneObject* o = rt.world.find(name);
  if (!o) bad("no active object named \"" + name + "\" to tap");
  auto x = read_object_property(*o, "rect.x"), y = read_object_property(*o, "rect.y");
  auto w = read_object_property(*o, "rect.w"), h = read_object_property(*o, "rect.h");
  if (!x || !y || !w || !h) bad("\"" + name + "\" has no screen rectangle to tap");
  return Vec2(x->get<double>() + w->get<double>() / 2, y->get<double>() + h->get<double>() / 2);
}

// The lambdas capture nothing, which is what lets them convert to the plain function pointers of
// Command. Names must be unique, since the first match wins.
const Command kCommands[] = {
    {"frames",
     [](const Words& line) {
       need(line, 2);
       double n = number(line, 1, "the number of frames");
       if (n < 0 || std::floor(n) != n) bad("the number of frames must be a whole number, at least 0");
       if (n > kMaxFrames) bad("the number of frames must be at most 1000000000");
     },
     [](Context& c, const Words& line) {
       // The bound of 10^9 fits a long even where that is 32 bits wide.
       for (long n = static_cast<long>(num(line, 1)); n > 0; --n) c.step();
     }},
    {"seconds",
     [](const Words& line) {
       need(line, 2);
       seconds_arg(line, 1, "the seconds");
     },
     [](Context& c, const Words& line) {
       // Counts the clock's real_time, not the scene_time that `time` reports. The 1e-9 absorbs
       // rounding: sixty steps of 1/60 may add up to a hair under 1, which would otherwise cost an
       // extra frame.
       const double until = c.runtime.clock.real_time() + num(line, 1);
       while (c.runtime.clock.real_time() + 1e-9 < until) c.step();
     }},
    {"until",
     [](const Words& line) {
       // `until frame >= 5 within 2` has six words and its condition ends at 4, so `within` is
       // word 4 and the seconds are word 5, the last.
       std::size_t end = condition(line, 1);
       if (end == line.words.size()) return;
       if (line.words[end] != "within" || end + 2 != line.words.size())
         bad("after the condition only \"within SECONDS\" may follow");
       seconds_arg(line, end + 1, "the seconds after within");
     },
     [](Context& c, const Words& line) {
       // The same index that `condition` returned in the check. Without `within` the limit is 60
       // seconds.
       const std::size_t end = 1 + expr_size(line.words, 1) + 2;
       const double limit = line.words.size() > end ? num(line, end + 1) : 60;
       const double start = c.runtime.clock.real_time();
       Json value;
       // The condition is tested before any frame runs, so one that already holds costs none, and
       // `within 0` tests exactly once. The limit is looked at only after a failed test, so the
       // state after the last frame still counts.
       while (!holds(c, line, 1, value)) {
         if (c.runtime.clock.real_time() - start + 1e-9 >= limit) {
           std::ostringstream msg;
           msg << "until " << joined(line, 1, end) << ": not reached within " << limit << " s (the value is "
               << show(value) << ")";
           // Thrown directly because a condition not met is code 1.
           throw ScriptError{1, msg.str()};
         }
         c.step();
       }
     }},
    {"expect",
     [](const Words& line) {
       // The condition must use up the line, so `within` is refused here: `expect` tests once and
       // runs no frame.
       if (condition(line, 1) != line.words.size()) bad("\"expect\" takes one condition");
     },
     [](Context& c, const Words& line) {
       Json value;
       if (!holds(c, line, 1, value))
         throw ScriptError{1, "expect " + joined(line, 1, line.words.size()) + ": the value is " + show(value)};
     }},
    {"touch",
     [](const Words& line) {
       need(line, 5);
       const std::string& phase = line.words[1];
       if (phase != "begin" && phase != "move" && phase != "end" && phase != "cancel")
         bad("the touch phase is begin, move, end or cancel, not \"" + phase + "\"");
       // The range also makes the run's cast to int exact.
       whole(line, 2, "the finger id", 0, kMaxFinger);
       coordinate(line, 3, "x");
       coordinate(line, 4, "y");
     },
     [](Context& c, const Words& line) {
       // `at` would throw for an unlisted phase, so these keys must match the phases the check
       // lets through.
       static const std::map<std::string, TouchPhase> phases = {{"begin", TouchPhase::Began},
                                                                {"move", TouchPhase::Moved},
                                                                {"end", TouchPhase::Ended},
                                                                {"cancel", TouchPhase::Cancelled}};
       c.input.feed_touch(static_cast<int>(num(line, 2)), phases.at(line.words[1]), Vec2(num(line, 3), num(line, 4)));
     }},
    {"tap",
     [](const Words& line) {
       // Two numbers or one name. A name cannot be checked here, as the object exists only in the
       // running game.
       if (line.words.size() == 3) {
         coordinate(line, 1, "x");
         coordinate(line, 2, "y");
       } else if (line.words.size() != 2) {
         bad("\"tap\" takes X Y or the name of a screen texture");
       }
     },
     [](Context& c, const Words& line) {
       const Vec2 at = line.words.size() == 3 ? Vec2(num(line, 1), num(line, 2)) : centre_of(c.runtime, line.words[1]);
       c.input.feed_pointer_down(at);
       // The frame between down and up lets the game see the pointer held; the one after the
       // release lets it see the pointer gone. A tap therefore costs two frames.
       c.step();
       c.input.feed_pointer_up();
       c.step();
     }},
    {"press",
     [](const Words& line) {
       // Unlike `tap`, this runs no frame and sends no release: that is left to `release`.
       need(line, 3);
       coordinate(line, 1, "x");
       coordinate(line, 2, "y");
     },
     [](Context& c, const Words& line) { c.input.feed_pointer_down(Vec2(num(line, 1), num(line, 2))); }},
    {"release", no_arguments, [](Context& c, const Words&) { c.input.feed_pointer_up(); }},
    {"key",
     [](const Words& line) {
       need(line, 3);
       if (line.words[1] != "down" && line.words[1] != "up") bad("\"key\" is followed by down or up");
       if (!Input::is_key_name(line.words[2])) bad("unknown key \"" + line.words[2] + "\"");
     },
     [](Context& c, const Words& line) { c.input.feed_key(line.words[2], line.words[1] == "down"); }},
    {"load", one_argument,
     [](Context& c, const Words& line) {
       // The scene is looked up in the runtime's resources, which a check may not touch. The load
       // is only requested, and no frame is run here.
       const std::string& scene = line.words[1];
       if (!c.runtime.resources.scene_file(scene)) bad("no scene named \"" + scene + "\"");
       c.runtime.request_load(scene);
     }},
    {"set",
     [](const Words& line) {
       need(line, 3);
       known_flag(line.words[1]);
       parse_value(line.words[2], line.quoted[2]);
     },
     [](Context&, const Words& line) {
       // The check has already refused an unknown flag, so `find` is used untested. Whether the
       // value suits the flag is decided by `set`, which returns an empty text on success.
       std::string err = flags().find(line.words[1])->set(parse_value(line.words[2], line.quoted[2]));
       if (!err.empty()) bad("flag " + line.words[1] + ": " + err);
     }},
    {"setfield",
     [](const Words& line) {
       // At least three words, not exactly three, because a value may be spread over several. The
       // path and value are taken apart here only to bring out their errors.
       if (line.words.size() < 3) bad("\"setfield\" takes NAME.Class.field and a value");
       std::string name, cls, field;
       split_field_path(line.words[1], name, cls, field);
       field_value(line);
     },
     [](Context& c, const Words& line) {
       std::string name, cls, field;
       split_field_path(line.words[1], name, cls, field);
       const Json value = field_value(line);
       auto [component, info] = find_field(c.runtime, name, cls, field);
       Runtime& rt = c.runtime;
       // Lets a value name another object of the world; `find_any` is the same look-up that finds
       // the object being set.
       NameResolver resolve = [&rt](const std::string& n) { return rt.world.find_any(n); };
       std::string err = info->set(*component, value, resolve);
       if (!err.empty()) bad(cls + "." + field + ": " + err);
     }},
    {"pref",
     [](const Words& line) {
       need(line, 4);
       if (line.words[1] == "int") {
         double d = number(line, 3, "the value");
         // Keeps the run's cast to int within range, where an out-of-range double would be
         // undefined behaviour.
         if (std::floor(d) != d || d < -2147483648.0 || d > 2147483647.0) bad("pref int takes a 32-bit whole number");
       } else if (line.words[1] == "text") {
         // The quotes are required so that a number meant for `pref int` is not stored as text by
         // mistake.
         if (!line.quoted[3]) bad("pref text takes a \"quoted text\"");
       } else {
         bad("\"pref\" is followed by int or text");
       }
     },
     [](Context& c, const Words& line) {
       if (line.words[1] == "int")
         store(c.runtime).write_int(line.words[2], static_cast<int>(num(line, 3)));
       else
         store(c.runtime).write_text(line.words[2], line.words[3]);
     }},
    {"timescale",
     [](const Words& line) {
       need(line, 2);
       const double scale = number(line, 1, "the time scale");
       // Zero is allowed. The message below names 100 in words of its own, so it must follow
       // Clock::kMaxTimeScale.
       if (scale < 0) bad("the time scale must not be negative");
       if (scale > Clock::kMaxTimeScale) bad("the time scale must be at most 100");
     },
     [](Context& c, const Words& line) { c.runtime.clock.set_time_scale(static_cast<float>(num(line, 1))); }},
    {"print",
     [](const Words& line) {
       const auto& w = line.words;
       // The length is tested first because `expr_size` starts at word 1. `print flag X` passes as
       // 1 + 2 = 3 words.
       if (w.size() < 2 || 1 + expr_size(w, 1) != w.size()) bad("\"print\" takes one expression");
       if (w[1] == "flag") known_flag(w[2]);
     },
     [](Context& c, const Words& line) { c.out << show(evaluate(c.runtime, line.words, 1, nullptr)) << std::endl; }},
    {"dump", no_arguments, [](Context& c, const Words&) { dump(c); }},
    {"screenshot", one_argument,
     [](Context& c, const Words& line) {
       // The screenshot hook is a callable that may be empty, and calling it then would throw
       // something other than a ScriptError.
       if (!c.runtime.screenshot) bad("this build has no renderer to take a screenshot with");
       std::string err = c.runtime.screenshot(line.words[1]);
       if (!err.empty()) bad("screenshot " + line.words[1] + ": " + err);
     }},
    {"quit", no_arguments,
     [](Context&, const Words&) {
       // Thrown with code 0 so that it leaves the script from here without counting as a failure.
       throw ScriptError{0, ""};
     }},
};

}  // namespace

std::span<const Command> commands() { return kCommands; }

// No return follows the loop: `bad` ends the function by throwing.
const Command& find_command(const std::string& name) {
  for (const Command& c : kCommands)
    if (name == c.name) return c;
  bad("unknown command \"" + name + "\"");
}

}  // namespace engine::script
