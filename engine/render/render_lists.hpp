// The renderer's kinds of component that are alive (mesh renderers, lights, fogs, cameras), each in
// a list that the components keep themselves from their ready and detached hooks, so that neither a
// frame nor Camera::main walks the scene to find them. A list holds its components in the order
// they came to life, on active and inactive objects alike: readers check. Nothing joins or leaves a
// list while the renderer walks it, as no component is made or destroyed while a frame is drawn.
#pragma once
#include <algorithm>
#include <vector>

namespace engine {

template <class T>
std::vector<T*>& live() {
  static std::vector<T*> list;
  return list;
}

template <class T>
void join_live(T* c) {
  auto& list = live<T>();
  if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
}

template <class T>
void leave_live(T* c) {
  std::erase(live<T>(), c);
}

}  // namespace engine
