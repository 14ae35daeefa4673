#include "engine/core/scene_file.hpp"

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/json_text.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/world.hpp"

namespace engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

std::string ContentError::text() const {
  std::string s = file;
  if (!where.empty()) s += ": " + where;
  return s + ": " + message;
}

namespace {

// What one file may hold and what one load may build: past these a file is refused with the
// limit it broke, instead of running the stack or the memory out.
constexpr int kMaxJsonDepth = 256;
constexpr int kMaxObjectDepth = 64;
constexpr std::size_t kMaxObjectsPerLoad = 100000;

struct Parsed {
  std::string file;  // where the template was found
  std::optional<Json> json;
  std::optional<ContentError> error;
};

std::map<std::string, std::shared_ptr<Parsed>>& template_cache() {
  static std::map<std::string, std::shared_ptr<Parsed>> cache;
  return cache;
}

Parsed parse_file(const fs::path& file) {
  Parsed p;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    p.error = ContentError{file.string(), "", "cannot be read"};
    return p;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  Json json;
  if (auto e = parse_json_text(ss.str(), json, kMaxJsonDepth)) {
    p.error = ContentError{file.string(), e->place(), e->message};
    return p;
  }
  p.json = std::move(json);
  return p;
}

// One load's count of objects, shared by the builders of the file and of every template in it.
struct LoadBudget {
  std::size_t objects = 0;
};

// Builds objects from JSON into unborn objects; on a fault it records the error and stops.
class Builder {
 public:
  Builder(World& world, std::string file, int depth, LoadBudget& budget, bool scene_file = false)
      : world_(world), file_(std::move(file)), depth_(depth), scene_file_(scene_file), budget_(budget) {}

