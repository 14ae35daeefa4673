// A list of behaviours in creation order (object by object, then component by component), for one
// of the frame's passes. Plain data: the World decides who is on it; this only keeps the order and
// keeps the list whole while it is walked. It never calls a behaviour itself, only the walker does.
//
// While a walk runs, nothing moves: a behaviour taken off leaves a hole (filled again if it comes
// back), one put on waits among the arrivals, and both are tidied away at the start of the next
// walk. The walk still reaches an
// arrival that lies ahead of it, as long as its object existed when the walk began, so a pass
// treats a behaviour switched on ahead of it the same whether it had been listed before or not.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class Behaviour;

// Where a behaviour stands in creation order.
struct ListPlace {
  std::uint64_t object = 0;
  std::uint32_t component = 0;
  friend auto operator<=>(const ListPlace&, const ListPlace&) = default;
};

class BehaviourList {
 public:
  void add(ListPlace at, Behaviour& b);
  void remove(ListPlace at, const Behaviour& b);

  // Calls fn for every behaviour on the list whose object id is below `object_bound` (the World's
  // next id when the pass began: objects made during the pass wait for the next one).
  template <class F>
  void walk(std::uint64_t object_bound, F&& fn) {
    if (walking_ == 0) tidy();
    ++walking_;
    std::size_t i = 0;
    bool started = false;
    ListPlace last;
    for (;;) {
      // The next place after `last`, from the list itself or from those that arrived during the
      // walk (a handful at most, so looking them up afresh each time costs nothing).
      const Entry* own = i < entries_.size() ? &entries_[i] : nullptr;
      const Entry* arrived = nullptr;
      if (!arrivals_.empty()) {
        auto it = started ? std::upper_bound(arrivals_.begin(), arrivals_.end(), last, before) : arrivals_.begin();
        if (it != arrivals_.end()) arrived = &*it;
      }
      if (!own && !arrived) break;
      ListPlace at = !arrived || (own && own->at <= arrived->at) ? own->at : arrived->at;
      Behaviour* b = nullptr;
      if (own && own->at == at) {
        b = own->behaviour;
        ++i;
        // The behaviours lie all over the heap and each call reads one: ask for one a few places
        // ahead while this one runs, so a long list walks at the memory's pace, not its latency.
        if (i + kAhead < entries_.size()) prefetch(entries_[i + kAhead].behaviour);
      }
      if (arrived && arrived->at == at && arrived->behaviour) b = arrived->behaviour;
      last = at;
      started = true;
      if (b && at.object < object_bound) fn(*b);
    }
    --walking_;
  }

 private:
  struct Entry {
    ListPlace at;
    Behaviour* behaviour;  // null: taken off during a walk
  };
  static bool before(const ListPlace& a, const Entry& e) { return a < e.at; }
  static constexpr std::size_t kAhead = 12;
  static void prefetch(const Behaviour* b) {
    if (!b) return;
    // Its first two cache lines: the class's table and the flags a pass reads.
    __builtin_prefetch(b);
    __builtin_prefetch(reinterpret_cast<const char*>(b) + 64);
  }
  void tidy();

  std::vector<Entry> entries_;   // in creation order
  std::vector<Entry> arrivals_;  // in creation order; merged into entries_ by tidy()
  bool holes_ = false;
  int walking_ = 0;
};

}  // namespace engine
