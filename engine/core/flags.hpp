// The registry of game flags: process-wide variables owned by game classes (`Move.finishcount`),
// each listed once by "Class.field" with its type and address, so that the script runner can read
// and write them by name and `dump` can list them all. Text flags start as the null text
// (std::nullopt), which compares unequal to every name, as the empty text does. Published instances
// (`Leveltarget.mee`) are listed too, read-only, as the name of their object or null.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

using Text = std::optional<std::string>;

struct FlagInfo {
  std::string name;
  std::string type;  // "bool", "int", "float", "text", "instance"
  std::function<nlohmann::json()> get;
  // Writes the flag from JSON; returns an error text, empty on success.
  std::function<std::string(const nlohmann::json&)> set;
};

class FlagRegistry {
 public:
  void add(std::string name, bool* flag);
  void add(std::string name, int* flag);
  void add(std::string name, float* flag);
  void add(std::string name, Text* flag);
  template <class T>
  void add(std::string name, std::shared_ptr<T>* instance) {
    add_instance(std::move(name), [instance]() -> const Component* { return instance->get(); });
  }
  const FlagInfo* find(std::string_view name) const;
  const std::vector<FlagInfo>& all() const { return flags_; }

 private:
  void add_instance(std::string name, std::function<const Component*()> get);
  void insert(FlagInfo info);
  std::vector<FlagInfo> flags_;
};

FlagRegistry& flags();

}  // namespace engine
