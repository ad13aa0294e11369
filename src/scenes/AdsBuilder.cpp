#include "scenes/AdsBuilder.h"

#include <filesystem>

#include "ads/AdStandInPanel.h"
#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "ads/RemoveAdsController.h"
#include "economy/CollectCoin.h"
#include "feedback/AnimLimitedOffer.h"
#include "feedback/AnimPackMoney.h"
#include "feedback/BackKey.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/sdk/AdsLocalSdk.h"
#include "platform/sdk/AnalyticsJsonLines.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/KVManager.h"
#include "rewards/RouletteLevel.h"
#include "scenes/FeedbackLayout.h"
#include "scenes/SettingsBuilder.h"
#include "scenes/UiKit.h"

namespace game {

using namespace platform;

namespace {

// Over the roulette (60) and every other panel: an ad covers everything.
constexpr int kPanelCanvasOrder = 70;
// Above the 70 of the offer panels, because an ad is started from a button on one of them and has
// to cover it.
constexpr int kAdCanvasOrder = 100;
constexpr float kIcon = 150.f;
// With the icon size this gives a row pitch of 170, which both columns share.
constexpr float kIconGap = 20.f;
const Color kBackdrop{0.03f, 0.04f, 0.08f, 0.78f};
const Color kAdBackdrop{0.02f, 0.02f, 0.04f, 0.96f};

GameObject* Fill(Scene& scene, const char* name, Transform* parent) {
  // Anchors on opposite corners with a zero size make the element follow its parent's full area at
  // any resolution.
  return ui::Element(scene, name, parent, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Image* Backdrop(GameObject* g, Color color) {
  auto* img = g->AddComponent<Image>();
  img->color = color;  // takes every press under the panel
  return img;
}

template <class T, class F>
void OnClick(Button* b, T* target, F fn) {
  // The handler can outlive its target, so it holds a Ref and does nothing once that is empty.
  // `fn` therefore gets a valid reference and needs no null check of its own.
  Ref<T> self(target);
  b->onClick.Add([self, fn] {
    if (T* t = self.Get()) fn(*t);
  });
}

/// A small mark in a corner of an icon (ticket or ad).
GameObject* Mark(Scene& scene, Transform* parent, const char* sprite) {
  // The mark's centre lies 12 pixels in from the corner and its half width is 32, so it sticks out
  // 20 pixels past the icon. It takes no presses, which would otherwise be lost to the button
  // below it.
  GameObject* g = ui::Element(scene, sprite, parent, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-12, -12}, {64, 64});
  ui::Icon(g, sprite)->raycastTarget = false;
  return g;
}

/// A square icon button with a caption along its bottom.
Button* IconButton(Scene& scene, const char* name, Transform* parent, float y, const char* sprite,
                   const char* bg, Text** caption) {
  GameObject* g = ui::Element(scene, name, parent, {1, 1}, {1, 1}, {1, 1}, {0, y}, {kIcon, kIcon});
  ui::Panel(g, bg);
  auto* b = g->AddComponent<Button>();
  // Stretched to the button less 50 pixels, so the picture is 100 square, and raised by 12 to
  // leave room for the caption.
  GameObject* icon =
      ui::Element(scene, "Icon", &g->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 12}, {-50, -50});
  ui::Icon(icon, sprite)->raycastTarget = false;
  // A null `caption` means the button has no text at all. Otherwise the label starts empty and the
  // caller passes it to the controller that writes it.
  if (caption) {
    GameObject* c = ui::Element(scene, "Caption", &g->transform, {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 48});
    *caption = ui::Label(scene, &c->transform, "", 38, TextAnchor::MiddleCenter, 2);
  }
  return b;
}

/// A running boost: its icon and the seconds left, not pressable.
GameObject* TimerBlock(Scene& scene, const char* name, Transform* parent, float y, const char* sprite,
                       Text** text) {
  // Same size and anchoring as IconButton, so a block given the same `y` exactly covers the button
  // it stands in for.
  GameObject* g = ui::Element(scene, name, parent, {1, 1}, {1, 1}, {1, 1}, {0, y}, {kIcon, kIcon});
  ui::Panel(g, "panel_dark");
  GameObject* icon =
      ui::Element(scene, "Icon", &g->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 12}, {-60, -60});
  ui::Icon(icon, sprite)->raycastTarget = false;
  GameObject* c = ui::Element(scene, "Seconds", &g->transform, {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 48});
  *text = ui::Label(scene, &c->transform, "", 38, TextAnchor::MiddleCenter, 2);
  (*text)->color = ui::kGold;
  // Hidden from the start, unlike the buttons, which BuildBoostColumn hides together at its end.
  g->SetActive(false);
  return g;
}

/// A dimmed panel with a title, a line of text, a main button and a close button; hidden.
struct Dialog {
  // The whole panel including its backdrop; showing or hiding the dialog means toggling this
  // object.
  GameObject* root;
  // The box without the backdrop, so that an animation can move it while the dimming stays still.
  GameObject* content;
  // Returned because the remove-ads controller rewrites this text as its count changes; the two
  // offers leave it as built.
  Text* line;
  Button* main;
  Button* close;
};
Dialog MakeDialog(Scene& scene, Transform* canvas, const char* name, const std::string& title,
                  const std::string& line, const std::string& mainLabel) {
  GameObject* root = Fill(scene, name, canvas);
  // The backdrop has to be the first child: it lies behind the content, and BuildAds fetches it by
  // index 0 for the remove-ads dialog.
  Backdrop(Fill(scene, "Backdrop", &root->transform), kBackdrop);
  GameObject* content = ui::Centered(scene, "Content", &root->transform, {0, 0}, {860, 760});
  ui::Panel(content, "panel");
  GameObject* t =
      ui::Element(scene, "Title", &content->transform, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-60, 120});
  ui::Label(scene, &t->transform, title, 84)->color = ui::kGold;
  GameObject* l = ui::Centered(scene, "Line", &content->transform, {0, 60}, {760, 200});
  Text* lineText = ui::Label(scene, &l->transform, line, 60);
  Button* main = ui::LabelButton(scene, "Watch", &content->transform, {0, -150}, {560, 160}, "button_green",
                                 mainLabel, 64);
  // Every dialog made here gets the ad mark at the left of its main button, since each of them is
  // paid for by watching an ad.
  GameObject* adMark = ui::Element(scene, "Ad", &main->gameObject()->transform, {0, 0.5f}, {0, 0.5f},
                                   {0, 0.5f}, {24, 0}, {90, 90});
  ui::Icon(adMark, "icon_ad")->raycastTarget = false;
  Button* close = ui::LabelButton(scene, "Close", &content->transform, {0, -310}, {380, 120}, "button_grey",
                                  "No, thanks", 52);
  root->SetActive(false);
  // No `ready` condition is set, unlike on the advertisement's close button, where the key has to
  // wait for the countdown.
  close->gameObject()->AddComponent<BackKey>();
  return {root, content, lineText, main, close};
}

