#include "rewards/RouletteBuilder.h"

#include "base/Bursts.h"
#include "base/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleAttractor.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/RouletteLevel.h"

namespace game {

using namespace platform;

namespace {

constexpr float kDialRadius = 330.f;
/// The zones' multipliers stand near the rim, the needle reaches short of them: a label it
/// swung over was hidden just when the player read where it would stop.
constexpr float kLabelRadius = 0.82f;
constexpr float kNeedleFrom = 0.06f;
constexpr float kNeedleTo = 0.5f;

/// Extra rewards by level (the level completed) and world.
std::vector<RewardItem> RewardList() {
  const Sprite* ticket = Assets::Get().GetSprite("icon_ticket");
  return {
      {ticket, 2, WorldId::World1, 1, 0, true},
      {Assets::Get().GetSprite("pick_2"), 4, WorldId::World1, 1, 2, false},
      {ticket, 6, WorldId::World1, 2, 0, true},
      {Assets::Get().GetSprite("pick_17"), 9, WorldId::World1, 1, 17, false},
      {ticket, 12, WorldId::World1, 3, 0, true},
      {ticket, 2, WorldId::World2, 2, 0, true},
      {Assets::Get().GetSprite("pick_18"), 6, WorldId::World2, 1, 18, false},
  };
}

/// One zone of the dial: a wedge from the dial's left end, clockwise over the top, to `toDegrees`.
void Zone(Scene& scene, Transform* dial, float toDegrees, Color color) {
  GameObject* g = ui::Element(scene, "Zone", dial, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ui::DiscWedge(g, toDegrees / 360.f, false, color);
}

/// A zone's multiplier near the rim, at the middle of its swing, drawn over the needle.
void ZoneLabel(Scene& scene, Transform* dial, const char* label, float labelAt) {
  const float rad = (180.f - labelAt) * Mathf::Deg2Rad;
  GameObject* t = ui::Centered(
      scene, "Zone Label", dial,
      {std::cos(rad) * kDialRadius * kLabelRadius, std::sin(rad) * kDialRadius * kLabelRadius}, {150, 80});
  ui::Label(scene, &t->transform, "", 54, TextAnchor::MiddleCenter, 0)->SetText(label);
}

}  // namespace

RouletteLevel* BuildRoulette(Scene& scene, const Canvas& mainCanvas, GameObject* balanceIcon) {
  GameObject* canvas = ui::OverlayCanvas(scene, "Roulette Canvas", mainCanvas, CanvasOrder::RoulettePanel);
  GameObject* root = ui::Fill(scene, "Roulette", &canvas->transform);
  auto* roulette = root->AddComponent<RouletteLevel>();
  roulette->listRewardItems = RewardList();
  // The component stays awake on the root; only the panel under it hides between showings.
  GameObject* panel = ui::Fill(scene, "Level Completed Panel", &root->transform);
  roulette->panel = panel;
  roulette->bgBlack = ui::DimLayer(scene, &panel->transform, roulette->backdropColor);
  GameObject* content = ui::Window(scene, "Content", &panel->transform, {0, 60}, {940, 1180});
  roulette->contentBlock = content;
  platform::Text* heading =
      ui::WindowTitle(scene, &content->transform, Message("Level complete!"), 96, ui::kGold, 60, 130);
  // One line in any font: a wider fallback face shrinks it instead of breaking it in two.
  heading->wrap = false;
  heading->bestFit = true;

  // The dial: four zones on the upper half, the swinging pointer at its centre.
  GameObject* dial =
      ui::Centered(scene, "Dial", &content->transform, {0, 40}, {2 * kDialRadius, 2 * kDialRadius});
  Zone(scene, &dial->transform, 180.f, Color::Hex(0xE0523AFF));
  Zone(scene, &dial->transform, 155.f, Color::Hex(0xF08A24FF));
  Zone(scene, &dial->transform, 120.f, Color::Hex(0x3F8FD8FF));
  Zone(scene, &dial->transform, 70.f, Color::Hex(0x5DBB3FFF));
  GameObject* pointer = ui::Centered(scene, "Pointer", &dial->transform, {0, 0}, {10, 10});
  const float needle = (kNeedleTo - kNeedleFrom) * kDialRadius;
  GameObject* arrow = ui::Centered(scene, "Arrow", &pointer->transform,
                                   {-(kNeedleFrom * kDialRadius + needle * 0.5f), 0}, {needle, 80});
  ui::Icon(arrow, "arrow_left", false);
  roulette->pointer = pointer;
  ZoneLabel(scene, &dial->transform, "x3", 167.5f);
  ZoneLabel(scene, &dial->transform, "x2.5", 137.5f);
  ZoneLabel(scene, &dial->transform, "x2", 95.f);
  ZoneLabel(scene, &dial->transform, "x1.5", 35.f);

  GameObject* prize = ui::Centered(scene, "Prize", &content->transform, {0, -170}, {700, 110});
  ui::Panel(prize, "panel_dark");
  GameObject* prizeCoin =
      ui::Element(scene, "Coin", &prize->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {20, 0}, {80, 80});
  ui::Icon(prizeCoin, "icon_coin");
  roulette->prizeMoneyText = ui::Label(scene, &prize->transform, "0", 70);

  // Claim the multiplied prize: ticket or advertisement icon beside the amount.
  Button* claim =
      ui::LabelButton(scene, "Claim", &content->transform, {0, -330}, {640, 170}, "button_green", "", 70);
  GameObject* claimText = ui::Element(scene, "Amount", &claim->transform()->gameObject->transform, {0, 0},
                                      {1, 1}, {0.5f, 0.5f}, {-30, 0}, {-140, 0});
  roulette->rouletteMoneyText = ui::Label(scene, &claimText->transform, "0", 76);
  GameObject* adIcon = ui::Element(scene, "Ad Icon", &claim->transform()->gameObject->transform, {1, 0.5f},
                                   {1, 0.5f}, {1, 0.5f}, {-24, 0}, {100, 100});
  ui::Icon(adIcon, "icon_ad");
  GameObject* ticketIcon = ui::Element(scene, "Ticket Icon", &claim->transform()->gameObject->transform,
                                       {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-24, 0}, {100, 100});
  ui::Icon(ticketIcon, "icon_ticket");
  roulette->iconAdsReward = adIcon;
  roulette->iconTicketReward = ticketIcon;
  Ref<RouletteLevel> self(roulette);
  claim->onClick.Add([self] {
    if (RouletteLevel* r = self.Get()) r->OnStopRouletteReward();
  });

  Button* noThanks = ui::LabelButton(scene, "No Thanks", &content->transform, {0, -500}, {420, 120},
                                     "button_grey", Message("No, thanks"), 56);
  noThanks->onClick.Add([self] {
    if (RouletteLevel* r = self.Get()) r->OnClickNoThanks();
  });
  roulette->btnNoThanks = noThanks->gameObject();

  // Extra rewards inside the prize's bar, at its right end (the amount stands in the middle).
  GameObject* tickets = ui::Element(scene, "Ticket Reward", &prize->transform, {1, 0.5f}, {1, 0.5f},
                                    {1, 0.5f}, {-16, 0}, {150, 90});
  GameObject* ticketImg =
      ui::Element(scene, "Icon", &tickets->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {76, 76});
  ui::Icon(ticketImg, "icon_ticket");
  GameObject* ticketCount =
      ui::Element(scene, "Count", &tickets->transform, {0, 0}, {1, 1}, {0, 0.5f}, {84, 0}, {-84, 0});
  roulette->prizeTicketRewardText =
      ui::Label(scene, &ticketCount->transform, "1", 56, TextAnchor::MiddleLeft, 0);
  roulette->panelTicketReward = tickets;
  GameObject* item = ui::Element(scene, "Item Reward", &prize->transform, {1, 0.5f}, {1, 0.5f}, {1, 0.5f},
                                 {-16, 0}, {150, 90});
  GameObject* itemImg =
      ui::Element(scene, "Icon", &item->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {80, 80});
  roulette->prizeItemRewardImage = ui::Icon(itemImg, "pick_2");
  GameObject* itemCount =
      ui::Element(scene, "Count", &item->transform, {0, 0}, {1, 1}, {0, 0.5f}, {90, 0}, {-90, 0});
  roulette->prizeItemRewardCountText =
      ui::Label(scene, &itemCount->transform, "1", 56, TextAnchor::MiddleLeft, 0);
  roulette->panelItemReward = item;

  // Coins that fly from the prize to the balance, paying a step each on arrival.
  ParticleAttractor* attractor = ui::CoinFlight(scene, &root->transform, {0, 0}, balanceIcon, 600);
  ParticleSystem* ps = attractor->system();
  roulette->psMoney = ps;
  roulette->moneyAttractor = attractor;

  GameObject* confetti = ui::Centered(scene, "Confetti", &content->transform, {0, 300}, {10, 10});
  roulette->psConfetti = AddCanvasBurst(
      confetti,
      {.sprite = "confetti_3", .lifetime = 2.f, .speed = 15.f, .size = {0.5f, 1.1f}, .spin = {-360.f, 360.f},
       .gravity = 0.6f, .shape = ParticleShapeType::Cone, .angle = 70.f},
      30.f);

  panel->SetActive(false);
  return roulette;
}

}  // namespace game
