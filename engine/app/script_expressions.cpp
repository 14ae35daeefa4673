/*
 * Reads the running game afresh on each call and gives the result as JSON, for conditions and
 * `print`. One-word expressions are answered first, then those whose kind is named, and what
 * remains is read as an object's property. `find_field` is shared with `setfield`, so reading and
 * writing a field resolve its path alike.
 */
#include "engine/app/script_expressions.hpp"

#include "engine/audio/volume.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/flags.hpp"
#include "engine/core/object_properties.hpp"
#include "engine/core/runtime.hpp"
#include "engine/platform/platform_module.hpp"
#include "engine/screen/input.hpp"
#include "engine/store/store_module.hpp"

namespace engine::script {

Json evaluate(Runtime& rt, const std::vector<std::string>& w, std::size_t i, const Json* hint) {
  const std::string& kind = w[i];
  if (kind == "scene") return rt.scene_name();
  if (kind == "time") return seconds_value(rt.clock.scene_time());
  if (kind == "timescale") return readable(rt.clock.time_scale());
  if (kind == "frame") return rt.clock.frame_count();
  if (kind == "volume") return readable(master_volume());
  if (kind == "adcard") return Platform::current() ? Json(Platform::current()->card()) : Json("");
  if (kind == "notice") return store(rt).unsaved_notice();
  if (kind == "opened") return Platform::current() ? static_cast<int>(Platform::current()->web().opened().size()) : 0;
  // Read only after the one-word kinds have returned, since such a word may be the last of the
  // line.
  const std::string& arg = w[i + 1];
  if (kind == "flag") {
    const FlagInfo* f = flags().find(arg);
    if (!f) bad("unknown flag \"" + arg + "\"");
    return f->get();
  }
  if (kind == "pref") {
    ProgressStore& s = store(rt);
    // The hint's type picks the read. Without one, as in `print`, the stored entry decides, and a
    // key that is not stored gives 0.
    if (hint && hint->is_string()) return s.read_text(arg);
    if (hint && hint->is_number()) return s.read_int(arg);
    for (const auto& e : s.entries())
      if (e.key == arg) return e.is_text ? Json(e.text_value) : Json(e.int_value);
    return 0;
  }
  if (kind == "axis" || kind == "button") {
    const bool axis = kind == "axis";
    // An axis may be Horizontal or Vertical, a button only Jump.
    if (axis ? arg != "Horizontal" && arg != "Vertical" : arg != "Jump")
      bad(std::string("unknown ") + (axis ? "axis \"" : "button \"") + arg + "\"");
    const Input* in = rt.module<Input>();
    if (!in) bad("there is no input to read");
    return axis ? Json(readable(in->axis(arg))) : Json(in->button_held(arg));
  }
  if (kind == "field") {
    std::string name, cls, field;
    split_field_path(arg, name, cls, field);
    auto [component, info] = find_field(rt, name, cls, field);
    return info->get(*component);
  }
  // The kind is not tested again: whatever gets this far is taken as a property path.
  std::string name, prop;
  split_property_path(arg, name, prop);
  SceneObject* o = rt.world.find_any(name);
  if (!o) bad("no object named \"" + name + "\"");
  auto v = read_object_property(*o, prop);
  if (!v) bad("object \"" + name + "\" has no " + prop + " (it lacks the part that property belongs to)");
  return *v;
}

// Takes the first component whose class name matches exactly. The object keeps ownership of it, so
// callers use the pointer at once and do not hold it across frames.
std::pair<Component*, const FieldInfo*> find_field(Runtime& rt, const std::string& name, const std::string& cls,
                                                   const std::string& field) {
  SceneObject* o = rt.world.find_any(name);
  if (!o) bad("no object named \"" + name + "\"");
  for (const auto& c : o->components()) {
    const ClassInfo* info = c->class_info();
    // A component without class information cannot be named by a script and is passed over.
    if (!info || info->name != cls) continue;
    const FieldInfo* f = info->field(field);
    if (!f) bad("class " + cls + " lists no field \"" + field + "\"");
    return {c.get(), f};
  }
  bad("object \"" + name + "\" has no " + cls);
}

}  // namespace engine::script
