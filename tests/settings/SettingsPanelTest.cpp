// The settings panel, driven by finger: open and close, the three switches and their keys,
// privacy and consent, the version text and its developer gesture, the language row.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/StoredKeys.h"
#include "base/Version.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticVibroController.h"
#include "platform/audio/Audio.h"
#include "platform/audio/RecordingAudioBackend.h"
#include "platform/core/Log.h"
#include "platform/core/Screen.h"
#include "platform/i18n/Localization.h"
#include "platform/render/Assets.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/PublisherBuilder.h"
#include "settings/AudioController.h"
#include "settings/SettingManager.h"
#include "settings/SettingsBuilder.h"
#include "support/SceneFixture.h"

namespace {

using game::SettingManager;
using platform::Vector2;

// Holds a settings panel whose effects land in recorders: haptic pulses, sound plays, opened
// addresses and debugger calls. A test usually stores its keys, calls Make, then Open, and taps at
// the places CenterOf returns. Keys stored after Make come too late for the icons the panel shows
// at its start.
class SettingsPanelTest : public ::testing::Test, public testsupport::SceneFixture {
 protected:
  SettingsPanelTest() {
    // The static loads the sprites once per process, and later tests reuse the result. The check
    // runs for each fixture, so a failed load fails every test here and not just the first.
    static bool loaded = platform::Assets::Get().LoadSprites(platform::Assets::Dir() / "sprites");
    EXPECT_TRUE(loaded);
    // Taps are given in screen pixels, so the size is fixed before a canvas is laid out.
    platform::Screen::SetSize(1080, 1920);
    events = std::make_unique<platform::EventSystem>(engine);
    // The raw pointer is taken before the move, because ownership passes to Haptics while the
    // tests still read the recorded pulses. The audio backend below is handled the same way.
    auto rec = std::make_unique<platform::sdk::RecordingHaptics>();
    haptics = rec.get();
    platform::sdk::Haptics::Set(std::move(rec));
    auto audio = std::make_unique<platform::RecordingAudioBackend>();
    backend = audio.get();
    platform::Audio::SetBackend(std::move(audio));
  }
  ~SettingsPanelTest() override {
    // Scenes go first, while both recorders are still installed, so that components being torn
    // down don't find their backends already gone. After the two resets `haptics` and `backend`
    // must not be used.
    engine.scenes.UnloadAll();
    platform::sdk::Haptics::Set(nullptr);
    platform::Audio::SetBackend(nullptr);
  }

  // Builds the panel, swaps in the recording hooks and runs one step. A test that has to change
  // the manager before that first step, such as by giving it language flags, calls Build itself
  // and so goes without these hooks.
  void Make() {
    Build([&](platform::Scene& s) { p = game::BuildSettings(s); });
    p.manager->openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    p.manager->openDebugger = [this] { ++debuggers; };
    Step();
  }
  // Canvases are laid out again first, so the centre is right even when something was shown or
  // moved since the last step. The component's object must have a RectTransform.
  Vector2 CenterOf(platform::Component* c) {
    platform::Canvas::UpdateCanvases({scene});
    return c->gameObject()->GetComponent<platform::RectTransform>()->ScreenCenter();
  }
  // Opens through the manager rather than by a tap, so no button click is recorded, then steps
  // once before the caller taps.
  void Open() {
    p.manager->Show();
    Step();
  }
  // Tests compare sprites by pointer, so an icon matches when it shows the very asset the store
  // holds under that name.
  const platform::Sprite* Sprite(const char* name) { return platform::Assets::Get().GetSprite(name); }