/// Offers pop in, pulse their button and show the decline button after a short wait.
void AnimateOffer(const Dialog& d) {
  auto* anim = d.root->AddComponent<AnimLimitedOffer>();
  anim->content = d.content;
  anim->scaleObj = d.main->gameObject();
  anim->noThxText = d.close->gameObject();
}

void BuildStandIn(Scene& scene, const Canvas& mainCanvas, AdsObjects& out) {
  GameObject* canvas = ui::OverlayCanvas(scene, "Ad Canvas", mainCanvas, kAdCanvasOrder);
  auto* standIn = canvas->AddComponent<AdStandInPanel>();
  out.standIn = standIn;

  // The cover shown while a delayed interstitial waits.
  GameObject* cover = Fill(scene, "Interstitial Cover", &canvas->transform);
  Backdrop(cover, kAdBackdrop);
  out.ads->iInterstitial = cover;

  // Created after the cover on the same canvas, so the advertisement is drawn over it when both
  // are visible.
  GameObject* panel = Fill(scene, "Advertisement", &canvas->transform);
  Backdrop(panel, kAdBackdrop);
  GameObject* title = ui::Centered(scene, "Title", &panel->transform, {0, 360}, {960, 260});
  standIn->titleText = ui::Label(scene, &title->transform, "Advertisement", 110);
  standIn->titleText->color = ui::kGold;
  GameObject* count = ui::Centered(scene, "Countdown", &panel->transform, {0, 0}, {400, 300});
  standIn->countdownText = ui::Label(scene, &count->transform, "", 220);
  Button* close =
      ui::LabelButton(scene, "Close Ad", &panel->transform, {0, -420}, {420, 150}, "button_grey", "", 64);
  standIn->closeText = close->gameObject()->GetComponentInChildren<Text>();
  OnClick(close, standIn, [](AdStandInPanel& p) { p.OnClickClose(); });
  // Escape or Back closes a finished advertisement; while it runs, the key skips nothing.
  close->gameObject()->AddComponent<BackKey>()->ready = [p = Ref<AdStandInPanel>(standIn)] {
    const AdStandInPanel* s = p.Get();
    return s && s->remaining() <= 0.f;
  };
  // The component sits on the canvas and not on this panel, so hiding the panel does not switch
  // off the component that has to show it again.
  standIn->panel = panel;
  panel->SetActive(false);
}

}  // namespace

