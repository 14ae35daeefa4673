/*
 * Keeps behaviours sorted by place in two vectors, so that a walk can go on while behaviours come
 * and go. Removal only blanks an entry, and additions that cannot simply be appended go to the
 * arrivals; tidy() later drops the blanks and merges the two.
 */
#include "engine/core/behaviour_lists.hpp"

#include <cassert>
#include <iterator>

namespace engine {
namespace {
template <class V>
auto find_place(V& v, ListPlace at) {
  // lower_bound gives the first entry not before `at`, so a match still needs the equality test.
  auto it = std::lower_bound(v.begin(), v.end(), at, [](const auto& e, const ListPlace& p) { return e.at < p; });
  return it != v.end() && it->at == at ? it : v.end();
}
}  // namespace

void BehaviourList::add(ListPlace at, Behaviour& b) {
  // A behaviour that went and came back takes its old place, so each place is on the list once.
  for (auto* v : {&entries_, &arrivals_}) {
    auto it = find_place(*v, at);
    if (it == v->end()) continue;
    assert(!it->behaviour && "a behaviour is listed twice");
    it->behaviour = &b;
    return;
  }
  // With places 1, 2 and 5 listed and no walk running, 7 is appended here, while 3 has to wait in
  // the arrivals.
  if (walking_ == 0 && (entries_.empty() || entries_.back().at < at)) {
    entries_.push_back({at, &b});
    return;
  }
  auto it = std::upper_bound(arrivals_.begin(), arrivals_.end(), at, before);
  arrivals_.insert(it, {at, &b});
}

void BehaviourList::remove(ListPlace at, const Behaviour& b) {
  for (auto* v : {&entries_, &arrivals_}) {
    auto it = find_place(*v, at);
    if (it == v->end() || it->behaviour != &b) continue;
    it->behaviour = nullptr;
    holes_ = true;
    return;
  }
  assert(false && "a behaviour taken off a list it is not on");
}

// Must run only between walks: erasing or merging would shift entries under the index a walk
// holds. Both inputs of the merge are already sorted, so the result is too.
void BehaviourList::tidy() {
  if (!holes_ && arrivals_.empty()) return;
  auto hole = [](const Entry& e) { return e.behaviour == nullptr; };
  if (holes_) {
    std::erase_if(entries_, hole);
    std::erase_if(arrivals_, hole);
    holes_ = false;
  }
  if (arrivals_.empty()) return;
  std::vector<Entry> merged;
  merged.reserve(entries_.size() + arrivals_.size());
  std::merge(entries_.begin(), entries_.end(), arrivals_.begin(), arrivals_.end(), std::back_inserter(merged),
             [](const Entry& a, const Entry& b) { return a.at < b.at; });
  entries_ = std::move(merged);
  arrivals_.clear();
}

}  // namespace engine
