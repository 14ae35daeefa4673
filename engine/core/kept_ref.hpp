// A scene object that a behaviour acts on every frame, found once by its name or tag and then
// kept by reference (an id look-up), instead of a walk over every object comparing names each
// frame. It is found again when it goes: freed, or (for one found among the active) switched off.
// One that is missing is looked for again only once the world has changed since the last look
// (World::changes: an object made, freed, or switched on or off), so a part that a scene lacks
// costs nothing frame after frame, and one made later is found the frame it is there.
//
// While the kept object lives it stays the one acted on, even if another of that name comes to
// life before it in the world's order: a behaviour acts on what it found. Owns nothing of the
// world; it holds a name and a reference.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/values.hpp"

namespace engine {

class KeptRef {
 public:
  enum class By {
    name,      // the first active object of that name (World::find)
    tag,       // the first active object with that tag (World::find_with_tag)
    any_name,  // any object of that name, active or not, an active one first (World::find_any)
  };

  KeptRef() = default;
  KeptRef(By by, std::string key) : by_(by), key_(std::move(key)) {}
  static KeptRef named(std::string name) { return {By::name, std::move(name)}; }
  static KeptRef tagged(std::string tag) { return {By::tag, std::move(tag)}; }
  static KeptRef any_named(std::string name) { return {By::any_name, std::move(name)}; }

  // The kept object, found again if it went and the world has changed since it was last looked
  // for; null when there is none. Const, as reading it changes nothing but what it remembers.
  SceneObject* get() const;
  SceneObject* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

  // Keeps this object (found some other way) until it goes.
  void keep(const SceneObject* object);
  // Looks again at the next get(), whatever the world did: for a key that was changed.
  void forget();
  const std::string& key() const { return key_; }
  void set_key(std::string key) {
    key_ = std::move(key);
    forget();
  }

 private:
  bool still_good(const SceneObject* o) const;

  By by_ = By::name;
  std::string key_;
  mutable ObjectRef ref_;
  mutable std::uint64_t looked_in_ = 0;  // the world of the last look (its serial; 0: none), and
  mutable std::uint64_t looked_at_ = 0;  // its count of changes then
};

}  // namespace engine
