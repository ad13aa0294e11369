#pragma once
// The toolkit's data manager: counts of shown ads and the ad revenue not yet reported, kept in
// the store between runs.

#include <map>
#include <string>

namespace game {

class KVDataManager {
 public:
  /// The dictionary last saved; empty when none was (or the stored text is broken).
  std::map<std::string, double> GetDivArodRevenue() const;
  void SetDivArodRevenue(const std::map<std::string, double>& revenues);
  void IncrementInterstitialsNb();
  void IncrementRewardedsNb();
  int InterstitialsNb() const;
  int RewardedsNb() const;

  void OnGameStarted() { ++gamesStarted; }
  void OnGameFinished(int level, bool win) {
    lastFinishedLevel = level;
    lastWin = win;
  }
  int gamesStarted = 0;
  int lastFinishedLevel = 0;
  bool lastWin = false;
};

}  // namespace game
