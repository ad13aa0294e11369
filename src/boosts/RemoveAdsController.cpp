/*
 * Counts the rewarded views that succeed and turns advertisements off once enough are reached.
 * OnRemoveAds asks AdsManager for a view and does the rest in the callback, so a failed view
 * changes nothing. Each success is stored and shown before the goal is tested, and reaching it
 * updates the stored flag, AdsController and the panel together.
 */
#include "boosts/RemoveAdsController.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/AnalyticsEvents.h"
#include "base/RefUse.h"
#include "base/StoredKeys.h"
#include "boosts/AdsController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "publisher/AdsManager.h"
#include "publisher/KVManager.h"

namespace game {

namespace {
void Analytics(int id, int value) {
  if (KVManager::instance) KVManager::instance->analyticsManager->AddCustomEvent(id, value);
}
}  // namespace

void RemoveAdsController::OnRemoveAds() {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  ads->ShowRewarded([this](bool ok) {
    if (!ok) return;
    ++countRemoveAds;
    WriteInt(keys::CountRemoveAds, countRemoveAds);
    UpdateUICountReward();
    // With five views needed the test is count > 4, so the fifth view passes. That view sends two
    // events, kAdsRemoved first and then its own kRemoveAdsView.
    if (countRemoveAds > kViewsNeeded - 1) {
      WriteInt(keys::RemoveAds, 1);
      if (AdsController* c = AdsController::Instance) {
        c->isShowAds = false;
        c->isRemoveAds = 1;
        c->BannerHide();
      }
      SetShown(iconRemoveAds, false);
      SetShown(panelRemoveAds, false);
      SetShown(bgBlack, false);
      Analytics(analytics::kAdsRemoved, 1);
    }
    Analytics(analytics::kRemoveAdsView, countRemoveAds);
  });
}

platform::Message RemoveAdsController::CountText(int watched) {
  return platform::Message("Remove Ads  <color=green>{0}/{1}</color>")
      .Args(std::min(watched, kViewsNeeded), kViewsNeeded);
}

void RemoveAdsController::UpdateUICountReward() {
  if (platform::Text* t = countRewardText.Get()) t->SetMessage(CountText(countRemoveAds));
}

}  // namespace game
