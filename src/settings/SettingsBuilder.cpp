/*
 * Builds the settings canvas: the panel body, a consent screen beside it, and the audio, haptics
 * and manager components on the root. BuildSettings makes the widgets first, then hands them to
 * the components, then binds clicks, and closes both screens last. SettingManager hooks the close,
 * backdrop, privacy, language and version buttons to its own methods, while the sound, music,
 * vibration and consent buttons get their actions here. The effects button gets nothing here but
 * the click sound; its action is left to whoever receives the SettingsParts.
 */
#include "settings/SettingsBuilder.h"

#include "base/BackKey.h"
#include "base/CanvasOrder.h"
#include "base/UiKit.h"
#include "base/Version.h"
#include "feedback/HapticVibroController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/AdsConfig.h"
#include "publisher/PublisherBuilder.h"
#include "settings/AudioController.h"
#include "settings/SettingManager.h"
#include "settings/SettingsLayout.h"

namespace game {

using namespace platform;

namespace {

// What AddSwitch hands back: the button takes the click action, and the icon goes to the
// controller that swaps its picture when the state changes.
struct Switch {
  Button* button = nullptr;
  Image* icon = nullptr;
};

/// A square switch with its icon and a caption under it.
Switch AddSwitch(Scene& scene, Transform* parent, const char* name, float x, const char* sprite,
                 const Message& caption) {
  Switch s;
  GameObject* g = ui::Centered(scene, name, parent, {x, layout::kSettingsSwitchRowY},
                               {layout::kSettingsSwitchSize, layout::kSettingsSwitchSize});
  ui::Panel(g, "button_blue");
  s.button = g->AddComponent<Button>();
  // With the 170 unit switch this gives an icon of 110.5 units a side.
  const float iconSide = layout::kSettingsSwitchSize * 0.65f;
  GameObject* icon = ui::Centered(scene, "Icon", &g->transform, {0, 6}, {iconSide, iconSide});
  s.icon = ui::Icon(icon, sprite);
  GameObject* label = ui::Element(scene, "Caption", &g->transform, {0, 0}, {1, 0}, {0.5f, 1}, {0, -12}, {80, 70});
  ui::Label(scene, &label->transform, caption, 44, TextAnchor::MiddleCenter, 0);
  return s;
}

/// Wraps a click so the settings buttons all answer with the click sound.
void WithClick(Button* b, AudioController* audio) {
  // The controller is looked up again at the press, so a button that outlives it stays silent
  // instead of using a dead pointer.
  Ref<AudioController> ref(audio);
  b->onClick.Add([ref] {
    if (AudioController* a = ref.Get()) a->PlayClick();
  });
}

}  // namespace

SettingsParts BuildSettings(Scene& scene) {
  SettingsParts p;
  Assets& assets = Assets::Get();
  p.root = scene.CreateGameObject("Settings Canvas");
  auto* canvas = p.root->AddComponent<Canvas>();
  canvas->sortingOrder = SortingOrder(CanvasOrder::SettingsPanel);
  Transform* root = &p.root->transform;

  p.content = ui::Fill(scene, "Settings Content", root);
  Image* dim = ui::DimLayer(scene, &p.content->transform, Color(0, 0, 0, layout::kSettingsDim), "Dim");
  // The dim layer is itself a button inside the content, so SettingManager can close the panel on
  // a tap beside the window, and hiding the content takes the dimming away too.
  p.background = dim->gameObject()->AddComponent<Button>();

  GameObject* panel = ui::Window(scene, "Settings Panel", &p.content->transform, {0, 0},
                                 {layout::kSettingsPanelWidth, layout::kSettingsPanelHeight});
  Transform* body = &panel->transform;
  ui::WindowTitle(scene, body, Message("Settings"), 84, Color::White(), 80);
  p.closeButton = ui::CloseCross(scene, body, {30, 30});

  // The factors spread four switches evenly about the panel's middle: with a gap of 200 their
  // centres are at -300, -100, 100 and 300. At 170 wide they leave 30 units between neighbours and
  // end at 385, inside the panel's half width of 430. A fifth switch needs new factors and a check
  // of that width.
  const float gap = layout::kSettingsSwitchGap;
  Switch sound = AddSwitch(scene, body, "Sound", -1.5f * gap, "icon_sound_on", Message("Sound"));
  Switch music = AddSwitch(scene, body, "Music", -0.5f * gap, "icon_music_on", Message("Music"));
  // All four say off the same way: their picture struck through.
  Switch haptic = AddSwitch(scene, body, "Vibration", 0.5f * gap, "icon_hand", Message("Vibration"));
  Switch effects = AddSwitch(scene, body, "Effects", 1.5f * gap, "icon_effects_on", Message("Effects"));
  p.effectsButton = effects.button;
  p.effectsIcon = effects.icon;
  Image* hapticBadge = haptic.icon;
  p.soundButton = sound.button;
  p.musicButton = music.button;
  p.hapticButton = haptic.button;
  p.soundIcon = sound.icon;
  p.musicIcon = music.icon;
  p.hapticIcon = hapticBadge;

  p.privacyButton =
      ui::LabelButton(scene, "Privacy", body, {0, -140}, {560, 150}, "button_green", Message("Privacy"), 60);

  // The language button has a row of its own because the manager hides the whole row through
  // panelBts when there are fewer than two flags. The button has no text; ShowFlag puts the flag
  // on its image.
  GameObject* langRow = ui::Centered(scene, "Language Row", body, {0, -290}, {560, 150});
  Button* lang = ui::LabelButton(scene, "Language", &langRow->transform, {0, 0}, {200, 130}, "button_blue", "", 40);

  GameObject* version = ui::Element(scene, "Version", body, {0, 0}, {1, 0}, {0.5f, 0}, {0, 40}, {-80, 90});
  auto* versionHit = version->AddComponent<Image>();
  versionHit->color = Color(0, 0, 0, 0);  // only the tap area
  p.versionButton = version->AddComponent<Button>();
  // Left empty here; SettingManager writes the version text into it.
  p.versionText = ui::Label(scene, &version->transform, "", 40);

  // Stand-in for the consent screen of the ads mediation SDK.
  p.consentPanel = ui::Fill(scene, "Consent", root);
  // The consent screen hangs from the root and not from the settings content, so closing the
  // settings panel does not close it.
  ui::Dim(p.consentPanel, Color(0, 0, 0, layout::kSettingsDim));
  GameObject* consentBody =
      ui::Window(scene, "Consent Panel", &p.consentPanel->transform, {0, 0}, {860, 760}, "panel_light");
  GameObject* consentText = ui::Element(scene, "Text", &consentBody->transform, {0, 0}, {1, 1}, {0.5f, 0.5f},
                                        {0, 80}, {-80, -260});
  ui::Label(scene, &consentText->transform,
            Message("We and our partners use data on this device to show ads and measure them."), 48);
  p.consentAccept = ui::LabelButton(scene, "Accept", &consentBody->transform, {0, -250}, {420, 150},
                                    "button_green", Message("OK"), 60);
  Ref<GameObject> consentRef(p.consentPanel);
  p.consentAccept->onClick.Add([consentRef] {
    if (GameObject* c = consentRef.Get()) c->SetActive(false);
  });

  // The controllers sit on the root, which stays active while the content is hidden. Moved onto
  // the content, they would be switched off along with the closed panel.
  p.audio = p.root->AddComponent<AudioController>();
  p.audio->soundOn = assets.GetSprite("icon_sound_on");
  p.audio->soundOff = assets.GetSprite("icon_sound_off");
  p.audio->musicOn = assets.GetSprite("icon_music_on");
  p.audio->musicOff = assets.GetSprite("icon_music_off");
  p.audio->soundSetting = sound.icon;
  p.audio->musicSetting = music.icon;

  p.haptics = p.root->AddComponent<HapticVibroController>();
  p.haptics->btnSettingHaptic = haptic.button->gameObject();
  p.haptics->iconHapticStatus = hapticBadge;
  p.haptics->hapticIconOn = assets.GetSprite("icon_hand");
  p.haptics->hapticIconOff = assets.GetSprite("icon_hand_off");

  p.manager = p.root->AddComponent<SettingManager>();
  p.manager->content = p.content;
  p.manager->bClose = p.closeButton;
  p.manager->bCloseBlackBG = p.background;
  p.manager->bDataPrivacy = p.privacyButton;
  p.manager->bLang = lang;
  p.manager->panelBts = langRow;
  p.manager->tVersion = p.versionText;
  p.manager->bVersion = p.versionButton;
  p.manager->canvas = canvas;
  p.manager->appVersion = std::string(kVersion);
  p.manager->toolkitVersion = std::string(layout::kToolkitVersion);
  p.manager->consentPanel = p.consentPanel;
  p.manager->privacyUrl = [] { return PrivacyPageUrl(); };
  // The languages whose catalogues loaded, each with its flag (one without a flag is left out).
  for (const std::string& code : Localization::Get().Languages()) {
    // The picture is found by name: the code "de" looks for "flag_de".
    const Sprite* flag = assets.atlas().Find("flag_" + code);
    if (!flag) {
      LogWarning("Settings: no flag_{} in the art; the language switch leaves {} out", code, code);
      continue;
    }
    // Code and flag are added together, after the check for a missing flag. The manager uses one
    // index for both lists, so adding one without the other would pair later flags with the wrong
    // language.
    p.manager->languageCodes.push_back(code);
    p.manager->languageFlags.push_back(flag);
  }

  // These handlers keep plain pointers. That rests on the controllers living on the root above the
  // buttons, so do not remove a controller while its buttons can still be pressed.
  AudioController* audio = p.audio;
  p.soundButton->onClick.Add([audio] { audio->ChangeSound(); });
  p.musicButton->onClick.Add([audio] { audio->ChangeMusic(); });
  HapticVibroController* haptics = p.haptics;
  p.hapticButton->onClick.Add([haptics] { haptics->OnChangeStatusHaptic(); });
  // The backdrop, version and language buttons are not in this list and get no click sound here.
  for (Button* b : {p.soundButton, p.musicButton, p.hapticButton, p.effectsButton, p.privacyButton, p.closeButton,
                    p.consentAccept})
    WithClick(b, audio);

  // Both screens start closed by their own objects. SettingManager::Show switches on just the
  // content, so deactivating the root here would keep the panel from opening.
  p.content->SetActive(false);
  p.consentPanel->SetActive(false);
  return p;
}

}  // namespace game