  game::SettingsParts p;
  std::unique_ptr<platform::EventSystem> events;
  // Borrowed: Haptics owns the recorder, and Audio owns the one below, until the destructor resets
  // them.
  platform::sdk::RecordingHaptics* haptics = nullptr;
  platform::RecordingAudioBackend* backend = nullptr;
  std::vector<std::string> opened;
  int debuggers = 0;
};

// Opens the panel twice, because each way of closing needs a panel that is open beforehand.
TEST_F(SettingsPanelTest, ClosedAtStartOpensOnShowAndClosesByButtonOrBackground) {
  Make();
  EXPECT_FALSE(p.manager->isOpen());
  EXPECT_EQ(SettingManager::Instance, p.manager);
  Open();
  EXPECT_TRUE(p.content->activeInHierarchy());
  Tap(CenterOf(p.closeButton));
  EXPECT_FALSE(p.manager->isOpen());

  Open();
  Tap({40, 40});  // the dimmed background outside the panel
  EXPECT_FALSE(p.manager->isOpen());
}

// Nothing is stored before Make, so this pins the defaults. The panel is never opened, which means
// the icons must be right from the start and not only after Show.
TEST_F(SettingsPanelTest, EmptyStoreShowsEverySwitchOn) {
  Make();
  EXPECT_EQ(p.soundIcon->sprite, Sprite("icon_sound_on"));
  EXPECT_EQ(p.musicIcon->sprite, Sprite("icon_music_on"));
  EXPECT_EQ(p.hapticIcon->sprite, Sprite("icon_hand"));
}

// The zeros go in before Make because the panel is given one step and is then checked without
// being opened or tapped.
TEST_F(SettingsPanelTest, StoredOffSwitchesShowOffIcons) {
  store.SetInt(game::keys::Sound.name, 0);
  store.SetInt(game::keys::Music.name, 0);
  store.SetInt(game::keys::Haptic.name, 0);
  Make();
  EXPECT_EQ(p.soundIcon->sprite, Sprite("icon_sound_off"));
  EXPECT_EQ(p.musicIcon->sprite, Sprite("icon_music_off"));
  EXPECT_EQ(p.hapticIcon->sprite, Sprite("icon_hand_off"));
}

// The button and icon are pointers to members because the cases are created before any panel
// exists. The test binds them to its own parts with `p.*`.
struct SwitchCase {
  const char* name;
  platform::Button* game::SettingsParts::*button;
  platform::Image* game::SettingsParts::*icon;
  std::string_view key;
  const char* onSprite;
  const char* offSprite;
};

// Adds the parameter through WithParamInterface, since the base already derives from
// ::testing::Test and TestWithParam would bring in that class a second time.
class SettingsSwitchTest : public SettingsPanelTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SettingsSwitchTest, TapStoresOffThenOnAndSwapsTheIcon) {
  const SwitchCase& c = GetParam();
  Make();
  Open();
  Tap(CenterOf(p.*c.button));
  // The fallback of -1 tells a stored 0 from a key that was never written. The store starts empty,
  // which counts as on, so the first tap has to write 0 and the second 1.
  EXPECT_EQ(store.GetInt(c.key, -1), 0);
  EXPECT_EQ((p.*c.icon)->sprite, Sprite(c.offSprite));
  Tap(CenterOf(p.*c.button));
  EXPECT_EQ(store.GetInt(c.key, -1), 1);
  EXPECT_EQ((p.*c.icon)->sprite, Sprite(c.onSprite));
}

