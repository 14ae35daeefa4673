/*
 * Wraps each variable's address in two closures, one reading it as JSON and one checking a JSON
 * value before writing, so a refused value leaves the variable unchanged and comes back as an
 * error text. The addresses are borrowed, so a registered variable must outlive every use of its
 * entry.
 */
#include "engine/core/flags.hpp"

#include "engine/core/class_registry.hpp"
#include "engine/core/object_properties.hpp"

#include <cassert>
#include <cmath>

namespace engine {

void FlagRegistry::insert(FlagInfo info) {
  assert(!find(info.name) && "a flag is registered once");
  flags_.push_back(std::move(info));
}

void FlagRegistry::add(std::string name, bool* flag) {
  insert({std::move(name), "bool", [flag] { return nlohmann::json(*flag); },
          [flag](const nlohmann::json& j) -> std::string {
            if (!j.is_boolean()) return "expected true or false";
            *flag = j.get<bool>();
            return {};
          }});
}

void FlagRegistry::add(std::string name, int* flag) {
  insert({std::move(name), "int", [flag] { return nlohmann::json(*flag); },
          [flag](const nlohmann::json& j) -> std::string {
            if (!j.is_number()) return "expected a whole number";
            double d = j.get<double>();
            // The range test must precede the cast, which is undefined for a double outside int.
            // So 3.0 is stored as 3 and 3.5 is refused; the limit is symmetric, so -2147483648 is
            // refused too.
            if (std::floor(d) != d || std::fabs(d) > 2147483647.0) return "expected a whole number";
            *flag = static_cast<int>(d);
            return {};
          }});
}

void FlagRegistry::add(std::string name, float* flag) {
  insert({std::move(name), "float", [flag] { return nlohmann::json(readable(*flag)); },
          [flag](const nlohmann::json& j) -> std::string {
            float f = 0;
            // Read into a local first, so a failed read cannot disturb the flag.
            std::string err = field_json::read(j, f, nullptr);
            if (err.empty()) *flag = f;
            return err;
          }});
}

void FlagRegistry::add(std::string name, Text* flag) {
  insert({std::move(name), "text", [flag] { return *flag ? nlohmann::json(**flag) : nlohmann::json(nullptr); },
          [flag](const nlohmann::json& j) -> std::string {
            if (j.is_null()) {
              flag->reset();
              return {};
            }
            if (!j.is_string()) return "expected a quoted text";
            *flag = j.get<std::string>();
            return {};
          }});
}

void FlagRegistry::add_instance(std::string name, std::function<const Component*()> get) {
  insert({std::move(name), "instance",
          [get] {
            const Component* c = get();
            if (!c) return nlohmann::json(nullptr);
            // A shared pointer can keep the component alive after its object is destroyed, so the
            // object is tested separately before its name is read.
            return c->object() ? nlohmann::json(c->object()->name) : nlohmann::json("(scene unloaded)");
          },
          [](const nlohmann::json&) -> std::string { return "a published instance cannot be set"; }});
}

const FlagInfo* FlagRegistry::find(std::string_view name) const {
  for (const auto& f : flags_)
    if (f.name == name) return &f;
  return nullptr;
}

FlagRegistry& flags() {
  static FlagRegistry r;
  return r;
}

}  // namespace engine
