#pragma once
// Counts per unordered pair of pointers in an open-addressing table that keeps its memory.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace platform {

/// How many fixture contacts touch between two bodies (or two colliders). Lookups and updates
/// allocate only when the table grows; erased slots are backward-shifted, so no tombstones pile up.
class PairCounter {
 public:
  /// Adds `delta` to the count of {a, b} and returns the new count; a pair that reaches 0 is dropped.
  /// Returns -1 (and changes nothing) when a missing pair would go below 0.
  int Add(const void* a, const void* b, int delta) {
    auto [ka, kb] = Key(a, b);
    if (slots_.empty()) slots_.resize(64);
    size_t i = Find(ka, kb);
    Slot& s = slots_[i];
    if (s.a == 0) {
      if (delta <= 0) return -1;
      if ((size_ + 1) * 2 > slots_.size()) {
        Grow();
        return Add(a, b, delta);
      }
      s = {ka, kb, delta};
      ++size_;
      return delta;
    }
    s.count += delta;
    int now = s.count;
    if (now <= 0) {
      Erase(i);
      return now < 0 ? -1 : 0;
    }
    return now;
  }

  int Count(const void* a, const void* b) const {
    if (slots_.empty()) return 0;
    auto [ka, kb] = Key(a, b);
    const Slot& s = slots_[Find(ka, kb)];
    return s.a == 0 ? 0 : s.count;
  }

  size_t size() const { return size_; }
  void Clear() {
    for (Slot& s : slots_) s = {};
    size_ = 0;
  }

 private:
  struct Slot {
    uintptr_t a = 0, b = 0;
    int count = 0;
  };

  static std::pair<uintptr_t, uintptr_t> Key(const void* a, const void* b) {
    auto x = reinterpret_cast<uintptr_t>(a), y = reinterpret_cast<uintptr_t>(b);
    return x < y ? std::pair{x, y} : std::pair{y, x};
  }
  static size_t Hash(uintptr_t a, uintptr_t b) {
    uint64_t h = (static_cast<uint64_t>(a) * 0x9E3779B97F4A7C15ull) ^
                 (static_cast<uint64_t>(b) + 0x632BE59BD9B4E019ull);
    h ^= h >> 29;
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 32;
    return static_cast<size_t>(h);
  }
  size_t Find(uintptr_t a, uintptr_t b) const {
    size_t mask = slots_.size() - 1;
    for (size_t i = Hash(a, b) & mask;; i = (i + 1) & mask)
      if (slots_[i].a == 0 || (slots_[i].a == a && slots_[i].b == b)) return i;
  }
  void Erase(size_t i) {
    size_t mask = slots_.size() - 1;
    for (size_t j = (i + 1) & mask; slots_[j].a != 0; j = (j + 1) & mask) {
      size_t home = Hash(slots_[j].a, slots_[j].b) & mask;
      // Slot j may fill the hole at i unless its home lies cyclically in (i, j].
      bool stays = i <= j ? (i < home && home <= j) : (i < home || home <= j);
      if (stays) continue;
      slots_[i] = slots_[j];
      i = j;
    }
    slots_[i] = {};
    --size_;
  }
  void Grow() {
    std::vector<Slot> old(slots_.size() * 2);
    old.swap(slots_);
    for (const Slot& s : old)
      if (s.a != 0) slots_[Find(s.a, s.b)] = s;
  }

  std::vector<Slot> slots_;
  size_t size_ = 0;
};

}  // namespace platform
