#pragma once
// Earnings while away: when the game starts, or comes back from the background, after time
// closed, the pipes are taken to have kept digging. The coins are granted at once (stored until
// collected) and a panel offers them: Collect, or double them for a rewarded advertisement
// watched to its end. While the game runs it keeps the last-seen time the next start reads.

#include <cstdint>
#include <functional>
#include <vector>

#include "away/AwayEarnings.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"

namespace game {

class SpawnerController;
class TileController;

class AwayController : public platform::Component {
 public:
  static inline AwayController* Instance = nullptr;

  // Scene data.
  /// The panel (backdrop and content), hidden between showings.
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Text> amountText;
  platform::Ref<platform::Text> timeText;
  platform::Ref<platform::Button> btnCollect;
  platform::Ref<platform::Button> btnDouble;
  /// Coins flying from the panel to the balance when it pays.
  platform::Ref<platform::ParticleAttractor> coinFlight;
  /// The pipes, whose picks and speed say what was dug.
  std::vector<platform::Ref<SpawnerController>> pipes;
  /// The mine, whose open ore says what it was worth.
  platform::Ref<TileController> mine;
  /// The ad service's rewarded advertisement (true: watched to its end).
  std::function<void(std::function<void(bool)>)> showRewarded;

  /// Coins (hundredths) granted and not yet collected.
  long long pending = 0;
  /// Seconds of time away the last grant paid for (0: the coins were granted in an earlier run).
  double awaySeconds = 0;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, panel, amountText, timeText, btnCollect, btnDouble, coinFlight, pipes, mine, showRewarded);
  }
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  /// Pays the coins once and closes the panel.
  void OnClickCollect();
  /// Asks for a rewarded advertisement; watched to its end, pays the coins twice over.
  void OnClickDouble();
  bool IsShown() const;
  /// Money (hundredths) a second the pipes dig now, untapped, before the away share.
  double DigRate() const;

 private:
  /// Reads the last-seen time against the clock and grants what the time away earned.
  void CheckAway();
  void StoreLastSeen();
  void Pay(long long coins);
  void Show();
  void Hide();
  /// The last-seen time as stored since the check; never lowered by the clock.
  away::LastSeen lastSeen_;
  bool checked_ = false;
  bool waitingForAd_ = false;
  /// In the background the last-seen time stands still: that time counts as away.
  bool background_ = false;
  double sinceStored_ = 0;
  uint64_t pauseHandler_ = 0;
  uint64_t quitHandler_ = 0;
};

}  // namespace game
