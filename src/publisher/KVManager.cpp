#include "publisher/KVManager.h"

#include "ads/AdsManager.h"

namespace game {

void KVManager::Awake() {
  instance = this;
  if (!analyticsSdk) analyticsSdk = ownedAnalyticsSdk.get();
  analytics_.sdk = analyticsSdk;
  // The ad facade may have woken first.
  if (!adsManager) adsManager = AdsManager::Instance;
}

void KVManager::Start() {
  // Collection waits for the SDK's dependency check, whatever its outcome.
  if (platform::AnalyticsSdk* sdk = analyticsSdk)
    sdk->CheckDependencies([sdk](bool) { sdk->SetCollectionEnabled(true); });
}

void KVManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void KVManager::OnGameStarted(int level) {
  if (HasGameStarted) return;
  HasGameStarted = true;
  analytics_.GameStarted(level);
  data_.OnGameStarted();
  currentLevel = level;
}

void KVManager::OnGameFinished(bool win, int score) {
  if (!HasGameStarted) return;
  HasGameStarted = false;
  analytics_.GameFinished(win, score);
  data_.OnGameFinished(currentLevel, win);
}

}  // namespace game
