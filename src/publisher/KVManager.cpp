#include "publisher/KVManager.h"

#include "publisher/AdsManager.h"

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
  // Events reported before that (the first level_start of the scene) are kept until then.
  if (platform::AnalyticsSdk* sdk = analyticsSdk) {
    platform::Ref<KVManager> self(this);
    sdk->CheckDependencies([sdk, self](bool) {
      sdk->SetCollectionEnabled(true);
      if (KVManager* kv = self.Get()) kv->analytics_.OnCollectionEnabled();
    });
  } else {
    analytics_.OnCollectionEnabled();
  }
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
