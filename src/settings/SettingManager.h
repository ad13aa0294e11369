#pragma once
// The publisher toolkit's settings panel: version text, language switch, consent / privacy
// button and close buttons. The sound, music and haptics switches on it have components of their own.

#include <functional>
#include <string>
#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"

namespace game {

class SettingManager : public platform::Component {
 public:
  /// Stands in for the toolkit hub's `settingManager`.
  static inline SettingManager* Instance = nullptr;

  /// The panel body; shown = open.
  platform::GameObject* content = nullptr;
  platform::Button* bClose = nullptr;
  /// The dimmed background.
  platform::Button* bCloseBlackBG = nullptr;
  platform::Button* bDataPrivacy = nullptr;
  platform::Button* bLang = nullptr;
  /// The row holding the language switch.
  platform::GameObject* panelBts = nullptr;
  platform::Text* tVersion = nullptr;
  platform::Button* bVersion = nullptr;
  /// The panel's own canvas, matched to the screen's orientation.
  platform::Canvas* canvas = nullptr;
  /// Game time of the previous tap on the version text.
  float _versionLastClick = 0.f;

  // What the toolkit and the platform supply.
  std::string appVersion;
  std::string toolkitVersion;
  /// The A/B test sample of this player; empty when none.
  std::string playerSample;
  /// One flag per language; the switch shows only with two or more.
  std::vector<const platform::Sprite*> languageFlags;
  /// The catalogue code of each flag ("en", "de"): a tap switches the game's language to the
  /// next one and saves it. Empty: the flags only cycle.
  std::vector<std::string> languageCodes;
  int currentLanguage = 0;
  /// The ad service's consent/privacy screen; when unset, the stand-in below runs.
  std::function<void()> displayGdpr;
  /// The mediation SDK's debugging screen.
  std::function<void()> openDebugger;

  // The stand-in for the consent handling: the consent panel inside the consent region, else
  // the privacy page in the browser.
  bool isGdprRegion = false;
  platform::GameObject* consentPanel = nullptr;
  /// The privacy page's address, asked at each press: it follows the language shown.
  std::function<std::string()> privacyUrl;
  /// Opens a page in the system browser (SDL_OpenURL unless a test replaces it).
  std::function<bool(const std::string&)> openUrl;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void Show();
  void Hide();
  bool isOpen() const;
  void UpdateCanvasScaler();
  /// The version text: "v<app>  sdk<toolkit>" with " (<sample>)" when there is one.
  std::string VersionText() const;
  void OnClickVersion();
  void OnClickDataPrivacy();
  void NextLanguage();

 private:
  void ShowFlag();
};

}  // namespace game
