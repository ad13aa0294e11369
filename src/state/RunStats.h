#pragma once
// Counters of one run, read by the headless summary line.

namespace game {

struct RunStats {
  long long tilesDestroyed = 0;
  long long picksSpawned = 0;
  long long oresSold = 0;
  /// Mini games played to their end.
  long long minigames = 0;

  /// The run's counters (reset by the app at start).
  static RunStats& Get() {
    static RunStats stats;
    return stats;
  }
  void Reset() { *this = RunStats{}; }
};

}  // namespace game
