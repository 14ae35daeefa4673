/*
 * Looks registered component classes up by name and turns single JSON values into C++ field values
 * and back. ClassRegistry::add in the header fills the tables read here, and ClassBuilder::field
 * wraps the matching read and write overloads into each FieldInfo. A read checks the whole value
 * before it assigns, so a failed one leaves the field as it was and returns the reason, while an
 * empty text means success. The write overloads produce forms that the reads accept.
 */
#include "engine/core/class_registry.hpp"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/object_properties.hpp"
#include "engine/core/scene_object.hpp"

namespace engine {

// A linear search in registration order, so the first of two fields with one name wins. The
// pointer goes into the fields vector and holds only while no field is added and the class is not
// registered again.
const FieldInfo* ClassInfo::field(std::string_view field_name) const {
  for (const auto& f : fields)
    if (f.name == field_name) return &f;
  return nullptr;
}

const std::function<void(Component&)>* ClassInfo::method(std::string_view method_name) const {
  // The map compares with std::less<>, so a string_view is looked up without building a
  // std::string.
  auto it = methods.find(method_name);
  return it == methods.end() ? nullptr : &it->second;
}

const ClassInfo* ClassRegistry::find(std::string_view name) const {
  auto it = classes_.find(name);
  return it == classes_.end() ? nullptr : it->second.get();
}

std::shared_ptr<Component> ClassRegistry::make(std::string_view name) const {
  const ClassInfo* info = find(name);
  // The new component keeps a raw pointer to this ClassInfo, so the registry entry has to outlive
  // it.
  return info ? info->make() : nullptr;
}

// Matches the exact type only: a class derived from a registered one but not registered itself
// gets every hook. That costs some empty calls, where too few bits would drop a frame call the
// class overrides.
std::uint8_t ClassRegistry::hooks_of(const std::type_info& type) const {
  auto it = hooks_by_type_.find(type);
  return it == hooks_by_type_.end() ? kUsesEveryHook : it->second;
}

ClassRegistry& classes() {
  // Built on the first call, so classes can be registered from other static initialisers whatever
  // order those run in.
  static ClassRegistry registry;
  return registry;
}

namespace field_json {
namespace {
// Checked as a double: a double beyond a float's range has no float value to convert to.
bool fits_float(const Json& j) {
  const double d = j.get<double>();
  return std::isfinite(d) && std::fabs(d) <= std::numeric_limits<float>::max();
}

// Fills out[0..size) and leaves the last n_optional places at the caller's defaults when the list
// is short. It may have written some values before it fails, so callers pass a local array and
// copy it only on success.
std::string read_floats(const Json& j, float* out, std::size_t n, std::size_t n_optional) {
  if (!j.is_array() || j.size() < n - n_optional || j.size() > n)
    return "expected a list of " + std::to_string(n) + " numbers";
  for (std::size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return "expected a list of " + std::to_string(n) + " numbers";
    if (!fits_float(j[i])) return "a number is too large";
    out[i] = j[i].get<float>();
  }
  return {};
}
}  // namespace

std::string read(const Json& j, float& out, const NameResolver&) {
  if (!j.is_number()) return "expected a number";
  if (!fits_float(j)) return "the number is too large";
  out = j.get<float>();
  return {};
}
std::string read(const Json& j, int& out, const NameResolver&) {
  if (j.is_number_integer()) {
    // Compared as a double before the narrowing: an unsigned 18446744073709551615 would turn into
    // -1 as an int64, but here it is seen as about 1.8e19 and refused.
    const double d = j.get<double>();
    if (d < -2147483648.0 || d > 2147483647.0) return "the whole number is out of range";
    out = static_cast<int>(j.get<std::int64_t>());
    return {};
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    // A whole number written with a point is accepted, so 3.0 gives 3 and 2.5 is refused. The
    // bound keeps the cast within int, and infinity fails it too.
    if (std::floor(d) == d && std::fabs(d) < 2147483648.0) {
      out = static_cast<int>(d);
      return {};
    }
  }
  return "expected a whole number";
}
std::string read(const Json& j, bool& out, const NameResolver&) {
  if (!j.is_boolean()) return "expected true or false";
  out = j.get<bool>();
  return {};
}
std::string read(const Json& j, std::string& out, const NameResolver&) {
  if (!j.is_string()) return "expected a text";
  out = j.get<std::string>();
  return {};
}
std::string read(const Json& j, Vec2& out, const NameResolver&) {
  float v[2] = {0, 0};
  std::string err = read_floats(j, v, 2, 0);
  if (err.empty()) out = Vec2(v[0], v[1]);
  return err;
}
std::string read(const Json& j, Vec3& out, const NameResolver&) {
  float v[3] = {0, 0, 0};
  std::string err = read_floats(j, v, 3, 0);
  if (err.empty()) out = Vec3(v[0], v[1], v[2]);
  return err;
}
std::string read(const Json& j, Colour& out, const NameResolver&) {
  // Alpha starts at 1 and is the one optional place: [1, 0, 0] reads as opaque red.
  float v[4] = {0, 0, 0, 1};
  std::string err = read_floats(j, v, 4, 1);
  if (err.empty()) out = Colour(v[0], v[1], v[2], v[3]);
  return err;
}
std::string read(const Json& j, ObjectRef& out, const NameResolver& resolve) {
  if (j.is_null()) {
    out = ObjectRef();
    return {};
  }
  if (!j.is_string()) return "expected the name of an object";
  // An empty resolver counts as finding nothing, so the caller gets an error instead of a
  // bad_function_call exception.
  SceneObject* o = resolve ? resolve(j.get<std::string>()) : nullptr;
  if (!o) return "no object named \"" + j.get<std::string>() + "\"";
  out = ObjectRef(o);
  return {};
}
std::string read(const Json& j, ResourceRef& out, const NameResolver&) {
  if (j.is_null()) {
    out.path.clear();
    return {};
  }
  if (!j.is_string()) return "expected a resource path";
  out.path = j.get<std::string>();
  return {};
}
std::string read(const Json& j, Curve& out, const NameResolver&) {
  static const std::string shape =
      "expected a curve: a list of keys [position, value], [position, value, slope] or "
      "[position, value, slope in, slope out]";
  if (!j.is_array()) return shape;
  if (j.empty()) return "a curve needs at least one key";
  std::vector<CurveKey> keys;
  for (std::size_t i = 0; i < j.size(); ++i) {
    const Json& k = j[i];
    const std::string key = "key " + std::to_string(i) + ": ";
    if (!k.is_array() || k.size() < 2 || k.size() > 4) return key + shape;
    // Stays empty for a slope that is null or absent, which keeps a missing slope distinct from a
    // slope of 0.
    std::optional<float> v[4];
    for (std::size_t n = 0; n < k.size(); ++n) {
      // A slope may be null: that side is a straight line.
      if (n >= 2 && k[n].is_null()) continue;
      if (!k[n].is_number()) return key + shape;
      if (!fits_float(k[n])) return key + "a number is too large";
      v[n] = k[n].get<float>();
    }
    // Places 0 and 1 are set by now, since the size check and the loop let nothing else through. A
    // single slope serves both sides: [0, 1, 2] gives 2 in and 2 out, while [0, 1, 2, null] gives
    // 2 in and a straight line out.
    CurveKey c{*v[0], *v[1], v[2], k.size() == 4 ? v[3] : v[2]};
    // Keys out of order are more likely a slip of the pen than a wish to have them sorted.
    if (!keys.empty() && !(c.position > keys.back().position))
      return key + "its position " + Json(readable(c.position)).dump() + " does not come after the key before it (" +
             Json(readable(keys.back().position)).dump() + ")";
    keys.push_back(c);
  }
  out = Curve(std::move(keys));
  return {};
}

Json write(float v) { return readable(v); }
Json write(int v) { return v; }
Json write(bool v) { return v; }
Json write(const std::string& v) { return v; }
Json write(const Vec2& v) { return Json::array({readable(v.x), readable(v.y)}); }
Json write(const Vec3& v) { return Json::array({readable(v.x), readable(v.y), readable(v.z)}); }
Json write(const Colour& v) { return Json::array({readable(v.r), readable(v.g), readable(v.b), readable(v.a)}); }
// Saved by name, so reading it back finds whichever object the resolver returns for that name; an
// empty reference becomes null.
Json write(const ObjectRef& v) {
  SceneObject* o = v.get();
  return o ? Json(o->name) : Json(nullptr);
}
Json write(const ResourceRef& v) { return v.path; }
// Uses the shortest form that reads back the same: no slopes give two places, equal slopes three
// and differing ones four. With only an outgoing slope of 2 the key is [position, value, null, 2],
// as the null has to hold the incoming place.
Json write(const Curve& v) {
  auto slope = [](const std::optional<float>& s) { return s ? Json(readable(*s)) : Json(nullptr); };
  Json j = Json::array();
  for (const CurveKey& k : v.keys()) {
    Json key = Json::array({readable(k.position), readable(k.value)});
    if (k.slope_in || k.slope_out) {
      key.push_back(slope(k.slope_in));
      if (k.slope_out != k.slope_in) key.push_back(slope(k.slope_out));
    }
    j.push_back(key);
  }
  return j;
}

// These texts end up in FieldInfo::type. A new field type needs a read, a write and a
// specialisation here, because the header declares the general template without a body.
template <>
const char* type_name<float>() {
  return "number";
}
template <>
const char* type_name<int>() {
  return "int";
}
template <>
const char* type_name<bool>() {
  return "bool";
}
template <>
const char* type_name<std::string>() {
  return "text";
}
template <>
const char* type_name<Vec2>() {
  return "vector2";
}
template <>
const char* type_name<Vec3>() {
  return "vector";
}
template <>
const char* type_name<Colour>() {
  return "colour";
}
template <>
const char* type_name<ObjectRef>() {
  return "object";
}
template <>
const char* type_name<ResourceRef>() {
  return "resource";
}
template <>
const char* type_name<Curve>() {
  return "curve";
}
// List elements go one by one through the single-value read and write, by way of the vector
// templates in the header. Bool and Curve have no list form here.
template <>
const char* type_name<std::vector<float>>() {
  return "list of number";
}
template <>
const char* type_name<std::vector<int>>() {
  return "list of int";
}
template <>
const char* type_name<std::vector<std::string>>() {
  return "list of text";
}
template <>
const char* type_name<std::vector<Vec2>>() {
  return "list of vector2";
}
template <>
const char* type_name<std::vector<Vec3>>() {
  return "list of vector";
}
template <>
const char* type_name<std::vector<Colour>>() {
  return "list of colour";
}
template <>
const char* type_name<std::vector<ObjectRef>>() {
  return "list of object";
}
template <>
const char* type_name<std::vector<ResourceRef>>() {
  return "list of resource";
}
}  // namespace field_json

}  // namespace engine