  // `level` is how deep in the hierarchy the object sits (1 for a root), counted through
  // template instances, so that a chain of templates cannot nest past the limit either.
  SceneObject* object(const Json& j, const std::string& where, SceneObject* parent, int level) {
    if (failed()) return nullptr;
    if (!j.is_object()) return fail(where, "expected an object entry");
    if (level > kMaxObjectDepth)
      return fail(where, "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    static const std::set<std::string> keys = {"name",     "tag",        "layer",   "active",
                                               "position", "rotation",   "scale",   "survives_loads",
                                               "template", "components", "children"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!keys.count(it.key())) return fail(where + "/" + it.key(), "unknown key \"" + it.key() + "\"");

    SceneObject* o = nullptr;
    if (j.contains("template")) {
      if (!j["template"].is_string()) return fail(where + "/template", "expected a template path");
      o = nested_template(j["template"].get<std::string>(), where + "/template", parent, level);
      if (!o) return nullptr;
    } else {
      if (++budget_.objects > kMaxObjectsPerLoad)
        return fail(where, "the load would build more than " + std::to_string(kMaxObjectsPerLoad) + " objects");
      o = world_.create_unborn("", parent);
      o->from_file = true;
      made_.push_back(o);
    }
    if (j.contains("name")) {
      if (!j["name"].is_string()) return fail(where + "/name", "expected a text");
      o->name = j["name"].get<std::string>();
    } else if (!j.contains("template")) {
      return fail(where, "an object needs a \"name\"");
    }
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) return fail(where + "/tag", "expected a text");
      o->tag = j["tag"].get<std::string>();
    }
    if (j.contains("layer")) {
      const Json& l = j["layer"];
      if (!l.is_number_integer() || l.get<std::int64_t>() < 0 || l.get<std::int64_t>() > 31)
        return fail(where + "/layer", "expected a layer from 0 to 31");
      o->layer = l.get<int>();
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) return fail(where + "/active", "expected true or false");
      o->set_active(j["active"].get<bool>());
    }
    if (j.contains("survives_loads")) {
      if (!j["survives_loads"].is_boolean()) return fail(where + "/survives_loads", "expected true or false");
      if (j["survives_loads"].get<bool>()) o->set_survives_loads();
    }
    Vec3 v;
    if (j.contains("position")) {
      if (!vec3(j["position"], where + "/position", v)) return nullptr;
      o->set_local_position(v);
    }
    if (j.contains("rotation")) {
      if (!vec3(j["rotation"], where + "/rotation", v)) return nullptr;
      o->set_local_rotation(Quat(glm::radians(v)));
    }
    if (j.contains("scale")) {
      if (!vec3(j["scale"], where + "/scale", v)) return nullptr;
      o->set_local_scale(v);
    }
    name_in_file(o->name, o);
    if (j.contains("components")) {
      const Json& cs = j["components"];
      if (!cs.is_array()) return fail(where + "/components", "expected a list");
      for (std::size_t i = 0; i < cs.size(); ++i)
        if (!component(*o, cs[i], where + "/components/" + std::to_string(i))) return nullptr;
    }
    if (j.contains("children")) {
      const Json& ch = j["children"];
      if (!ch.is_array()) return fail(where + "/children", "expected a list");
      std::set<std::string> siblings;
      for (std::size_t i = 0; i < ch.size(); ++i) {
        const std::string child_where = where + "/children/" + std::to_string(i);
        SceneObject* child = object(ch[i], child_where, o, level + 1);
        if (!child) return nullptr;
        note_sibling(siblings, child->name, child_where);
      }
    }
    return o;
  }

  // Object references are set once every object of the file exists.
  bool resolve_references() {
    NameResolver resolve = [this](const std::string& n) -> SceneObject* {
      auto it = by_name_.find(n);
      if (it != by_name_.end()) return it->second;
      // A scene is built while the old one still stands: only what survives the load may be named.
      SceneObject* o = world_.find_any(n);
      return o && (!scene_file_ || o->survives_loads()) ? o : nullptr;
    };
    for (auto& r : refs_) {
      if (std::string name = ambiguous_name(*r.value); !name.empty()) {
        fail(r.where, "\"" + name + "\" names more than one object of this file");
        return false;
      }
      std::string err = r.field->set(*r.component, *r.value, resolve);
      if (!err.empty()) {
        fail(r.where, err);
        return false;
      }
    }
    return true;
  }

  bool failed() const { return error_.has_value(); }
  const std::optional<ContentError>& error() const { return error_; }
  const std::vector<SceneObject*>& made() const { return made_; }
  void adopt_error(const ContentError& e) { error_ = e; }

  // Objects of different parents may share a name (the game finds the active one); two children
  // of one parent cannot be told apart by anything, so that is worth a word.
  void note_sibling(std::set<std::string>& seen, const std::string& name, const std::string& where) {
    if (!seen.insert(name).second && warned_names_.insert(name).second)
      warn_once(file_ + ": " + where + ": another object of the same parent is already named \"" + name + "\"");
  }

 private:
  struct PendingRef {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    std::string where;
  };

  // A name given twice in the file (written twice, or brought twice by template instances)
  // binds no reference: which one was meant cannot be known.
  void name_in_file(const std::string& name, SceneObject* o) {
    auto [it, added] = by_name_.emplace(name, o);
    if (!added && it->second != o) ambiguous_.insert(name);
  }

  // The first name in a reference (a text or a list of texts) that names more than one object.
  std::string ambiguous_name(const Json& value) const {
    if (value.is_string()) return ambiguous_.count(value.get<std::string>()) ? value.get<std::string>() : "";
    if (value.is_array())
      for (const Json& item : value)
        if (item.is_string() && ambiguous_.count(item.get<std::string>())) return item.get<std::string>();
    return "";
  }

  SceneObject* fail(const std::string& where, const std::string& message) {
    if (!error_) error_ = ContentError{file_, where, message};
    return nullptr;
  }

  bool vec3(const Json& j, const std::string& where, Vec3& out) {
    std::string err = field_json::read(j, out, nullptr);
    if (!err.empty()) {
      fail(where, err);
      return false;
    }
    return true;
  }

  bool component(SceneObject& o, const Json& j, const std::string& where) {
    if (!j.is_object() || !j.contains("class") || !j["class"].is_string())
      return fail(where, "a component needs a \"class\""), false;
    const std::string cls = j["class"].get<std::string>();
    const ClassInfo* info = classes().find(cls);
    if (!info) return fail(where + "/class", "unknown class \"" + cls + "\""), false;
    std::shared_ptr<Component> c = info->make();
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (it.key() == "class") continue;
      if (it.key() == "enabled") {
        // A behaviour may start switched off, for another to switch on later.
        Behaviour* b = c->as_behaviour();
        if (!b)
          return fail(where + "/enabled", "class \"" + cls + "\" is no behaviour and cannot be switched off"), false;
        if (!it.value().is_boolean()) return fail(where + "/enabled", "expected true or false"), false;
        b->set_enabled(it.value().get<bool>());
        continue;
      }
      const FieldInfo* f = info->field(it.key());
      const std::string fw = where + "/" + it.key();
      if (!f) return fail(fw, "class \"" + cls + "\" has no field \"" + it.key() + "\""), false;
      if (f->type.find("object") != std::string::npos) {
        refs_.push_back({c.get(), f, &it.value(), fw});
        continue;
      }
      std::string err = f->set(*c, it.value(), nullptr);
      if (!err.empty()) return fail(fw, err), false;
      if (f->type == "resource" || f->type == "list of resource") note_resources(it.value(), fw, o.name);
    }
    // Attached to an unborn object: no lifecycle call yet.
    o.add_component(std::move(c));
    return true;
  }

  // So that a missing resource's warning can say which file and object asked for it.
  void note_resources(const Json& value, const std::string& where, const std::string& object_name) {
    const std::string asker = file_ + ": " + where + " (object \"" + object_name + "\")";
    if (value.is_string()) resources().note_asker(value.get<std::string>(), asker);
    if (value.is_array())
      for (const Json& item : value)
        if (item.is_string()) resources().note_asker(item.get<std::string>(), asker);
  }

  SceneObject* nested_template(const std::string& path, const std::string& where, SceneObject* parent, int level);

  World& world_;
  std::string file_;
  int depth_;
  bool scene_file_;
  std::vector<SceneObject*> made_;
  LoadBudget& budget_;
  std::map<std::string, SceneObject*> by_name_;
  std::set<std::string> ambiguous_;
  std::set<std::string> warned_names_;
  std::vector<PendingRef> refs_;
  std::optional<ContentError> error_;
  std::vector<std::shared_ptr<Parsed>> keep_alive_;
};

