/*
 * Builds the advertising objects and screens in code and wires them to their controllers. BuildAds
 * comes first: it sets up the publisher, the two boost offers and the remove-ads dialog, and
 * returns them in an AdsObjects. BuildBoostColumn takes that result, lays out the icons and hands
 * them to the AdsController, which later shows and hides them. The helpers above them make the
 * repeated pieces, and click handlers hold a Ref to their target instead of a bare pointer.
 */
#include "boosts/BoostsBuilder.h"

#include <fmt/format.h>

#include "base/UiKit.h"
#include "boosts/AdsController.h"
#include "boosts/AnimPackMoney.h"
#include "boosts/RemoveAdsController.h"
#include "feedback/AnimLimitedOffer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "publisher/KVManager.h"
#include "rewards/WheelBuilder.h"

namespace game {

using namespace platform;

namespace {

constexpr float kIcon = 150.f;
// Icon and gap together make a row step of 170.
constexpr float kIconGap = 20.f;

template <class T, class F>
void OnClick(Button* b, T* target, F fn) {
  // The handler looks its target up at each click, so a click after the target is gone does
  // nothing.
  Ref<T> self(target);
  b->onClick.Add([self, fn] {
    if (T* t = self.Get()) fn(*t);
  });
}

/// A small mark in a corner of an icon (ticket or ad).
GameObject* Mark(Scene& scene, Transform* parent, const char* sprite) {
  GameObject* g = ui::Element(scene, sprite, parent, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-12, -12}, {64, 64});
  // The mark is no raycast target, so it does not catch taps meant for the icon below it.
  ui::Icon(g, sprite)->raycastTarget = false;
  return g;
}

/// A square icon button with a caption along its bottom.
Button* IconButton(Scene& scene, const char* name, Transform* parent, float y, const char* sprite,
                   const char* bg, Text** caption) {
  // Anchored to the parent's top right corner; y is 0 for the first row and grows more negative
  // further down.
  GameObject* g = ui::Element(scene, name, parent, {1, 1}, {1, 1}, {1, 1}, {0, y}, {kIcon, kIcon});
  ui::Panel(g, bg);
  auto* b = g->AddComponent<Button>();
  GameObject* icon =
      ui::Element(scene, "Icon", &g->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 12}, {-50, -50});
  ui::Icon(icon, sprite)->raycastTarget = false;
  // Passing nullptr leaves the caption out, as the wheel and remove-ads icons do. Otherwise the
  // label starts empty and its text is set later by the controller.
  if (caption) {
    GameObject* c = ui::Element(scene, "Caption", &g->transform, {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 48});
    *caption = ui::Label(scene, &c->transform, "", 38, TextAnchor::MiddleCenter, 2);
  }
  return b;
}

/// A running boost: its icon and the seconds left, not pressable.
GameObject* TimerBlock(Scene& scene, const char* name, Transform* parent, float y, const char* sprite,
                       Text** text) {
  // It has the size and anchors of IconButton, so given the same y it covers exactly the place of
  // the button it stands in for.
  GameObject* g = ui::Element(scene, name, parent, {1, 1}, {1, 1}, {1, 1}, {0, y}, {kIcon, kIcon});
  ui::Panel(g, "panel_dark");
  GameObject* icon =
      ui::Element(scene, "Icon", &g->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 12}, {-60, -60});
  ui::Icon(icon, sprite)->raycastTarget = false;
  GameObject* c = ui::Element(scene, "Seconds", &g->transform, {0, 0}, {1, 0}, {0.5f, 0}, {0, 4}, {0, 48});
  *text = ui::Label(scene, &c->transform, "", 38, TextAnchor::MiddleCenter, 2);
  (*text)->color = ui::kGold;
  // Starts hidden; GrantBoost shows it when the boost begins.
  g->SetActive(false);
  return g;
}