AdsObjects BuildAds(Scene& scene, const Canvas& mainCanvas, const KVConfig& config) {
  AdsObjects out;
  // The root of the advertising objects: the facade, the boosts and the remove-ads controller are
  // parented to it, while the visible panels live on canvases.
  GameObject* toolkit = scene.CreateGameObject("KVManager");
  out.kv = toolkit->AddComponent<KVManager>();
  const std::string& dir = Engine::Get().dataDir;
  out.kv->ownedAnalyticsSdk = std::make_unique<AnalyticsJsonLines>(
      dir.empty() ? std::filesystem::path{} : std::filesystem::path(dir) / "analytics.jsonl");

  GameObject* adsRoot = scene.CreateGameObject("AdsManager", &toolkit->transform);
  out.ads = adsRoot->AddComponent<AdsManager>();
  out.ads->config = config;
  out.ads->privacyUrl = PrivacyPageUrl();
  auto sdk = std::make_unique<AdsLocalSdk>();
  // The raw pointer is taken before the move, which empties `sdk`. The object itself stays where
  // it is, owned by the facade, so `local` can still be used to set `present` below.
  AdsLocalSdk* local = sdk.get();
  out.ads->ownedSdk = std::move(sdk);
  out.ads->ownedPrebid = std::make_unique<AdsLocalPrebid>();
  BuildStandIn(scene, mainCanvas, out);
  Ref<AdStandInPanel> standIn(out.standIn);
  // The SDK reaches the screen through this hook. If the panel is gone, `closed` is called at once
  // with true, so the ad flow is not left waiting for a close that cannot come.
  local->present = [standIn](AdFormat format, std::function<void(bool)> closed) {
    if (AdStandInPanel* p = standIn.Get())
      p->Present(format, std::move(closed));
    else
      closed(true);
  };
  // No banner is drawn on desktop, so there is no backdrop or placeholder to show under it.

  GameObject* panels = ui::OverlayCanvas(scene, "Ads Panels Canvas", mainCanvas, kPanelCanvasOrder);
  GameObject* boostsRoot = scene.CreateGameObject("AdsController", &toolkit->transform);
  out.boosts = boostsRoot->AddComponent<AdsController>();
  AdsController* boosts = out.boosts;

  Dialog autoOffer = MakeDialog(scene, &panels->transform, "Offer Auto Tap", "Auto tap!",
                                "The mine taps by itself\nfor 300 sec.", "Watch");
  AnimateOffer(autoOffer);
  OnClick(autoOffer.main, boosts, [](AdsController& c) { c.OnClickOfferAutoBoost(); });
  {
    // Declining only hides the panel; the boosts controller is not told, so nothing is granted or
    // started here.
    Ref<GameObject> root(autoOffer.root);
    autoOffer.close->onClick.Add([root] {
      if (GameObject* g = root.Get()) g->SetActive(false);
    });
  }
  // Both fields name the same object, so the offer and the extended panel cannot be visible
  // independently of each other. The double-sale offer below is shared in the same way.
  boosts->offerAutoBoostReward = boosts->panelExtendedAutoBoost = autoOffer.root;
  out.offerAutoBoost = autoOffer.root;

  Dialog sellOffer = MakeDialog(scene, &panels->transform, "Offer Sell X2", "Double sale!",
                                "Every ore pays twice\nfor 180 sec.", "Watch");
  AnimateOffer(sellOffer);
  OnClick(sellOffer.main, boosts, [](AdsController& c) { c.OnClickOfferSell2X(); });
  {
    Ref<GameObject> root(sellOffer.root);
    sellOffer.close->onClick.Add([root] {
      if (GameObject* g = root.Get()) g->SetActive(false);
    });
  }
  boosts->offerSellX2Reward = boosts->panelExtendedSellX2 = sellOffer.root;
  out.offerSellX2 = sellOffer.root;

  // The line is only a starting text in the form the controller later writes. This dialog gets no
  // AnimateOffer, so its decline button is there as soon as it opens.
  Dialog removeAds = MakeDialog(scene, &panels->transform, "Remove Ads", "No more ads",
                                "Remove Ads  <color=green>0/5</color>", "Watch");
  GameObject* removeRoot = scene.CreateGameObject("RemoveAdsController", &toolkit->transform);
  out.removeAds = removeRoot->AddComponent<RemoveAdsController>();
  out.removeAds->countRewardText = removeAds.line;
  out.removeAds->panelRemoveAds = removeAds.root;
  // Child 0 is the backdrop made first in MakeDialog; a change of the order there would hand over
  // the wrong object.
  out.removeAds->bgBlack = removeAds.root->transform.GetChild(0)->gameObject;
  OnClick(removeAds.main, out.removeAds, [](RemoveAdsController& c) { c.OnRemoveAds(); });
  {
    Ref<GameObject> root(removeAds.root);
    removeAds.close->onClick.Add([root] {
      if (GameObject* g = root.Get()) g->SetActive(false);
    });
  }
  return out;
}

