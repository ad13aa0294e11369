#pragma once
// Scene data of the publisher toolkit: its central manager with the analytics and data managers,
// the ad facade over the local SDK and the stand-in ad panel, and the hooks by which every feature
// reaches them.

#include <functional>
#include <string>
#include <string_view>

#include "platform/Forward.h"
#include "publisher/AdsConfig.h"

namespace game {

class AdsManager;
class AdStandInPanel;
class KVManager;

struct PublisherParts {
  KVManager* kv = nullptr;
  AdsManager* ads = nullptr;
  AdStandInPanel* standIn = nullptr;
};

/// Builds the toolkit; the stand-in ad panel goes on a canvas of its own over `mainCanvas`.
/// Analytics go as JSON lines to `analytics.jsonl` in the engine's data folder (to the debug log
/// when there is none).
PublisherParts BuildPublisher(platform::Scene& scene, const platform::Canvas& mainCanvas,
                              const KVConfig& config = kAdsConfig);

/// The address of the game's own privacy page in a language, a file:// address into the game's
/// files: the English page, with one log line, when there is none in that language; empty, with
/// one error line, when the English page is missing too.
std::string PrivacyPageUrl(std::string_view language);
/// The page in the language the game shows now (the settings panel's link and the ad facade's).
std::string PrivacyPageUrl();

/// The rewarded ad through the facade, for every `showRewarded` hook of the game (the result is
/// false at once when there is no facade).
std::function<void(std::function<void(bool)>)> RewardedAdHook();
/// A custom counter of the toolkit's analytics, for every `analyticsCustomEvent` hook.
std::function<void(int id, int value)> CustomEventHook();

}  // namespace game