/// A dimmed panel with a title, a line of text, a main button and a close button that hides it;
/// hidden.
struct Dialog {
  // `root` is the whole panel, switched on and off as one, while `content` is just the window
  // inside it, so the window can be animated without moving the dimming. The pointers are plain
  // ones, meant for wiring right after the build.
  GameObject* root;
  GameObject* content;
  Text* line;
  Button* main;
  Button* close;
};
Dialog MakeDialog(Scene& scene, Transform* canvas, const char* name, const Message& title,
                  const Message& line, const Message& mainLabel) {
  GameObject* root = ui::Fill(scene, name, canvas);
  // The dim layer has to be the first child of the root: it then lies behind the window, and
  // BuildAds picks it up again as child 0.
  ui::DimLayer(scene, &root->transform);
  GameObject* content = ui::Window(scene, "Content", &root->transform, {0, 0}, {860, 760});
  ui::WindowTitle(scene, &content->transform, title, 84);
  GameObject* l = ui::Centered(scene, "Line", &content->transform, {0, 60}, {760, 200});
  Text* lineText = ui::Label(scene, &l->transform, line, 60);
  Button* main = ui::LabelButton(scene, "Watch", &content->transform, {0, -150}, {560, 160}, "button_green",
                                 mainLabel, 64);
  GameObject* adMark = ui::Element(scene, "Ad", &main->gameObject()->transform, {0, 0.5f}, {0, 0.5f},
                                   {0, 0.5f}, {24, 0}, {90, 90});
  ui::Icon(adMark, "icon_ad")->raycastTarget = false;
  // The ad mark starts 24 from the button's left edge and is 90 wide, so it ends at 114; keeping
  // 124 free leaves a gap of 10 before the label.
  ui::ClearOfIcons(ui::LabelOf(main), 124);
  Button* close = ui::BackButton(scene, "Close", &content->transform, {0, -310}, {380, 120}, "button_grey",
                                 Message("No, thanks"), 52);
  Ref<GameObject> shown(root);
  close->onClick.Add([shown] {
    if (GameObject* g = shown.Get()) g->SetActive(false);
  });
  // Hidden only after everything is built; whoever offers the dialog switches the root on.
  root->SetActive(false);
  return {root, content, lineText, main, close};
}

/// A boost's offer: it pops in, pulses its button and shows the decline button after a short
/// wait; watching calls `watch` on the boosts.
GameObject* OfferDialog(Scene& scene, Transform* canvas, const char* name, const Message& title,
                        const Message& line, AdsController* boosts, void (AdsController::*watch)()) {
  Dialog d = MakeDialog(scene, canvas, name, title, line, Message("Watch"));
  // The animation gets the window, the main button and the close button as separate objects,
  // because each of them moves or appears in its own way.
  auto* anim = d.root->AddComponent<AnimLimitedOffer>();
  anim->content = d.content;
  anim->scaleObj = d.main->gameObject();
  anim->noThxText = d.close->gameObject();
  // `watch` is a member pointer, so one dialog builder serves both boosts. The click only asks for
  // the ad; the panel is closed by the controller once the ad has succeeded.
  OnClick(d.main, boosts, [watch](AdsController& c) { (c.*watch)(); });
  return d.root;
}

}  // namespace

AdsObjects BuildAds(Scene& scene, const Canvas& mainCanvas, const KVConfig& config) {
  AdsObjects out;
  PublisherParts publisher = BuildPublisher(scene, mainCanvas, config);
  out.kv = publisher.kv;
  out.ads = publisher.ads;
  out.standIn = publisher.standIn;
  // Both controllers are created below the publisher's own object, so the publisher has to be
  // built before them.
  GameObject* toolkit = publisher.kv->gameObject();

  GameObject* panels = ui::OverlayCanvas(scene, "Ads Panels Canvas", mainCanvas, CanvasOrder::BoostPanels);
  GameObject* boostsRoot = scene.CreateGameObject("AdsController", &toolkit->transform);
  out.boosts = boostsRoot->AddComponent<AdsController>();
  AdsController* boosts = out.boosts;

  out.offerAutoBoost =
      OfferDialog(scene, &panels->transform, "Offer Auto Tap", Message("Auto tap!"),
                  Message("The mine taps by itself\nfor {0} sec.").Args(AdsController::kOfferAutoTapSeconds),
                  boosts, &AdsController::OnClickOfferAutoBoost);
  // One dialog fills both fields: ShowSell2OrAutoBoostOffer opens it through the first and
  // OnClickOffer closes it through the second. Setting only one of them would leave a panel that
  // never opens or never closes after the ad.
  boosts->offerAutoBoostReward = boosts->panelExtendedAutoBoost = out.offerAutoBoost;
  out.offerSellX2 =
      OfferDialog(scene, &panels->transform, "Offer Sell X2", Message("Double sale!"),
                  Message("Every ore pays twice\nfor {0} sec.").Args(AdsController::kOfferSellX2Seconds),
                  boosts, &AdsController::OnClickOfferSell2X);
  boosts->offerSellX2Reward = boosts->panelExtendedSellX2 = out.offerSellX2;

  Dialog removeAds = MakeDialog(scene, &panels->transform, "Remove Ads", Message("No more ads"),
                                RemoveAdsController::CountText(0), Message("Watch"));
  GameObject* removeRoot = scene.CreateGameObject("RemoveAdsController", &toolkit->transform);
  out.removeAds = removeRoot->AddComponent<RemoveAdsController>();
  // The controller gets the dialog's text line so that it can update the count, which starts at 0
  // here.
  out.removeAds->countRewardText = removeAds.line;
  out.removeAds->panelRemoveAds = removeAds.root;
  // Child 0 is the dim layer made first in MakeDialog; a child added before it there would be
  // taken for the background.
  out.removeAds->bgBlack = removeAds.root->transform.GetChild(0)->gameObject;
  OnClick(removeAds.main, out.removeAds, [](RemoveAdsController& c) { c.OnRemoveAds(); });
  return out;
}

