#pragma once
// Scene data of the rewarded boosts: their offer and remove-ads panels and the right column of
// icons under the top bar, over the publisher toolkit they show their advertisements through.

#include <functional>

#include "platform/Forward.h"
#include "publisher/PublisherBuilder.h"

namespace game {

class AdsController;
class AdsManager;
class AdStandInPanel;
class FortuneController;
class KVManager;
class RemoveAdsController;

struct AdsObjects {
  KVManager* kv = nullptr;
  AdsManager* ads = nullptr;
  AdsController* boosts = nullptr;
  RemoveAdsController* removeAds = nullptr;
  AdStandInPanel* standIn = nullptr;
  /// The column of icons (null until built).
  platform::GameObject* column = nullptr;
  /// The two offer panels shown after the roulette (hidden).
  platform::GameObject* offerAutoBoost = nullptr;
  platform::GameObject* offerSellX2 = nullptr;
};

/// Builds the publisher toolkit (BuildPublisher), then the boosts with their offer and remove-ads
/// panels on a canvas of their own over `mainCanvas`. Call inside the scene build, with
/// BuildBoostColumn, before the first frame.
AdsObjects BuildAds(platform::Scene& scene, const platform::Canvas& mainCanvas,
                    const KVConfig& config = kAdsConfig);

/// The right column under the top bar: the fortune wheel's icon (when `wheel` is given; else an
/// icon that calls `onFortuneWheel`), remove ads, then auto-tap, double sale and money pack, at the
/// top right of `parent`, `topOffset` below its top edge.
platform::GameObject* BuildBoostColumn(platform::Scene& scene, platform::Transform* parent, AdsObjects& ads,
                                       float topOffset, FortuneController* wheel,
                                       std::function<void()> onFortuneWheel = {});

}  // namespace game
