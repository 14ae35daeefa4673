// Kinds of component that a frame walks every time (the renderer's meshes, lights and cameras, the
// screen's textures and texts), each in a list that the components keep themselves from their
// ready and detached hooks, so that no frame walks the scene to find them or asks each component
// what it is. A list holds its components in the order they came to life, on active and inactive
// objects alike: readers check. Nothing joins or leaves a list while it is walked, as no component
// is made or destroyed while a frame is drawn.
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