// Both sprites are spelled out because the names follow no single pattern: the haptic icon has no
// "_on" ending. The last argument turns the case name into the test's suffix, so names must be
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Switches, SettingsSwitchTest,
    ::testing::Values(SwitchCase{"Sound", &game::SettingsParts::soundButton, &game::SettingsParts::soundIcon,
                                 game::keys::Sound.name, "icon_sound_on", "icon_sound_off"},
                      SwitchCase{"Music", &game::SettingsParts::musicButton, &game::SettingsParts::musicIcon,
                                 game::keys::Music.name, "icon_music_on", "icon_music_off"},
                      SwitchCase{"Haptic", &game::SettingsParts::hapticButton,
                                 &game::SettingsParts::hapticIcon, game::keys::Haptic.name, "icon_hand",
                                 "icon_hand_off"}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds an audio manager ahead of the panel, so that the switches have a live component to act on
// and the effect can be seen beyond the stored key and the icon.
TEST_F(SettingsPanelTest, SwitchesReachTheSoundAndHapticComponents) {
  game::AudioManager* audio = nullptr;
  Build([&](platform::Scene& s) {
    audio = s.CreateGameObject("Audio")->AddComponent<game::AudioManager>();
    game::AudioManagerType click;
    click.name = game::Sound::BtnClick;
    // 441 samples at 44100 per second make a mono clip of 10 ms.
    click.clip = platform::AudioClip::FromPcm("BtnClick", 44100, 1, std::vector<int16_t>(441, 100));
    audio->sounds.push_back(click);
  });
  Make();
  Open();
  Tap(CenterOf(p.soundButton));
  EXPECT_FALSE(audio->isSoundOn);
  Tap(CenterOf(p.hapticButton));  // its click is silent now
  EXPECT_EQ(backend->CountPlays("BtnClick"), 0);
  // Asks for a pulse directly, so an empty list means the switch held it back and not that nobody
  // asked.
  p.haptics->OnVibrationHard();
  EXPECT_TRUE(haptics->pulses.empty());

  // Sound must be switched on before the click is played, or this tap would be as silent as the
  // two before it. The count of 1 therefore belongs to this tap alone.
  Tap(CenterOf(p.soundButton));
  EXPECT_TRUE(audio->isSoundOn);
  EXPECT_EQ(backend->CountPlays("BtnClick"), 1);  // the switch answers with a click
}

TEST_F(SettingsPanelTest, PrivacyOpensThePolicyPageOutsideTheConsentRegion) {
  Make();
  Open();
  Tap(CenterOf(p.privacyButton));
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], game::PrivacyPageUrl()) << "the game's own page";
  EXPECT_FALSE(p.consentPanel->activeSelf());
}

// Runs all the languages through one panel, so the address has to be worked out at each press. One
// fixed when the panel was built would fail from the second case on.
TEST_F(SettingsPanelTest, EachPressOpensThePageOfTheLanguageShownOrElseTheEnglishOne) {
  platform::Localization& l = platform::Localization::Get();
  // Localization is shared by the whole process, so it is emptied here and again at the end to
  // keep these catalogues from other tests.
  l.Clear();
  // Esperanto has a catalogue here but no page: the English page shows, with one line saying so.
  for (const char* code : {"de", "eo"}) {
    // One message is enough to make a language selectable, and the page address doesn't depend on
    // what the catalogue translates.
    auto cat = platform::PoCatalog::Parse("msgid \"Privacy\"\nmsgstr \"P\"\n", std::string(code) + ".po");
    ASSERT_TRUE(cat);
    l.Add(code, *cat);
  }
  Make();
  Open();
  const std::string english = game::PrivacyPageUrl("en");
  ASSERT_TRUE(english.ends_with("/assets/privacy/index.html")) << english;
  struct Case {
    const char* language;
    std::string page;
    int fallbackLines;
  };
  // The German address puts "de/" before the file name: ".../privacy/index.html" becomes
  // ".../privacy/de/index.html". The closing "en" row shows that the fallback for "eo" leaves
  // nothing behind.
  const Case cases[] = {{"en", english, 0},
                        {"de", english.substr(0, english.rfind('/') + 1) + "de/index.html", 0},
                        {"eo", english, 1},
                        {"en", english, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    ASSERT_TRUE(l.SetLanguage(c.language));
    // A fresh capture and an emptied list for each case make the counts below cover a single
    // press.
    platform::LogCapture log;
    opened.clear();
    Tap(CenterOf(p.privacyButton));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], c.page);
    // The first count wants the line to name "eo", and the second counts such lines for any
    // language. Equal counts rule out a line about another one.
    EXPECT_EQ(log.Count("no privacy page in 'eo'"), c.fallbackLines);
    EXPECT_EQ(log.Count("no privacy page"), c.fallbackLines) << "nothing else to say";
  }
  l.Clear();
}

