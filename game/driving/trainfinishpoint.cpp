#include "game/driving/trainfinishpoint.hpp"

#include <charconv>

#include "game/frontend/menu.hpp"

namespace {
// The number written from the sixth character on, or none.
std::optional<int> variant_number(const std::string& name) {
  if (name.size() <= 5) return std::nullopt;
  int n = 0;
  const char* first = name.data() + 5;
  const char* last = name.data() + name.size();
  auto [end, ec] = std::from_chars(first, last, n);
  if (ec != std::errc() || end != last) return std::nullopt;
  return n;
}
}  // namespace

void Trainfinishpoint::first_frame() {
  const auto children = object()->children();  // switching a child off does not change the list
  for (engine::SceneObject* child : children) child->set_active(variant_number(child->name) == Menu::Trainnumber);
}
