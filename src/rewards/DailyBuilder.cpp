/*
 * Lays out the seven-day calendar in code and hands back pointers to its three parts. The tiles
 * are added in day order, so a tile's index is its day minus one, which the reward component
 * relies on when it marks days and animates the claimed picture. The reward component sits on an
 * object of its own outside the panel, so hiding the panel does not disable it and cut it off from
 * the calendar's announcements.
 */
#include "rewards/DailyBuilder.h"

#include <string>

#include "base/Bursts.h"
#include "base/MoneyText.h"
#include "base/UiKit.h"
#include "feedback/AudioManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Assets.h"
#include "platform/sdk/DailyCalendar.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/IntegrationDailyRewards.h"

namespace game {

using namespace platform;

namespace {

// Columns stand 290 apart and rows 350, which leaves gaps of 20 and 30 around a tile of this size.
constexpr Vector2 kTileSize{270, 320};

/// The picture of a day's reward.
const char* RewardSprite(const IntegrationDailyRewards::DayReward& r) {
  // Static storage keeps the returned character pointers valid after the call.
  static const std::string picks[] = {"pick_0",  "pick_1",  "pick_2",  "pick_3",  "pick_4",  "pick_5", "pick_6",
                                      "pick_7",  "pick_8",  "pick_9",  "pick_10", "pick_11", "pick_12", "pick_13",
                                      "pick_14", "pick_15", "pick_16", "pick_17", "pick_18"};
  // The item id is the index into the names; an id outside them, such as the -1 of a money day,
  // falls through to the coin.
  if (r.idItem >= 0 && r.idItem < static_cast<int>(std::size(picks))) return picks[r.idItem].c_str();
  return "icon_coin";
}

// `day` counts from 1 and must stay within 1 to 7, because it indexes the reward table without a
// check. Both marks start hidden, and UpdateRewardUI switches them through the returned refs.
RewardItemUI Tile(Scene& scene, Transform* parent, int day, Vector2 position, Vector2 size) {
  RewardItemUI tile;
  GameObject* g = ui::Centered(scene, "Day " + std::to_string(day), parent, position, size);
  ui::Panel(g, "panel_dark");
  // The highlight sits under the picture and the texts.
  GameObject* select = ui::Element(scene, "Today", &g->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ui::Panel(select, "panel_light", ui::kGold);
  select->SetActive(false);
  tile.selectRewardDay = select;

  GameObject* caption = ui::Element(scene, "Caption", &g->transform, {0, 1}, {1, 1}, {0.5f, 1}, {0, -14}, {0, 70});
  ui::Label(scene, &caption->transform, Message("Day {0}").Args(day), 54);
  const IntegrationDailyRewards::DayReward& r = IntegrationDailyRewards::kRewards[static_cast<size_t>(day - 1)];
  GameObject* picture = ui::Centered(scene, "Picture", &g->transform, {0, -10}, {150, 150});
  ui::Icon(picture, RewardSprite(r));
  tile.item = picture;
  // Only money days carry an amount; an item day shows its picture alone.
  if (r.money > 0) {
    GameObject* amount = ui::Element(scene, "Amount", &g->transform, {0, 0}, {1, 0}, {0.5f, 0}, {0, 14}, {0, 70});
    ui::Label(scene, &amount->transform, MoneyToK(r.money), 58)->color = ui::kGold;
  }

  // Created last and stretched over the whole tile, so it covers the picture and texts while
  // letting them show through a little.
  GameObject* claimed = ui::Element(scene, "Claimed", &g->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  ui::Panel(claimed, "panel_dark", Color(1, 1, 1, 0.8f));
  GameObject* check = ui::Centered(scene, "Check", &claimed->transform, {0, 0}, {130, 130});
  ui::Icon(check, "icon_check");
  claimed->SetActive(false);
  tile.blockCloseReward = claimed;
  return tile;
}

void ConfettiTemplate(GameObject& root) {
  root.name = "Daily Confetti";
  root.AddComponent<RectTransform>()->sizeDelta = {10, 10};
  ParticleSystem* ps = AddCanvasBurst(&root,
                                      {.sprite = "confetti_1", .lifetime = 1.6f, .speed = {10.f, 18.f},
                                       .size = {1.f, 2.f}, .rotation = {0.f, 360.f}, .spin = {-360.f, 360.f},
                                       .gravity = 0.8f, .shape = ParticleShapeType::Cone, .angle = 60.f,
                                       .fadeFrom = 0.8f},
                                      1.f);
  ps->duration = 1.f;
  ps->bursts = {ParticleBurst{0.f, 30, 40, 1, 0.1f, 1.f}};
}

}  // namespace

DailyRewardsParts BuildDailyRewards(Scene& scene, const Canvas& mainCanvas) {
  DailyRewardsParts parts;
  // The service first, so the game's side finds it awake.
  parts.calendar = scene.CreateGameObject("Daily Calendar")->AddComponent<DailyCalendar>();

  GameObject* canvas = ui::OverlayCanvas(scene, "Daily Rewards Canvas", mainCanvas, CanvasOrder::DailyPanel);
  GameObject* panel = ui::Fill(scene, "Daily Rewards", &canvas->transform);
  ui::DimLayer(scene, &panel->transform);
  GameObject* content = ui::Window(scene, "Content", &panel->transform, {0, 20}, {980, 1400});
  ui::WindowTitle(scene, &content->transform, Message("Daily Rewards"), 80, ui::kGold, 120);

  auto* rewards = scene.CreateGameObject("Daily Rewards Integration")->AddComponent<IntegrationDailyRewards>();
  // Days 1 to 6 in two rows of three, day 7 wide below them.
  const float xs[3] = {-290, 0, 290};
  for (int day = 1; day <= 6; ++day) {
    // Day 5, for example, gives row 1 and column 1, so its tile is placed at x 0 and y 330 - 350 =
    // -20.
    const int row = (day - 1) / 3;
    rewards->listRewardUI.push_back(
        Tile(scene, &content->transform, day, {xs[(day - 1) % 3], 330 - row * 350.f}, kTileSize));
  }
  rewards->listRewardUI.push_back(Tile(scene, &content->transform, 7, {0, -360}, {850, 280}));

  Button* claim = ui::LabelButton(scene, "Claim", &content->transform, {0, -600}, {560, 160}, "button_green",
                                  Message("Claim"), 76);
  // The click looks the component up through a ref, so a press after its destruction plays the
  // sound and does nothing else.
  Ref<IntegrationDailyRewards> self(rewards);
  claim->onClick.Add([self] {
    PlaySound(Sound::BtnClick2);
    if (IntegrationDailyRewards* r = self.Get()) r->GetReward();
  });

  rewards->panelDailyReward = panel;
  rewards->psConffetti = ConfettiTemplate;
  // Only the panel is hidden, not its canvas; an announced day needs just this one object switched
  // on.
  panel->SetActive(false);
  parts.rewards = rewards;
  parts.panel = panel;
  return parts;
}

}  // namespace game