// Call after BuildAds, whose controllers receive the icons made here. Without a boosts controller
// the icons are still built, but the three boost buttons get no handlers and all of them stay
// hidden.
GameObject* BuildBoostColumn(Scene& scene, Transform* parent, AdsObjects& ads,
                             std::function<void()> onFortuneWheel, float topOffset, GameObject* wheelIcon) {
  AdsController* c = ads.boosts;
  // Counts only the wheel and remove-ads places. A further place here also needs the boost column
  // moved down, as that one starts at row 2.
  const int rows = 2;
  GameObject* column = ui::Element(scene, "Right Column", parent, {1, 1}, {1, 1}, {1, 1}, {-24, topOffset},
                                   {kIcon, rows * kIcon + (rows - 1) * kIconGap});
  ads.column = column;
  Transform* col = &column->transform;
  // Rows go downwards from the top edge: row 0 is at 0, row 1 at -170 and row 2 at -340.
  auto y = [](int row) { return -row * (kIcon + kIconGap); };

  GameObject* wheel = wheelIcon;
  if (wheel) {
    // Keeping the local placement is enough, because the rectangle is set anew right after to fit
    // the first place of the column.
    wheel->transform.SetParent(col, false);
    if (auto* rt = wheel->GetComponent<RectTransform>())
      rt->Set({1, 1}, {1, 1}, {1, 1}, {0, y(0)}, {kIcon, kIcon});
  } else {
    Button* b = IconButton(scene, "Fortune Wheel", col, y(0), "icon_wheel", "button_orange", nullptr);
    b->onClick.Add([onFortuneWheel] {
      if (onFortuneWheel) onFortuneWheel();
    });
    wheel = b->gameObject();
  }
  Button* noAds = IconButton(scene, "Remove Ads", col, y(1), "icon_no_ads", "button_red", nullptr);
  if (RemoveAdsController* r = ads.removeAds) {
    r->iconRemoveAds = noAds->gameObject();
    // The references are read here, once, so the panel and backdrop must already have been
    // assigned by BuildAds.
    Ref<GameObject> panel(r->panelRemoveAds.Get()), bg(r->bgBlack.Get());
    noAds->onClick.Add([panel, bg] {
      if (GameObject* p = panel.Get()) p->SetActive(true);
      // The backdrop has its own active flag as a child of the panel; if it was switched off
      // separately, showing the panel alone would leave it missing.
      if (GameObject* b = bg.Get()) b->SetActive(true);
    });
  }

  // The boosts are offered on their own timers from the first start, so they sit in a column
  // of their own below the wheel and remove-ads places, not in the block shown from level 3.
  GameObject* boosts = ui::Element(scene, "Boost Column", parent, {1, 1}, {1, 1}, {1, 1},
                                   {-24, topOffset + y(2)}, {kIcon, 3 * kIcon + 2 * kIconGap});
  Transform* bcol = &boosts->transform;
  Text* autoCaption = nullptr;
  Button* autoTap = IconButton(scene, "Auto Tap", bcol, y(0), "icon_hand", "button_blue", &autoCaption);
  Text* autoTimer = nullptr;
  // Shares row 0 with the auto-tap button, so the running timer appears in the button's place. The
  // double sale does the same in row 1.
  GameObject* autoRunning = TimerBlock(scene, "Auto Tap Timer", bcol, y(0), "icon_hand", &autoTimer);

  Text* sellCaption = nullptr;
  Button* sellX2 = IconButton(scene, "Sell X2", bcol, y(1), "icon_lightning", "button_orange", &sellCaption);
  Text* sellTimer = nullptr;
  GameObject* sellRunning = TimerBlock(scene, "Sell X2 Timer", bcol, y(1), "icon_lightning", &sellTimer);

  Text* packCaption = nullptr;
  Button* pack = IconButton(scene, "Money Pack", bcol, y(2), "icon_gift", "button_green", &packCaption);

  if (c) {
    // From here on the controller decides what is visible; this function only passes it the
    // objects and connects the presses.
    c->iconFortuneWheel = wheel;
    c->iconRemoveAds = noAds->gameObject();
    c->parentRightUpBlock = column;
    c->autoTapBlock = autoTap->gameObject();
    c->autoTapDurationText = autoCaption;
    c->iconTicketAutoTap = Mark(scene, &autoTap->gameObject()->transform, "icon_ticket");
    c->timerTapBlock = autoRunning;
    c->timerAutoTapText = autoTimer;
    c->sellX2Block = sellX2->gameObject();
    c->sellX2DurationText = sellCaption;
    c->iconTicketSaleX2 = Mark(scene, &sellX2->gameObject()->transform, "icon_ticket");
    c->timerSellX2Block = sellRunning;
    c->timerSaleX2Text = sellTimer;
    c->packMoneyBlock = pack->gameObject();
    c->packMoneyPriceText = packCaption;
    // The ad and ticket marks sit on the same corner, one over the other, so they are meant to be
    // shown one at a time according to how the pack is paid for.
    c->packMoneyRewardPanel = Mark(scene, &pack->gameObject()->transform, "icon_ad");
    c->packMoneyTicketPanel = Mark(scene, &pack->gameObject()->transform, "icon_ticket");
    OnClick(autoTap, c, [](AdsController& a) { a.OnClickAutoTap(); });
    OnClick(sellX2, c, [](AdsController& a) { a.OnClickSellX2(); });
    OnClick(pack, c, [](AdsController& a) { a.OnClickPackMoney(); });
    // The pack's offer shrinks away once taken (or after a while); it comes back on its timer.
    Ref<AnimPackMoney> packAnim(pack->gameObject()->AddComponent<AnimPackMoney>());
    // The controller announces a taken pack through this hook and needs to know nothing of the
    // animation. The Ref makes a late call harmless once the icon has been destroyed.
    c->packMoneyTaken = [packAnim] {
      if (AnimPackMoney* a = packAnim.Get()) a->OnClosePanel();
    };
  }
  // Every offer waits for its timer; the icons show by level (set by the boosts at start).
  for (GameObject* g :
       {wheel, noAds->gameObject(), autoTap->gameObject(), sellX2->gameObject(), pack->gameObject(), column})
    g->SetActive(false);
  return column;
}

