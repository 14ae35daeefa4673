// Named properties of scene objects that the script runner reads (`obj NAME.PROP`). The core
// gives active, x, y, z; each module adds its own (a screen texture's alpha and rectangle, a
// body's speed, an audio source's playing). A reader returns nothing when the object lacks the
// part that the property belongs to.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class SceneObject;

using PropertyReader = std::function<std::optional<nlohmann::json>(const SceneObject&)>;

void add_object_property(const std::string& name, PropertyReader reader);
// The property's value; nothing when the name is unknown or the object lacks the part.
std::optional<nlohmann::json> read_object_property(const SceneObject& object, const std::string& name);
bool is_object_property(const std::string& name);

// Rounds a 32-bit float to the decimal text it was written as (0.2f reads 0.2, not 0.200000003),
// so that printed values and dumps are readable and compare as authored.
double readable(float value);

}  // namespace engine
