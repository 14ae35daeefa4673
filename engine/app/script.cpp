#include "engine/app/script.hpp"

#include <cmath>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/app/script_syntax.hpp"
#include "engine/audio/volume.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/flags.hpp"
#include "engine/core/object_properties.hpp"
#include "engine/core/runtime.hpp"
#include "engine/screen/input.hpp"
#include "engine/store/store_module.hpp"

namespace engine {
using Json = nlohmann::json;
using namespace script;

ScriptRunner::ScriptRunner(Runtime& runtime, Input& input, float frame_dt, std::ostream& out)
    : runtime_(runtime), input_(input), frame_dt_(frame_dt), out_(out) {
  runtime_.on_content_error = [this](const ContentError& e) { content_error_ = e.text(); };
}

ScriptRunner::~ScriptRunner() { runtime_.on_content_error = nullptr; }

void ScriptRunner::step() {
  runtime_.frame(frame_dt_);
  if (content_error_) {
    std::string text = *content_error_;
    content_error_.reset();
    throw script::ScriptError{2, "bad content: " + text};
  }
}

namespace {

struct Evaluator {
  Runtime& rt;
  // `hint` is the value compared against, so a pref is read with the type it is compared with.
  Json eval(const std::vector<std::string>& w, std::size_t i, const Json* hint) const {
    const std::string& kind = w[i];
    if (kind == "scene") return rt.scene_name();
    if (kind == "time") return seconds_value(rt.clock.scene_time());
    if (kind == "timescale") return readable(rt.clock.time_scale());
    if (kind == "frame") return rt.clock.frame_count();
    if (kind == "volume") return readable(master_volume());
    const std::string& arg = w[i + 1];
    if (kind == "flag") {
      const FlagInfo* f = flags().find(arg);
      if (!f) bad("unknown flag \"" + arg + "\"");
      return f->get();
    }
    if (kind == "pref") {
      ProgressStore& s = store(rt);
      if (hint && hint->is_string()) return s.read_text(arg);
      if (hint && hint->is_number()) return s.read_int(arg);
      for (const auto& e : s.entries())
        if (e.key == arg) return e.is_text ? Json(e.text_value) : Json(e.int_value);
      return 0;
    }
    if (kind == "field") {
      std::string name, cls, field;
      split_field_path(arg, name, cls, field);
      auto [component, info] = find_field(name, cls, field);
      return info->get(*component);
    }
    std::string name, prop;
    split_property_path(arg, name, prop);
    SceneObject* o = rt.world.find_any(name);
    if (!o) bad("no object named \"" + name + "\"");
    auto v = read_object_property(*o, prop);
    if (!v) bad("object \"" + name + "\" has no " + prop + " (it lacks the part that property belongs to)");
    return *v;
  }

