// What a behaviour usually needs of the engine, as free functions on the current Runtime: finding
// and making objects, the clocks, scene loads, the store. Include this rather than the parts.
#pragma once
#include <string>

#include "engine/core/behaviour.hpp"
#include "engine/core/class_registry.hpp"
#include "engine/core/flags.hpp"
#include "engine/core/kept_ref.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/runtime.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

inline Runtime& runtime() { return Runtime::current(); }
inline World& world() { return Runtime::current().world; }
inline Clock& clock() { return Runtime::current().clock; }

inline SceneObject* find(std::string_view name) { return world().find(name); }
inline SceneObject* find_with_tag(std::string_view tag) { return world().find_with_tag(tag); }
inline void destroy(SceneObject* o, float delay = 0) { world().destroy(o, delay); }

// Creates an instance of a template; null (and a warning) when it is missing or broken.
SceneObject* instantiate(const std::string& template_path, const Vec3& position, const Quat& rotation,
                         SceneObject* parent = nullptr);

// A living copy of `original` beside it (scene_file.hpp: copy_object); null (and a warning) when
// it cannot be built.
SceneObject* copy(const SceneObject& original);

inline float frame_time() { return clock().frame_time(); }
inline float time_scale() { return clock().time_scale(); }
inline void set_time_scale(float s) { clock().set_time_scale(s); }

inline bool load_scene(const std::string& name) { return runtime().request_load(name); }
inline const std::string& scene_name() { return runtime().scene_name(); }

inline int screen_width() { return runtime().screen_width(); }
inline int screen_height() { return runtime().screen_height(); }

}  // namespace engine
