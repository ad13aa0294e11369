/*
 * Drives the settings panel: it shows and hides the panel body, cycles the language and decides
 * what the privacy button opens. Awake fills the callbacks left unset and hooks the version text;
 * Start finds the shown language among the codes and hooks the other buttons. languageFlags and
 * languageCodes run in parallel with currentLanguage as the index into both, and a new language is
 * saved after Localization has accepted it.
 */
#include "settings/SettingManager.h"

#include <algorithm>

#include "base/StoredKeys.h"
#include "platform/Engine.h"
#include "platform/core/Browser.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/i18n/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// Landscape screens match partly on the height so the panel still fits.
constexpr float kLandscapeMatch = 0.69f;
// Two taps on the version text closer than this open the ads debugging screen.
constexpr float kVersionDoubleTap = 0.3f;

}  // namespace

void SettingManager::Awake() {
  UpdateCanvasScaler();
  Instance = this;
  // Hidden until Start has counted the flags, so a switch with nothing to switch to does not show.
  if (bLang) bLang->gameObject()->SetActive(false);
  if (tVersion) tVersion->SetText(VersionText());
  if (bVersion) bVersion->onClick.Add([this] { OnClickVersion(); });
  // The defaults fill just the callbacks that are still empty, so a replacement set before Awake
  // is kept.
  if (!openUrl) openUrl = platform::OpenInBrowser;
  if (!openDebugger) openDebugger = [] { platform::LogInfo("[Ads] debugging screen"); };
}

void SettingManager::Start() {
  bool multilingual = languageFlags.size() > 1;
  // The flag of the language the game shows.
  const std::string& shown = platform::Localization::Get().language();
  auto it = std::find(languageCodes.begin(), languageCodes.end(), shown);
  // A shown language that has no code here leaves currentLanguage as it was; ShowFlag later clamps
  // it into the flags' range.
  if (it != languageCodes.end()) currentLanguage = static_cast<int>(it - languageCodes.begin());
  if (bLang) {
    bLang->gameObject()->SetActive(multilingual);
    if (multilingual) {
      ShowFlag();
      bLang->onClick.Add([this] { NextLanguage(); });
    }
  }
  if (panelBts) panelBts->SetActive(bLang && multilingual);
  if (bClose) bClose->onClick.Add([this] { Hide(); });
  if (bCloseBlackBG) bCloseBlackBG->onClick.Add([this] { Hide(); });
  if (bDataPrivacy) bDataPrivacy->onClick.Add([this] { OnClickDataPrivacy(); });
}

void SettingManager::OnDestroy() {
  // Cleared only while it still points here, so a panel that registered itself later stays
  // reachable.
  if (Instance == this) Instance = nullptr;
}

void SettingManager::Show() {
  if (content) content->SetActive(true);
}

void SettingManager::Hide() {
  if (content) content->SetActive(false);
}

bool SettingManager::isOpen() const {
  return content && content->activeSelf();
}

void SettingManager::UpdateCanvasScaler() {
  if (!canvas) return;
  canvas->matchWidthOrHeight = platform::Screen::width() > platform::Screen::height() ? kLandscapeMatch : 0.f;
}

std::string SettingManager::VersionText() const {
  std::string text = "v" + appVersion + "  sdk" + toolkitVersion;
  if (!playerSample.empty()) text += " (" + playerSample + ")";
  return text;
}

void SettingManager::OnClickVersion() {
  auto now = static_cast<float>(platform::Engine::Get().time.time);
  if (now - _versionLastClick < kVersionDoubleTap && openDebugger) openDebugger();
  // Stored after a double tap too, so taps at 10.0, 10.2 and 10.4 seconds open the screen twice:
  // at the second and at the third.
  _versionLastClick = now;
}

// The first way that is available wins: the ad service's screen, then the consent panel inside the
// region, then the privacy page. An empty address opens nothing.
void SettingManager::OnClickDataPrivacy() {
  if (displayGdpr) {
    displayGdpr();
    return;
  }
  if (isGdprRegion && consentPanel) {
    consentPanel->SetActive(true);
    return;
  }
  if (!openUrl || !privacyUrl) return;
  if (const std::string url = privacyUrl(); !url.empty()) openUrl(url);
}

void SettingManager::NextLanguage() {
  if (languageFlags.size() < 2) return;
  // Wraps at the end: with three flags, index 2 goes back to 0.
  currentLanguage = (currentLanguage + 1) % static_cast<int>(languageFlags.size());
  ShowFlag();
  if (static_cast<size_t>(currentLanguage) >= languageCodes.size()) return;
  const std::string& code = languageCodes[static_cast<size_t>(currentLanguage)];
  // Every label showing a message relabels itself at its next draw.
  if (!platform::Localization::Get().SetLanguage(code)) {
    platform::LogWarning("Settings: no catalogue for '{}'; the language stays {}", code,
                         platform::Localization::Get().language());
    // Returning before the write keeps a refused code out of the store.
    return;
  }
  WriteText(keys::Language, code);
}

void SettingManager::ShowFlag() {
  if (!bLang || languageFlags.empty()) return;
  // The empty list has to be ruled out above, as the upper bound would be -1 and clamp needs its
  // bounds in order.
  currentLanguage = std::clamp(currentLanguage, 0, static_cast<int>(languageFlags.size()) - 1);
  if (auto* img = bLang->GetComponent<platform::Image>())
    img->sprite = languageFlags[static_cast<size_t>(currentLanguage)];
}

}  // namespace game