// The region flag is set after Make and still counts, so it is read when the button is pressed.
// Accepting closes the consent screen alone and leaves the settings open behind it.
TEST_F(SettingsPanelTest, PrivacyInTheConsentRegionShowsTheConsentScreen) {
  Make();
  p.manager->isGdprRegion = true;
  Open();
  Tap(CenterOf(p.privacyButton));
  EXPECT_TRUE(opened.empty());
  ASSERT_TRUE(p.consentPanel->activeSelf());
  Tap(CenterOf(p.consentAccept));
  EXPECT_FALSE(p.consentPanel->activeSelf());
  EXPECT_TRUE(p.manager->isOpen());
}

// The region flag is left alone here: a set displayGdpr takes the press before any page is opened.
TEST_F(SettingsPanelTest, AWiredAdServiceTakesThePrivacyButton) {
  Make();
  int calls = 0;
  p.manager->displayGdpr = [&] { ++calls; };
  Open();
  Tap(CenterOf(p.privacyButton));
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(opened.empty());
}

TEST_F(SettingsPanelTest, SingleLanguageKeepsTheLanguageRowHidden) {
  Make();
  EXPECT_FALSE(p.manager->bLang->gameObject()->activeSelf());
  EXPECT_FALSE(p.manager->panelBts->activeSelf());
}

// Builds by hand so the flags are in place before the first step, which decides whether the row
// shows. The second tap wraps from the last flag to the first.
TEST_F(SettingsPanelTest, TwoLanguagesShowTheRowAndATapCyclesTheFlag) {
  platform::Sprite en, de;
  Build([&](platform::Scene& s) {
    p = game::BuildSettings(s);
    p.manager->languageFlags = {&en, &de};
  });
  Step();
  platform::Button* lang = p.manager->bLang;
  ASSERT_TRUE(lang->gameObject()->activeSelf());
  EXPECT_TRUE(p.manager->panelBts->activeSelf());
  auto* flag = lang->GetComponent<platform::Image>();
  EXPECT_EQ(flag->sprite, &en);
  Open();
  Tap(CenterOf(lang));
  EXPECT_EQ(flag->sprite, &de);
  Tap(CenterOf(lang));
  EXPECT_EQ(flag->sprite, &en);
}

// Flags and codes are parallel lists, matched by index. The saved "tr" is index 2, so the first
// tap wraps to "en" at 0, and two more taps pass "de" and return to "tr".
TEST_F(SettingsPanelTest, ATapOnTheFlagSwitchesTheLanguageRelabelsTheTextsAndSavesIt) {
  platform::Localization& l = platform::Localization::Get();
  l.Clear();
  auto de = platform::PoCatalog::Parse("msgid \"Settings\"\nmsgstr \"Einstellungen\"\n", "de.po");
  auto tr = platform::PoCatalog::Parse("msgid \"Settings\"\nmsgstr \"Ayarlar\"\n", "tr.po");
  ASSERT_TRUE(de && tr);
  l.Add("de", *de);
  l.Add("tr", *tr);
  ASSERT_TRUE(l.SetLanguage("tr"));  // as saved by an earlier session
  platform::Text* title = nullptr;
  Build([&](platform::Scene& s) {
    p = game::BuildSettings(s);
    p.manager->languageFlags = {Sprite("flag_en"), Sprite("flag_de"), Sprite("flag_tr")};
    p.manager->languageCodes = {"en", "de", "tr"};
    // The builder marks the panel's title: a message, not a fixed text.
    for (platform::Text* t : p.manager->content->GetComponentsInChildren<platform::Text>(true))
      if (const platform::Message* m = t->message(); m && m->msgid() == "Settings") title = t;
  });
  ASSERT_NE(title, nullptr) << "the title shows a message";
  Step();
  auto* flag = p.manager->bLang->GetComponent<platform::Image>();
  EXPECT_EQ(flag->sprite, Sprite("flag_tr")) << "the flag of the language shown";
  Open();
  EXPECT_EQ(title->text(), "Ayarlar");

  const std::pair<const char*, const char*> taps[] = {{"en", "Settings"}, {"de", "Einstellungen"}, {"tr", "Ayarlar"}};
  for (auto [code, shown] : taps) {
    SCOPED_TRACE(code);
    Tap(CenterOf(p.manager->bLang));
    EXPECT_EQ(l.language(), code);
    EXPECT_EQ(flag->sprite, Sprite(("flag_" + std::string(code)).c_str()));
    EXPECT_EQ(store.GetString(game::keys::Language.name, ""), code) << "saved at once";
    // What the next frame draws: the label's layout in the new wording.
    std::string drawn;
    // A label's layout may be split into segments, so they are joined before the comparison.
    for (const platform::TextSegment& seg : title->CurrentLayout().segments) drawn += seg.text;
    EXPECT_EQ(drawn, shown);
  }
  l.Clear();
}