std::function<void(std::function<void(bool)>)> RewardedAdHook() {
  return [](std::function<void(bool)> done) {
    // The facade is looked up when the ad is asked for, not when the hook is made, so the hook can
    // be handed out during the scene build.
    if (AdsManager* ads = AdsManager::Instance)
      ads->ShowRewarded(std::move(done));
    else if (done)
      done(false);
  };
}

std::function<void(int id, int value)> CustomEventHook() {
  return [](int id, int value) {
    // Without a toolkit the event is dropped, so the game code can count events unconditionally.
    if (KVManager* kv = KVManager::instance) kv->analyticsManager->AddCustomEvent(id, value);
  };
}

void ConnectRoulette(RouletteLevel& roulette, std::function<void()> showMiniGamePanel) {
  roulette.showRewarded = RewardedAdHook();
  roulette.followUp = [showMiniGamePanel](int level) {
    // Other levels have no follow-up. The offer function takes 0 for the double sale after level 4
    // and 1 for auto-tap after level 5.
    if (level == 3) {
      if (showMiniGamePanel) showMiniGamePanel();
    } else if (level == 4 || level == 5) {
      if (AdsController* c = AdsController::Instance) c->ShowSell2OrAutoBoostOffer(level == 4 ? 0 : 1);
    }
  };
}

void ConnectCollectorAnalytics(CollectCoin& collector) {
  collector.analyticsGameStarted = [](int levelNumber) {
    if (KVManager* kv = KVManager::instance) kv->OnGameStarted(levelNumber);
  };
  collector.analyticsGameFinished = [] {
    // The collector passes no result, so each finish is reported with the same fixed values.
    if (KVManager* kv = KVManager::instance) kv->OnGameFinished(true, 0);
  };
  collector.analyticsCustomEvent = CustomEventHook();
}

}  // namespace game
