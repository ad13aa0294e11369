#pragma once
// Counters of one run, read by the headless summary line.

namespace game {

struct RunStats {
  long long tilesDestroyed = 0;
  long long picksSpawned = 0;
  long long oresSold = 0;
  /// Level roulette prizes paid out (claimed or declined to the plain prize).
  long long rouletteClaims = 0;
  /// Picks the shop sold (for money, a ticket or an advertisement).
  long long picksBought = 0;
  /// Rewarded advertisements watched to their end.
  long long adsRewarded = 0;
  long long wheelSpins = 0;
  long long dailyClaims = 0;
  /// Mini games played to their end.
  long long minigames = 0;
  /// Ore bodies the mine gave (hits, broken tiles and blasts), dropped at once or owed.
  long long oresGiven = 0;
  /// Coins paid for time away (doubled ones counted twice).
  long long awayCoins = 0;

  /// The run's counters (reset by the app at start).
  static RunStats& Get() {
    static RunStats stats;
    return stats;
  }
  void Reset() { *this = RunStats{}; }
};

}  // namespace game