TEST_F(SettingsPanelTest, VersionTextNamesTheGameAndTheToolkit) {
  Make();
  // The project's version, not a number of the panel's own.
  const std::string v = "v" + std::string(game::kVersion);
  EXPECT_EQ(p.versionText->text(), v + "  sdk1.0.0");
  // VersionText is called directly because the sample is set after the panel's text was filled in.
  p.manager->playerSample = "B";
  EXPECT_EQ(p.manager->VersionText(), v + "  sdk1.0.0 (B)");
}

// `gap` is the time stepped after each tap, and `debuggers` is how often the screen should have
// opened after all three taps.
struct TapCase {
  const char* name;
  float timeScale;
  double gap;
  int debuggers;
};

class VersionGestureTest : public SettingsPanelTest, public ::testing::WithParamInterface<TapCase> {};

// Three taps leave two gaps, and each tap is measured against the one before, so a quick run opens
// the screen twice. With the time scale at 0, a gap of 0.5 s still counts as quick, so the gesture
// runs on scaled time.
TEST_P(VersionGestureTest, QuickSecondTapOpensTheDebuggingScreen) {
  Make();
  Open();
  StepSeconds(1.0);  // well clear of the start time
  engine.time.timeScale = GetParam().timeScale;
  Vector2 at = CenterOf(p.versionButton);
  for (int i = 0; i < 3; ++i) {
    Tap(at);
    StepSeconds(GetParam().gap);
  }
  EXPECT_EQ(debuggers, GetParam().debuggers);
}

INSTANTIATE_TEST_SUITE_P(Gestures, VersionGestureTest,
                         ::testing::Values(TapCase{"Quick", 1.f, 0.2, 2}, TapCase{"Slow", 1.f, 0.5, 0},
                                           TapCase{"Paused", 0.f, 0.5, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The scaler is updated by hand after each size change. Going back to portrait shows that the
// match value is worked out afresh and returns to 0, the full match on width.
TEST_F(SettingsPanelTest, LandscapeScreensMatchPartlyOnTheHeight) {
  Make();
  platform::Screen::SetSize(1920, 1080);
  p.manager->UpdateCanvasScaler();
  EXPECT_FLOAT_EQ(p.manager->canvas->matchWidthOrHeight, 0.69f);
  platform::Screen::SetSize(1080, 1920);
  p.manager->UpdateCanvasScaler();
  EXPECT_FLOAT_EQ(p.manager->canvas->matchWidthOrHeight, 0.f);
}

// Uses a bare manager outside the panel fixture, because Make would replace openUrl and hide the
// default behaviour checked here. The capture has to exist before the press to see its log line.
TEST(SettingsBrowserTest, WithoutAWindowThePrivacyPageStaysClosed) {
  testsupport::SceneFixture f;
  platform::LogCapture log;
  game::SettingManager* m = nullptr;
  f.Build([&](platform::Scene& s) {
    m = s.CreateGameObject("Settings")->AddComponent<game::SettingManager>();
    m->privacyUrl = [] { return std::string("https://example.com/privacy"); };
  });
  m->OnClickDataPrivacy();
  EXPECT_TRUE(log.Contains("not opening https://example.com/privacy"));
}

}  // namespace
