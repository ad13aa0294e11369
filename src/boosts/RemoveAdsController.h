#pragma once
// The remove-ads panel: five rewarded views in one run remove interstitials and the banner.

#include "base/SceneInstance.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/i18n/Tr.h"

namespace game {

class RemoveAdsController : public SceneInstance<RemoveAdsController> {
 public:
  static inline RemoveAdsController* Instance = nullptr;
  static constexpr int kViewsNeeded = 5;


  // Scene data.
  platform::Ref<platform::GameObject> iconRemoveAds;
  platform::Ref<platform::Text> countRewardText;
  platform::Ref<platform::GameObject> panelRemoveAds;
  platform::Ref<platform::GameObject> bgBlack;

  /// Views counted in this run; every launch starts again at 0.
  int countRemoveAds = 0;

  /// One rewarded view towards removing ads.
  void OnRemoveAds();
  void UpdateUICountReward();
  /// The panel's line: views watched of the five needed.
  static platform::Message CountText(int watched);
};

}  // namespace game
