// What a script's expressions read from the running game: `scene`, `time`, `flag Class.field`,
// `pref KEY`, `field NAME.Class.field`, `obj NAME.PROP`, `axis NAME` and `button NAME` (the input's
// named axes and buttons, as a behaviour reads them this frame) and the rest. Reads only; a name
// that does not exist throws a ScriptError (a bad script), never a silent zero.
#pragma once
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/script_syntax.hpp"

namespace engine {
class Runtime;
class Component;
struct FieldInfo;
}  // namespace engine

namespace engine::script {

// The value of the expression starting at words[i]. `hint` is the value it is compared with, so
// that a pref is read with the type it is compared with.
Json evaluate(Runtime& runtime, const std::vector<std::string>& words, std::size_t i, const Json* hint);

// The behaviour `cls` on the object `name` and its field `field`.
std::pair<Component*, const FieldInfo*> find_field(Runtime& runtime, const std::string& name, const std::string& cls,
                                                   const std::string& field);

}  // namespace engine::script