std::shared_ptr<Parsed> parsed_template(const std::string& path) {
  auto& cache = template_cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto p = std::make_shared<Parsed>();
  if (!Resources::is_safe_path(path)) {
    p->error = ContentError{path, "", "template path refused: it must stay inside the content folder"};
  } else if (std::string refusal; auto file = resources().locate(path, {".json"}, false, &refusal)) {
    *p = parse_file(*file);
    p->file = file->string();
    if (p->json && (!p->json->is_object() || !p->json->contains("object") || p->json->size() != 1))
      p->error = ContentError{file->string(), "", "a template holds exactly one \"object\""};
  } else if (!refusal.empty()) {
    p->error = ContentError{path, "", refusal};
  } else {
    p->error = ContentError{path, "", "no such template (content/resources/" + path + ".json)"};
  }
  cache[path] = p;
  return p;
}

SceneObject* Builder::nested_template(const std::string& path, const std::string& where, SceneObject* parent,
                                      int level) {
  if (depth_ > 16) return fail(where, "templates nest too deeply (a template that contains itself?)");
  auto p = parsed_template(path);
  keep_alive_.push_back(p);
  if (p->error) return fail(where, p->error->text());
  Builder inner(world_, p->file, depth_ + 1, budget_, scene_file_);
  SceneObject* root = inner.object((*p->json)["object"], "/object", parent, level);
  // What the instance holds may be named by the rest of the file too (its root by the name the
  // entry gives it, once it has it).
  for (SceneObject* o : inner.made()) {
    made_.push_back(o);
    if (o != root) name_in_file(o->name, o);
  }
  if (!inner.failed()) inner.resolve_references();
  if (inner.failed()) return fail(where, inner.error()->text());
  return root;
}

void discard(World& world, const std::vector<SceneObject*>& made) { world.discard_unborn(made); }

}  // namespace

