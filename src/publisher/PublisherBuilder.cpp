/*
 * Assembles the analytics manager, the ad facade and the panel that plays the ads, and wires them
 * together with callbacks. The local SDK asks for an ad through its `present` function, which
 * opens the panel, and the panel's `closed` callback carries the result back. The hooks at the end
 * give other features access without a pointer to any of these objects. The privacy functions turn
 * a page on disk into an address a browser can open.
 */
#include "publisher/PublisherBuilder.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "base/BackKey.h"
#include "base/UiKit.h"
#include "platform/BrowserPage.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Assets.h"
#include "platform/sdk/AdsLocalSdk.h"
#include "platform/sdk/AnalyticsJsonLines.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "publisher/AdStandInPanel.h"
#include "publisher/AdsManager.h"
#include "publisher/AnalyticsManager.h"
#include "publisher/KVManager.h"

namespace game {

using namespace platform;

namespace {

const Color kAdBackdrop{0.02f, 0.02f, 0.04f, 0.96f};

// Needs `out.ads` to be set already, because the cover is stored on the facade without a null
// check.
void BuildStandIn(Scene& scene, const Canvas& mainCanvas, PublisherParts& out) {
  GameObject* canvas = ui::OverlayCanvas(scene, "Ad Canvas", mainCanvas, CanvasOrder::Advertisement);
  auto* standIn = canvas->AddComponent<AdStandInPanel>();
  out.standIn = standIn;

  // The cover shown while a delayed interstitial waits.
  GameObject* cover = ui::Fill(scene, "Interstitial Cover", &canvas->transform);
  ui::Dim(cover, kAdBackdrop);
  out.ads->iInterstitial = cover;

  GameObject* panel = ui::Fill(scene, "Advertisement", &canvas->transform);
  ui::Dim(panel, kAdBackdrop);
  GameObject* title = ui::Centered(scene, "Title", &panel->transform, {0, 360}, {960, 260});
  standIn->titleText = ui::Label(scene, &title->transform, Message("Advertisement"), 110);
  standIn->titleText->color = ui::kGold;
  GameObject* count = ui::Centered(scene, "Countdown", &panel->transform, {0, 0}, {400, 300});
  standIn->countdownText = ui::Label(scene, &count->transform, "", 220);
  Button* close =
      ui::LabelButton(scene, "Close Ad", &panel->transform, {0, -420}, {420, 150}, "button_grey", "", 64);
  standIn->closeText = close->gameObject()->GetComponentInChildren<Text>();
  // Both handlers below hold a Ref and test it when they run, so a click or key press after the
  // panel is destroyed does nothing.
  Ref<AdStandInPanel> self(standIn);
  close->onClick.Add([self] {
    if (AdStandInPanel* p = self.Get()) p->OnClickClose();
  });
  // Escape or Back closes a finished advertisement; while it runs, the key skips nothing.
  close->gameObject()->AddComponent<BackKey>()->ready = [self] {
    const AdStandInPanel* p = self.Get();
    return p && p->remaining() <= 0.f;
  };
  standIn->panel = panel;
  panel->SetActive(false);
}

}  // namespace

std::string PrivacyPageUrl(std::string_view language) {
  const std::filesystem::path english = Assets::Dir() / layout::kPrivacyPage;
  std::filesystem::path page = english;
  // The error_code overloads make a failed disk query count as "no such file" instead of throwing.
  std::error_code ec;
  if (language != Localization::kSourceLanguage) {
    // A translation sits in a folder named after its catalogue, beside the English page.
    const bool plain =
        !language.empty() && std::all_of(language.begin(), language.end(),
                                         [](unsigned char c) { return std::isalnum(c) || c == '_'; });
    const std::filesystem::path translated =
        english.parent_path() / std::string(language) / english.filename();
    // The language is used as a folder name, so only letters, digits and underscores pass. A name
    // such as "../x" or an empty one goes to the English page without a disk query.
    if (plain && std::filesystem::is_regular_file(translated, ec))
      page = translated;
    else
      LogWarning("Settings: no privacy page in '{}' at {}; showing the English one", language,
                 translated.string());
  }
  // Tests whichever page was chosen; the English fallback has not been checked until here.
  if (!std::filesystem::is_regular_file(page, ec)) {
    LogError("Settings: no privacy page at {}; the game's files are incomplete (reinstall the game)",
             english.string());
    return {};
  }
  // The page's game files live in its own memory, out of the browser's reach: the site carries
  // the same pages at the same place under its address.
  if (platform::browser::InBrowser()) return page.lexically_relative(Assets::Dir()).generic_string();
  // A file address needs an absolute path, and the assets folder may be a relative one.
  page = std::filesystem::absolute(page, ec);
  if (ec) {
    LogError("Settings: no privacy page at {} ({})", page.string(), ec.message());
    return {};
  }
  // A file address: every byte but the unreserved ones and '/' written as %XX.
  std::string url = "file://";
  // generic_string() gives forward slashes on every platform, and those are kept. A space becomes
  // %20, and each byte of a multi-byte letter gets its own %XX. The loop variable is unsigned
  // because passing a negative char to isalnum is undefined.
  for (unsigned char c : page.generic_string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~')
      url += static_cast<char>(c);
    else
      url += fmt::format("%{:02X}", c);
  }
  return url;
}

std::string PrivacyPageUrl() {
  return PrivacyPageUrl(Localization::Get().language());
}

PublisherParts BuildPublisher(Scene& scene, const Canvas& mainCanvas, const KVConfig& config) {
  PublisherParts out;
  GameObject* toolkit = scene.CreateGameObject("KVManager");
  out.kv = toolkit->AddComponent<KVManager>();
  const std::string& dir = Engine::Get().dataDir;
  out.kv->ownedAnalyticsSdk = std::make_unique<AnalyticsJsonLines>(
      dir.empty() ? std::filesystem::path{} : std::filesystem::path(dir) / "analytics.jsonl");

  GameObject* adsRoot = scene.CreateGameObject("AdsManager", &toolkit->transform);
  out.ads = adsRoot->AddComponent<AdsManager>();
  out.ads->config = config;
  out.ads->privacyUrl = [] { return PrivacyPageUrl(); };
  auto sdk = std::make_unique<AdsLocalSdk>();
  // Taken before the move, which leaves `sdk` empty. `local` still points at the object the facade
  // now owns, and is needed to set `present` once the panel exists.
  AdsLocalSdk* local = sdk.get();
  out.ads->ownedSdk = std::move(sdk);
  out.ads->ownedPrebid = std::make_unique<AdsLocalPrebid>();
  BuildStandIn(scene, mainCanvas, out);
  Ref<AdStandInPanel> standIn(out.standIn);
  // If the panel is gone, the request is answered with true at once, so it still completes.
  local->present = [standIn](AdFormat format, std::function<void(bool)> closed) {
    if (AdStandInPanel* p = standIn.Get())
      p->Present(format, std::move(closed));
    else
      closed(true);
  };
  // No banner is drawn on desktop, so there is no backdrop or placeholder to show under it.
  return out;
}

// The facade is looked up on each call, not when the hook is made, so hooks can be handed out
// before the facade wakes. An empty `done` is tested only on the path without a facade; otherwise
// it is passed on as it is.
std::function<void(std::function<void(bool)>)> RewardedAdHook() {
  return [](std::function<void(bool)> done) {
    if (AdsManager* ads = AdsManager::Instance)
      ads->ShowRewarded(std::move(done));
    else if (done)
      done(false);
  };
}

// KVManager sets its instance in Awake and clears it in OnDestroy, so a count made outside that
// span is dropped silently.
std::function<void(int id, int value)> CustomEventHook() {
  return [](int id, int value) {
    if (KVManager* kv = KVManager::instance) kv->analyticsManager->AddCustomEvent(id, value);
  };
}

}  // namespace game