GameObject* BuildBoostColumn(Scene& scene, Transform* parent, AdsObjects& ads, float topOffset,
                             FortuneController* fortune, std::function<void()> onFortuneWheel) {
  AdsController* c = ads.boosts;
  const int rows = 2;
  // Two rows come to 2 * 150 + 20 = 320 in height.
  GameObject* column = ui::Element(scene, "Right Column", parent, {1, 1}, {1, 1}, {1, 1}, {-24, topOffset},
                                   {kIcon, rows * kIcon + (rows - 1) * kIconGap});
  ads.column = column;
  Transform* col = &column->transform;
  // Row 0 lies at 0, row 1 at -170 and row 2 at -340, counted down from the top of the column.
  auto y = [](int row) { return -row * (kIcon + kIconGap); };

  GameObject* wheel = nullptr;
  // With a FortuneController the wheel icon comes from the wheel's own builder. Without one, a
  // plain button stands in its place and calls onFortuneWheel if that is set.
  if (fortune) {
    wheel = BuildFortuneWheelIcon(scene, col, {0, y(0)}, kIcon, fortune)->gameObject();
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
    // The panel and its background are read here, once, so BuildAds must have filled them in
    // before this runs.
    Ref<GameObject> panel(r->panelRemoveAds.Get()), bg(r->bgBlack.Get());
    noAds->onClick.Add([panel, bg] {
      if (GameObject* p = panel.Get()) p->SetActive(true);
      // The background is switched on by itself as well, since showing the panel would not bring
      // back a child that had been switched off.
      if (GameObject* b = bg.Get()) b->SetActive(true);
    });
  }

  // The boosts are offered on their own timers from the first start, so they sit in a column
  // of their own below the wheel and remove-ads places, not in the block shown from level 3.
  GameObject* boosts = ui::Element(scene, "Boost Column", parent, {1, 1}, {1, 1}, {1, 1},
                                   {-24, topOffset + y(2)}, {kIcon, 3 * kIcon + 2 * kIconGap});
  // This column starts at topOffset - 340, which is 20 below the end of the 320 high column above
  // it.
  Transform* bcol = &boosts->transform;
  Text* autoCaption = nullptr;
  Button* autoTap = IconButton(scene, "Auto Tap", bcol, y(0), "icon_hand", "button_blue", &autoCaption);
  Text* autoTimer = nullptr;
  // The running timer shares row 0 with its button; the controller shows one and hides the other
  // when a boost starts.
  GameObject* autoRunning = TimerBlock(scene, "Auto Tap Timer", bcol, y(0), "icon_hand", &autoTimer);

  Text* sellCaption = nullptr;
  Button* sellX2 = IconButton(scene, "Sell X2", bcol, y(1), "icon_lightning", "button_orange", &sellCaption);
  Text* sellTimer = nullptr;
  GameObject* sellRunning = TimerBlock(scene, "Sell X2 Timer", bcol, y(1), "icon_lightning", &sellTimer);

  Text* packCaption = nullptr;
  Button* pack = IconButton(scene, "Money Pack", bcol, y(2), "icon_gift", "button_green", &packCaption);

  // Without an AdsController the icons are still built, but nothing is wired to them and they stay
  // hidden.
  if (c) {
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
    // Both marks sit in the same corner of the pack icon. RefreshPackDisplay shows one and hides
    // the other, so they do not overlap once it has run.
    c->packMoneyRewardPanel = Mark(scene, &pack->gameObject()->transform, "icon_ad");
    c->packMoneyTicketPanel = Mark(scene, &pack->gameObject()->transform, "icon_ticket");
    OnClick(autoTap, c, [](AdsController& a) { a.OnClickAutoTap(); });
    OnClick(sellX2, c, [](AdsController& a) { a.OnClickSellX2(); });
    OnClick(pack, c, [](AdsController& a) { a.OnClickPackMoney(); });
    // The pack's offer shrinks away once taken (or after a while); it comes back on its timer.
    Ref<AnimPackMoney> packAnim(pack->gameObject()->AddComponent<AnimPackMoney>());
    // The controller does not hide the pack block itself after paying; this call closes it through
    // its shrinking animation.
    c->packMoneyTaken = [packAnim] {
      if (AnimPackMoney* a = packAnim.Get()) a->OnClosePanel();
    };
  }
  // Every offer waits for its timer; the icons show by level (set by the boosts at start).
  for (GameObject* g :
       {wheel, noAds->gameObject(), autoTap->gameObject(), sellX2->gameObject(), pack->gameObject(), column})
    g->SetActive(false);
  // The returned column is hidden until the controller shows it. The boost column itself stays
  // active, so showing a single block in it is enough to make that offer visible.
  return column;
}

}  // namespace game
