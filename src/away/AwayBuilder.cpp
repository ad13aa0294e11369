/*
 * Builds the away panel as a tree of UI objects and hands its parts to an AwayController, which
 * later fills the texts and shows or hides the whole. The canvas holds two children side by side:
 * the panel, with its dim layer and window, and the coin flight. Button clicks go back to the
 * controller through a Ref. The pipes, the mine and the advertisement callback are left unset
 * here, so the caller has to join them before the controller can work out earnings.
 */
#include "away/AwayBuilder.h"

#include "away/AwayController.h"
#include "away/AwayLayout.h"
#include "base/BackKey.h"
#include "base/UiKit.h"
#include "feedback/AnimLimitedOffer.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleAttractor.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

// The controller sits on the canvas and not on the panel it hides, because its Update has to run
// while the panel is off: that is what brings the panel up.
AwayController* BuildAway(Scene& scene, const Canvas& mainCanvas, GameObject* balanceIcon) {
  GameObject* canvas = ui::OverlayCanvas(scene, "Away Canvas", mainCanvas, CanvasOrder::AwayPanel);
  auto* away = canvas->AddComponent<AwayController>();

  GameObject* root = ui::Fill(scene, "Away Panel", &canvas->transform);
  ui::DimLayer(scene, &root->transform);
  GameObject* box = ui::Window(scene, "Content", &root->transform, {0, 0}, {away::kBoxWidth, away::kBoxHeight});
  ui::WindowTitle(scene, &box->transform, Message("While you were away"), away::kTitleSize, ui::kGold, 60.f,
                  away::kTitleHeight);
  GameObject* time = ui::Centered(scene, "Time", &box->transform, {0, away::kTimeY}, {820, 130});
  away->timeText = ui::Label(scene, &time->transform, "", away::kTimeSize);
  // Its lines as written in every language: a longer wording shrinks rather than breaks.
  away->timeText->wrap = false;
  away->timeText->bestFit = true;
  away->timeText->minSize = away::kTimeSize * 0.75f;

  GameObject* amount = ui::Centered(scene, "Amount", &box->transform, {0, away::kAmountY}, {760, 150});
  GameObject* coin = ui::Element(scene, "Coin Icon", &amount->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                 {40, 0}, {away::kCoinIconSize, away::kCoinIconSize});
  ui::Icon(coin, "icon_coin");
  // Stretched over the 760 wide row: it starts 180 from the left, past the coin, and is 760 - 200
  // = 560 wide, which leaves 20 free on the right.
  GameObject* amountLabel =
      ui::Element(scene, "Amount Text", &amount->transform, {0, 0}, {1, 1}, {0, 0.5f}, {180, 0}, {-200, 0});
  away->amountText =
      ui::Label(scene, &amountLabel->transform, "", away::kAmountSize, TextAnchor::MiddleLeft, 0);
  away->amountText->color = ui::kGold;

  Button* twice = ui::LabelButton(scene, "Double", &box->transform, {0, away::kDoubleY}, {580, 160},
                                  "button_blue", Message("Double"), 68);
  // Covers 24 to 120 from the button's left edge; the 130 handed to ClearOfIcons below lies 10
  // past that.
  GameObject* adMark = ui::Element(scene, "Ad Icon", &twice->gameObject()->transform, {0, 0.5f}, {0, 0.5f},
                                   {0, 0.5f}, {24, 0}, {96, 96});
  ui::Icon(adMark, "icon_ad");
  ui::ClearOfIcons(ui::LabelOf(twice), 130);
  Button* collect = ui::LabelButton(scene, "Collect", &box->transform, {0, away::kCollectY}, {460, 140},
                                    "button_green", Message("Collect"), 60);
  collect->gameObject()->AddComponent<BackKey>();

  auto* pop = root->AddComponent<AnimLimitedOffer>();
  pop->content = box;
  pop->scaleObj = twice->gameObject();

  // Outside the panel, so the coins fly on after it closes.
  away->coinFlight = ui::CoinFlight(scene, &canvas->transform, {0, away::kAmountY}, balanceIcon, 60);

  // The handlers hold a Ref and test it on each click, so a click that outlives the controller
  // does nothing.
  Ref<AwayController> self(away);
  collect->onClick.Add([self] {
    if (AwayController* a = self.Get()) a->OnClickCollect();
  });
  twice->onClick.Add([self] {
    if (AwayController* a = self.Get()) a->OnClickDouble();
  });
  away->panel = root;
  away->btnCollect = collect;
  away->btnDouble = twice;
  root->SetActive(false);
  return away;
}

}  // namespace game
