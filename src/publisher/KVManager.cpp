#include "publisher/KVManager.h"

#include "platform/sdk/AnalyticsSdk.h"

namespace game {

void KVManager::Awake() {
  instance = this;
  analytics_.sdk = analyticsSdk;
}

void KVManager::Start() {
  // Collection waits for the SDK's dependency check, whatever its outcome.
  if (platform::AnalyticsSdk* sdk = analyticsSdk) sdk->CheckDependencies([sdk](bool) { sdk->SetCollectionEnabled(true); });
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
