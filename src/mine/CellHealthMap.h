#pragma once
// Health by tile cell that remembers the order in which cells were first added.

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/tilemap/Tilemap.h"

namespace game {

/// The tile grid's record of hit cells: the stored text lists them in first-insertion order, so a
/// plain hash map will not do.
class CellHealthMap {
 public:
  struct Entry {
    platform::Vector3Int cell;
    int health = 0;
  };

  /// Adds the cell at the end, or replaces its health where it already stands.
  void Set(platform::Vector3Int cell, int health) {
    auto [it, added] = index_.try_emplace(cell, entries_.size());
    if (added)
      entries_.push_back({cell, health});
    else
      entries_[it->second].health = health;
  }
  /// The cell's health, or null when the cell was never added.
  const int* Find(platform::Vector3Int cell) const {
    auto it = index_.find(cell);
    return it == index_.end() ? nullptr : &entries_[it->second].health;
  }
  bool Contains(platform::Vector3Int cell) const { return index_.count(cell) != 0; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  void Clear() {
    entries_.clear();
    index_.clear();
  }
  /// Entries in first-insertion order.
  const std::vector<Entry>& entries() const { return entries_; }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<platform::Vector3Int, std::size_t, platform::Vector3IntHash> index_;
};

}  // namespace game
