#pragma once
// The publisher toolkit's central manager: owns the analytics and data managers, knows the ad
// facade, and brackets every level with game-started / game-finished reports.

#include <memory>

#include "platform/core/Component.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "publisher/AnalyticsManager.h"
#include "publisher/KVDataManager.h"

namespace game {

class AdsManager;

class KVManager : public platform::Component {
 public:
  static inline KVManager* instance = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// The analytics SDK (not owned); set before the scene wakes. Null: nothing leaves the game.
  platform::AnalyticsSdk* analyticsSdk = nullptr;
  /// Used when `analyticsSdk` is null at wake.
  std::unique_ptr<platform::AnalyticsSdk> ownedAnalyticsSdk;

  AnalyticsManager* analyticsManager = &analytics_;
  KVDataManager* dataManager = &data_;
  /// Set by the ad facade when it is created.
  AdsManager* adsManager = nullptr;

  bool HasGameStarted = false;
  int currentLevel = 0;

  /// Opens a level; a second start without a finish is ignored.
  void OnGameStarted(int level);
  /// Closes the open level; nothing when none is open.
  void OnGameFinished(bool win, int score);

 private:
  AnalyticsManager analytics_;
  KVDataManager data_;
};

}  // namespace game