  std::pair<Component*, const FieldInfo*> find_field(const std::string& name, const std::string& cls,
                                                      const std::string& field) const {
    SceneObject* o = rt.world.find_any(name);
    if (!o) bad("no object named \"" + name + "\"");
    for (const auto& c : o->components()) {
      const ClassInfo* info = c->class_info();
      if (!info || info->name != cls) continue;
      const FieldInfo* f = info->field(field);
      if (!f) bad("class " + cls + " lists no field \"" + field + "\"");
      return {c.get(), f};
    }
    bad("object \"" + name + "\" has no " + cls);
  }
};

}  // namespace

void ScriptRunner::check(const Line& line) const {
  const auto& w = line.words;
  const std::string& cmd = w[0];
  auto need = [&](std::size_t n) {
    if (w.size() != n) bad("\"" + cmd + "\" takes " + std::to_string(n - 1) + " argument" + (n == 2 ? "" : "s"));
  };
  auto number = [&](std::size_t i, const char* what) {
    double d;
    if (line.quoted[i] || !parse_number(w[i], d)) bad(std::string(what) + " must be a number, not \"" + w[i] + "\"");
    return d;
  };
  auto cond = [&](std::size_t i) {
    std::size_t n = expr_size(w, i);
    if (w[i] == "flag" && !flags().find(w[i + 1])) bad("unknown flag \"" + w[i + 1] + "\"");
    if (i + n >= w.size() || !contains(kOps, w[i + n])) bad("a condition is EXPR OP VALUE, with OP one of == != < <= > >=");
    if (i + n + 1 >= w.size()) bad("the condition has no value to compare with");
    parse_value(w[i + n + 1], line.quoted[i + n + 1]);
    return i + n + 2;
  };
  if (cmd == "frames") {
    need(2);
    double n = number(1, "the number of frames");
    if (n < 0 || std::floor(n) != n) bad("the number of frames must be a whole number, at least 0");
  } else if (cmd == "seconds") {
    need(2);
    if (number(1, "the seconds") < 0) bad("the seconds must not be negative");
  } else if (cmd == "until") {
    std::size_t end = cond(1);
    if (end != w.size()) {
      if (w[end] != "within" || end + 2 != w.size()) bad("after the condition only \"within SECONDS\" may follow");
      number(end + 1, "the seconds after within");
    }
  } else if (cmd == "expect") {
    if (cond(1) != w.size()) bad("\"expect\" takes one condition");
  } else if (cmd == "touch") {
    need(5);
    if (w[1] != "begin" && w[1] != "move" && w[1] != "end" && w[1] != "cancel")
      bad("the touch phase is begin, move, end or cancel, not \"" + w[1] + "\"");
    number(2, "the finger id");
    number(3, "x");
    number(4, "y");
  } else if (cmd == "tap") {
    if (w.size() == 3) {
      number(1, "x");
      number(2, "y");
    } else if (w.size() != 2) {
      bad("\"tap\" takes X Y or the name of a screen texture");
    }
  } else if (cmd == "press") {
    need(3);
    number(1, "x");
    number(2, "y");
  } else if (cmd == "release" || cmd == "dump" || cmd == "quit") {
    need(1);
  } else if (cmd == "key") {
    need(3);
    if (w[1] != "down" && w[1] != "up") bad("\"key\" is followed by down or up");
    if (!Input::is_key_name(w[2])) bad("unknown key \"" + w[2] + "\"");
  } else if (cmd == "load") {
    need(2);
  } else if (cmd == "set") {
    need(3);
    if (!flags().find(w[1])) bad("unknown flag \"" + w[1] + "\"");
    parse_value(w[2], line.quoted[2]);
  } else if (cmd == "setfield") {
    if (w.size() < 3) bad("\"setfield\" takes NAME.Class.field and a value");
  } else if (cmd == "pref") {
    need(4);
    if (w[1] == "int") {
      double d = number(3, "the value");
      if (std::floor(d) != d || d < -2147483648.0 || d > 2147483647.0) bad("pref int takes a 32-bit whole number");
    } else if (w[1] == "text") {
      if (!line.quoted[3]) bad("pref text takes a \"quoted text\"");
    } else {
      bad("\"pref\" is followed by int or text");
    }
  } else if (cmd == "timescale") {
    need(2);
    if (number(1, "the time scale") < 0) bad("the time scale must not be negative");
  } else if (cmd == "print") {
    if (w.size() < 2 || 1 + expr_size(w, 1) != w.size()) bad("\"print\" takes one expression");
    if (w[1] == "flag" && !flags().find(w[2])) bad("unknown flag \"" + w[2] + "\"");
  } else if (cmd == "screenshot") {
    need(2);
  } else {
    bad("unknown command \"" + cmd + "\"");
  }
}

void ScriptRunner::execute(const Line& line) {
  const auto& w = line.words;
  const std::string& cmd = w[0];
  Evaluator ev{runtime_};
  auto num = [&](std::size_t i) { return std::strtod(w[i].c_str(), nullptr); };
  auto holds = [&](std::size_t i, Json& value_out) {
    std::size_t n = expr_size(w, i);
    Json target = parse_value(w[i + n + 1], line.quoted[i + n + 1]);
    value_out = ev.eval(w, i, &target);
    return compare(value_out, w[i + n], target);
  };
  auto cond_text = [&](std::size_t from, std::size_t to) {
    std::string s;
    for (std::size_t i = from; i < to; ++i) s += (i > from ? " " : "") + w[i];
    return s;
  };

  if (cmd == "frames") {
    for (long n = static_cast<long>(num(1)); n > 0; --n) step();
  } else if (cmd == "seconds") {
    const double until = runtime_.clock.real_time() + num(1);
    while (runtime_.clock.real_time() + 1e-9 < until) step();
  } else if (cmd == "until") {
    std::size_t n = expr_size(w, 1);
    double limit = 60;
    if (w.size() > n + 3) limit = num(n + 4);
    const double start = runtime_.clock.real_time();
    Json value;
    while (!holds(1, value)) {
      if (runtime_.clock.real_time() - start + 1e-9 >= limit) {
        std::ostringstream msg;
        msg << "until " << cond_text(1, n + 3) << ": not reached within " << limit << " s (the value is "
            << show(value) << ")";
        throw script::ScriptError{1, msg.str()};
      }
      step();
    }
  } else if (cmd == "expect") {
    Json value;
    if (!holds(1, value)) throw script::ScriptError{1, "expect " + cond_text(1, w.size()) + ": the value is " + show(value)};
  } else if (cmd == "touch") {
    static const std::map<std::string, TouchPhase> phases = {{"begin", TouchPhase::Began},
                                                             {"move", TouchPhase::Moved},
                                                             {"end", TouchPhase::Ended},
                                                             {"cancel", TouchPhase::Cancelled}};
    input_.feed_touch(static_cast<int>(num(2)), phases.at(w[1]), Vec2(num(3), num(4)));
  } else if (cmd == "tap") {
    Vec2 at;
    if (w.size() == 3) {
      at = Vec2(num(1), num(2));
    } else {
      SceneObject* o = runtime_.world.find(w[1]);
      if (!o) bad("no active object named \"" + w[1] + "\" to tap");
      auto x = read_object_property(*o, "rect.x"), y = read_object_property(*o, "rect.y");
      auto rw = read_object_property(*o, "rect.w"), rh = read_object_property(*o, "rect.h");
      if (!x || !y || !rw || !rh) bad("\"" + w[1] + "\" has no screen rectangle to tap");
      at = Vec2(x->get<double>() + rw->get<double>() / 2, y->get<double>() + rh->get<double>() / 2);
    }
    input_.feed_pointer_down(at);
    step();
    input_.feed_pointer_up();
    step();
  } else if (cmd == "press") {
    input_.feed_pointer_down(Vec2(num(1), num(2)));
  } else if (cmd == "release") {
    input_.feed_pointer_up();
  } else if (cmd == "key") {
    input_.feed_key(w[2], w[1] == "down");
  } else if (cmd == "load") {
    if (!runtime_.resources.scene_file(w[1])) bad("no scene named \"" + w[1] + "\"");
    runtime_.request_load(w[1]);
  } else if (cmd == "set") {
    std::string err = flags().find(w[1])->set(parse_value(w[2], line.quoted[2]));
    if (!err.empty()) bad("flag " + w[1] + ": " + err);
  } else if (cmd == "setfield") {
    std::string name, cls, field;
    split_field_path(w[1], name, cls, field);
    // A vector or list may be written with spaces: the value is the rest of the line.
    Json value;
    if (w.size() == 3) {
      value = parse_value(w[2], line.quoted[2]);
    } else {
      std::string rest = cond_text(2, w.size());
      try {
        value = Json::parse(rest);
      } catch (const Json::exception&) {
        bad("\"" + rest + "\" is not a value");
      }
    }
    auto [component, info] = ev.find_field(name, cls, field);
    NameResolver resolve = [this](const std::string& n) { return runtime_.world.find_any(n); };
    std::string err = info->set(*component, value, resolve);
    if (!err.empty()) bad(cls + "." + field + ": " + err);
  } else if (cmd == "pref") {
    if (w[1] == "int")
      store(runtime_).write_int(w[2], static_cast<int>(num(3)));
    else
      store(runtime_).write_text(w[2], w[3]);
  } else if (cmd == "timescale") {
    runtime_.clock.set_time_scale(static_cast<float>(num(1)));
  } else if (cmd == "print") {
    out_ << show(ev.eval(w, 1, nullptr)) << std::endl;
  } else if (cmd == "dump") {
    // In a fixed order (flags as registered, prefs by key), so that two dumps compare as text.
    nlohmann::ordered_json flag_values = nlohmann::ordered_json::object();
    for (const auto& f : flags().all()) flag_values[f.name] = f.get();
    nlohmann::ordered_json prefs = nlohmann::ordered_json::object();
    for (const auto& e : store(runtime_).entries())
      prefs[e.key] = e.is_text ? nlohmann::ordered_json(e.text_value) : nlohmann::ordered_json(e.int_value);
    nlohmann::ordered_json d;
    d["scene"] = runtime_.scene_name();
    d["time"] = seconds_value(runtime_.clock.scene_time());
    d["timescale"] = readable(runtime_.clock.time_scale());
    d["frame"] = runtime_.clock.frame_count();
    d["flags"] = flag_values;
    d["prefs"] = prefs;
    out_ << d.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << std::endl;
  } else if (cmd == "screenshot") {
    if (!runtime_.screenshot) bad("this build has no renderer to take a screenshot with");
    std::string err = runtime_.screenshot(w[1]);
    if (!err.empty()) bad("screenshot " + w[1] + ": " + err);
  } else if (cmd == "quit") {
    throw script::ScriptError{0, ""};
  }
}

ScriptResult ScriptRunner::run(const std::string& text, const std::string& file) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    try {
      Words words = split(raw);
      if (words.words.empty()) continue;
      Line line{number, std::move(words.words), std::move(words.quoted)};
      check(line);
      lines.push_back(std::move(line));
    } catch (const script::ScriptError& f) {
      return {f.code, file + ":" + std::to_string(number) + ": " + f.message};
    }
  }
  for (const Line& line : lines) {
    try {
      execute(line);
    } catch (const script::ScriptError& f) {
      if (f.code == 0) return {};
      return {f.code, file + ":" + std::to_string(line.number) + ": " + f.message};
    }
  }
  return {};
}

}  // namespace engine
