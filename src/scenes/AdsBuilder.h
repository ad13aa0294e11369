#pragma once
// Scene data of advertising: the publisher toolkit, the ad facade over the local SDK with its
// stand-in ad panel, the boosts with their offer and remove-ads panels, and the right column of
// icons under the top bar.

#include <functional>

#include "scenes/AdsConfig.h"

namespace platform {
class Canvas;
class GameObject;
class Scene;
class Transform;
}  // namespace platform

namespace game {

class AdsController;
class AdsManager;
class AdStandInPanel;
class CollectCoin;
class KVManager;
class RouletteLevel;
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

/// Builds every advertising object; panels go on canvases of their own over `mainCanvas`.
/// Analytics go as JSON lines to `analytics.jsonl` in the engine's data folder (to the debug log
/// when there is none). Call inside the scene build, with BuildBoostColumn, before the first frame.
AdsObjects BuildAds(platform::Scene& scene, const platform::Canvas& mainCanvas,
                    const KVConfig& config = kAdsConfig);

/// The right column under the top bar: fortune wheel, remove ads, auto-tap, double sale, money
/// pack, at the top right of `parent`, `topOffset` below its top edge. `onFortuneWheel` opens the wheel.
/// `wheelIcon`, when given (the wheel's own icon button), takes the column's first place and
/// `onFortuneWheel` is not used.
platform::GameObject* BuildBoostColumn(platform::Scene& scene, platform::Transform* parent, AdsObjects& ads,
                                       std::function<void()> onFortuneWheel, float topOffset = -20.f,
                                       platform::GameObject* wheelIcon = nullptr);

/// The rewarded ad through the facade, for every `showRewarded` hook of the game (the result is
/// false at once when there is no facade).
std::function<void(std::function<void(bool)>)> RewardedAdHook();
/// A custom counter of the toolkit's analytics, for every `analyticsCustomEvent` hook.
std::function<void(int id, int value)> CustomEventHook();

/// The roulette's rewarded ad goes through the ad facade; its follow-ups after the levels are
/// the mini-game panel (`showMiniGamePanel`, new level 3), the double-sale offer (4) and the
/// auto-tap offer (5).
void ConnectRoulette(RouletteLevel& roulette, std::function<void()> showMiniGamePanel);

/// The collector's game-started, game-finished and custom-event reports go to the toolkit.
void ConnectCollectorAnalytics(CollectCoin& collector);

}  // namespace game