BuildResult build_scene_file(World& world, const fs::path& file) {
  BuildResult result;
  Parsed p = parse_file(file);
  if (p.error) {
    result.error = p.error;
    return result;
  }
  const Json& j = *p.json;
  if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array() || j.size() != 1) {
    result.error = ContentError{file.string(), "", "a scene holds exactly one list \"objects\""};
    return result;
  }
  LoadBudget budget;
  Builder b(world, file.string(), 0, budget, true);
  const Json& list = j["objects"];
  std::set<std::string> roots;
  for (std::size_t i = 0; i < list.size() && !b.failed(); ++i) {
    const std::string where = "/objects/" + std::to_string(i);
    if (SceneObject* o = b.object(list[i], where, nullptr, 1)) {
      result.roots.push_back(o);
      b.note_sibling(roots, o->name, where);
    }
  }
  if (!b.failed()) b.resolve_references();
  if (b.failed()) {
    discard(world, b.made());
    result.roots.clear();
    result.error = b.error();
    return result;
  }
  result.made = b.made();
  return result;
}

BuildResult instantiate_template(World& world, const std::string& path, const Vec3& position, const Quat& rotation,
                                 SceneObject* parent) {
  BuildResult result;
  LoadBudget budget;
  Builder b(world, "(instance)", 0, budget);
  Json entry = {{"template", path}};
  int level = 1;
  for (const SceneObject* p = parent; p; p = p->parent()) ++level;
  SceneObject* root = b.object(entry, "", parent, level);
  if (b.failed()) {
    discard(world, b.made());
    // The fault lies inside the template; its message already names the file and the place.
    result.error = ContentError{"template \"" + path + "\"", "", b.error()->message};
    return result;
  }
  root->set_position(position);
  root->set_rotation(rotation);
  result.made = b.made();
  world.bring_to_life(result.made);
  result.roots.push_back(root);
  return result;
}

namespace {

// An entry for `o` and what the files built below it, as a scene file would hold them: its
// registered components with the current values of their fields (object references by name).
Json object_entry(const SceneObject& o) {
  Json entry = {{"name", o.name},
                {"tag", o.tag},
                {"layer", o.layer},
                {"active", o.active_self()},
                {"position", field_json::write(o.local_position())},
                {"scale", field_json::write(o.local_scale())}};
  Json components = Json::array();
  for (const auto& c : o.components()) {
    const ClassInfo* info = c->class_info();
    if (!info) continue;
    Json item = {{"class", info->name}};
    // Only what differs from a fresh one, as a file would say it: a default that no file can
    // write (a distance of infinity) stays the default.
    const std::shared_ptr<Component> fresh = info->make();
    for (const FieldInfo& f : info->fields)
      if (Json value = f.get(*c); value != f.get(*fresh)) item[f.name] = std::move(value);
    if (const Behaviour* b = c->as_behaviour(); b && !b->enabled()) item["enabled"] = false;
    components.push_back(std::move(item));
  }
  if (!components.empty()) entry["components"] = std::move(components);
  Json children = Json::array();
  for (const SceneObject* child : o.children())
    if (child->from_file) children.push_back(object_entry(*child));
  if (!children.empty()) entry["children"] = std::move(children);
  return entry;
}

// The rotations exactly, which the entry's Euler angles may have rounded; the copy has the same
// file-built shape as the original.
void copy_rotations(const SceneObject& from, SceneObject& to) {
  to.set_local_rotation(from.local_rotation());
  std::vector<const SceneObject*> kept;
  for (const SceneObject* c : from.children())
    if (c->from_file) kept.push_back(c);
  for (std::size_t i = 0; i < kept.size() && i < to.children().size(); ++i) copy_rotations(*kept[i], *to.children()[i]);
}
}  // namespace

BuildResult copy_object(World& world, const SceneObject& original) {
  BuildResult result;
  LoadBudget budget;
  Builder b(world, "(copy of \"" + original.name + "\")", 0, budget);
  int level = 1;
  for (const SceneObject* p = original.parent(); p; p = p->parent()) ++level;
  // Kept until the references are resolved: they point into it.
  const Json entry = object_entry(original);
  SceneObject* root = b.object(entry, "", original.parent(), level);
  if (!b.failed()) b.resolve_references();
  if (b.failed()) {
    discard(world, b.made());
    result.error = b.error();
    return result;
  }
  copy_rotations(original, *root);
  result.made = b.made();
  world.bring_to_life(result.made);
  result.roots.push_back(root);
  return result;
}

void clear_template_cache() { template_cache().clear(); }

}  // namespace engine
