// The registry of component classes by name: how to make one, its authored fields (what a scene
// file may set and the script runner may read and write) and its callable methods (what delayed
// calls and tween completions may name). The game registers its classes at start-up; the engine
// registers its own. Knows nothing of scene files beyond turning one JSON value into one field.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/arena.hpp"
#include "engine/core/component.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/values.hpp"

namespace engine {

using Json = nlohmann::json;

// Resolves an object reference written in a file or a script by the name of the object.
using NameResolver = std::function<SceneObject*(const std::string&)>;

struct FieldInfo {
  std::string name;
  std::string
      type;  // "number", "int", "bool", "text", "vector", "colour", "object", "resource", "curve", "list of ..."
  // Writes the field from JSON; returns an error text, empty on success.
  std::function<std::string(Component&, const Json&, const NameResolver&)> set;
  std::function<Json(const Component&)> get;
};

struct ClassInfo {
  std::string name;
  bool is_behaviour = false;
  std::uint8_t hooks = 0xff;  // of a behaviour class: the frame calls it overrides (kUses... bits, behaviour.hpp)
  std::function<std::shared_ptr<Component>()> make;
  std::vector<FieldInfo> fields;
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods;

  const FieldInfo* field(std::string_view field_name) const;
  const std::function<void(Component&)>* method(std::string_view method_name) const;
};

// Conversions between JSON and field types; each returns an error text, empty on success.
namespace field_json {
std::string read(const Json& j, float& out, const NameResolver&);
std::string read(const Json& j, int& out, const NameResolver&);
std::string read(const Json& j, bool& out, const NameResolver&);
std::string read(const Json& j, std::string& out, const NameResolver&);
std::string read(const Json& j, Vec2& out, const NameResolver&);
std::string read(const Json& j, Vec3& out, const NameResolver&);
std::string read(const Json& j, Colour& out, const NameResolver&);
std::string read(const Json& j, ObjectRef& out, const NameResolver&);
std::string read(const Json& j, ResourceRef& out, const NameResolver&);
// A curve is a list of keys, each [position, value], [position, value, slope] or
// [position, value, slope in, slope out], in increasing order of position.
std::string read(const Json& j, Curve& out, const NameResolver&);
Json write(float v);
Json write(int v);
Json write(bool v);
Json write(const std::string& v);
Json write(const Vec2& v);
Json write(const Vec3& v);
Json write(const Colour& v);
Json write(const ObjectRef& v);
Json write(const ResourceRef& v);
Json write(const Curve& v);
template <class T>
std::string read(const Json& j, std::vector<T>& out, const NameResolver& resolve) {
  if (!j.is_array()) return "expected a list";
  std::vector<T> items(j.size());
  for (std::size_t i = 0; i < j.size(); ++i) {
    std::string err = read(j[i], items[i], resolve);
    if (!err.empty()) return "item " + std::to_string(i) + ": " + err;
  }
  out = std::move(items);
  return {};
}
template <class T>
Json write(const std::vector<T>& v) {
  Json j = Json::array();
  for (const auto& item : v) j.push_back(write(item));
  return j;
}
template <class T>
const char* type_name();
}  // namespace field_json

template <class T>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class F>
  ClassBuilder& field(std::string name, F T::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.type = field_json::type_name<F>();
    f.set = [member](Component& c, const Json& j, const NameResolver& r) {
      return field_json::read(j, static_cast<T&>(c).*member, r);
    };
    f.get = [member](const Component& c) { return field_json::write(static_cast<const T&>(c).*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  // A field the class has from a base class of its own (a car's settings on every kind of car).
  template <class F, class B>
  requires(std::is_base_of_v<B, T> && !std::is_same_v<B, T>) ClassBuilder& field(std::string name, F B::*member) {
    return field(std::move(name), static_cast<F T::*>(member));
  }

  ClassBuilder& method(std::string name, void (T::*fn)()) {
    info_.methods[std::move(name)] = [fn](Component& c) { (static_cast<T&>(c).*fn)(); };
    return *this;
  }

 private:
  ClassInfo& info_;
};

class ClassRegistry {
 public:
  // Registers T under `name`. T may declare `static void describe(ClassBuilder<T>&)` to list its
  // fields and methods. Registering a name twice replaces the earlier class.
  template <class T>
  void add(const std::string& name) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->is_behaviour = is_behaviour_class<T>();
    if constexpr (is_behaviour_class<T>()) {
      info->hooks = hooks_of_class<T>();
      hooks_by_type_[typeid(T)] = info->hooks;
    }
    ClassInfo* raw = info.get();
    info->make = [raw]() -> std::shared_ptr<Component> {
      auto c = std::allocate_shared<T>(ArenaAllocator<T>{});
      c->info_ = raw;
      return c;
    };
    ClassBuilder<T> builder(*info);
    if constexpr (requires { T::describe(builder); }) T::describe(builder);
    classes_[name] = std::move(info);
  }

  const ClassInfo* find(std::string_view name) const;
  // Makes a component of the named class, or null for an unknown name.
  std::shared_ptr<Component> make(std::string_view name) const;
  // The frame calls a behaviour of this type overrides (kUses... bits, behaviour.hpp); every one for a type that
  // was never registered, since nothing is known of it.
  std::uint8_t hooks_of(const std::type_info& type) const;

 private:
  template <class T>
  static constexpr bool is_behaviour_class();
  template <class T>
  static constexpr std::uint8_t hooks_of_class();
  std::unordered_map<std::type_index, std::uint8_t> hooks_by_type_;
  std::map<std::string, std::unique_ptr<ClassInfo>, std::less<>> classes_;
};

// The process's registry.
ClassRegistry& classes();

}  // namespace engine

#include "engine/core/behaviour.hpp"

template <class T>
constexpr bool engine::ClassRegistry::is_behaviour_class() {
  return std::is_base_of_v<Behaviour, T>;
}

template <class T>
constexpr std::uint8_t engine::ClassRegistry::hooks_of_class() {
  return hooks_used<T>();
}
