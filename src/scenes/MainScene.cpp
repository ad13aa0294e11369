#include "scenes/MainScene.h"

#include <algorithm>

#include "feedback/ScreenshotController.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/SpriteRenderer.h"
#include "platform/Assets.h"
#include "platform/Text.h"
#include "platform/Engine.h"
#include "platform/KeyValueStore.h"
#include "scenes/EconomyBuilder.h"
#include "scenes/Layout.h"
#include "scenes/MineBuilder.h"
#include "scenes/BoardBuilder.h"
#include "scenes/PipeBuilder.h"
#include "scenes/UiKit.h"
#include "state/BalanceController.h"
#include "state/Tags.h"
#include "mine/TileController.h"
#include "economy/ResourceStorage.h"
#include "economy/SellMachine.h"
#include "flow/GameManager.h"
#include "platform/Button.h"
#include "platform/Tweens.h"

namespace game {

using namespace platform;

namespace {

void BuildCamera(Scene& scene) {
  GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {layout::kCameraX, layout::kCameraStartY, -10};
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = layout::kCameraSizeMine;
  camera->backgroundColor = ui::kShaft;
}

/// The dark rock behind the mine and the sell area, in tiles.
void BuildBackdrop(Scene& scene) {
  GameObject* root = scene.CreateGameObject("Backdrop");
  const Sprite* rock = Assets::Get().GetSprite("rock_bg");
  for (int y = 9; y >= -56; --y) {
    for (int x = -6; x <= 6; ++x) {
      GameObject* t = scene.CreateGameObject("Rock", &root->transform);
      t->transform.localPosition = {x + 0.5f, y + 0.5f, 0};
      auto* r = t->AddComponent<SpriteRenderer>();
      r->sprite = rock;
      r->sortingOrder = -100;
    }
  }
}

struct TopBar {
  Text* balance = nullptr;
  Text* tickets = nullptr;
};

TopBar BuildTopBar(Scene& scene, Transform* canvas) {
  TopBar bar;
  GameObject* top = ui::Element(scene, "Top Bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, 170});
  ui::Panel(top, "panel");
  GameObject* coins = ui::Element(scene, "Coins", &top->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0},
                                  {470, 122});
  ui::Panel(coins, "panel_dark");
  GameObject* coinIcon = ui::Element(scene, "Coin Icon", &coins->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                     {12, 0}, {96, 96});
  ui::Icon(coinIcon, "icon_coin");
  GameObject* coinText = ui::Element(scene, "Balance", &coins->transform, {0, 0}, {1, 1}, {0, 0.5f}, {120, 0},
                                     {-132, 0});
  bar.balance = ui::Label(scene, &coinText->transform, "0.5", 64, TextAnchor::MiddleLeft, 0);

  GameObject* tickets = ui::Element(scene, "Tickets", &top->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                    {516, 0}, {300, 122});
  ui::Panel(tickets, "panel_dark");
  GameObject* ticketIcon = ui::Element(scene, "Ticket Icon", &tickets->transform, {0, 0.5f}, {0, 0.5f},
                                       {0, 0.5f}, {12, 0}, {96, 96});
  ui::Icon(ticketIcon, "icon_ticket");
  GameObject* ticketText = ui::Element(scene, "Ticket Count", &tickets->transform, {0, 0}, {1, 1}, {0, 0.5f},
                                       {120, 0}, {-132, 0});
  bar.tickets = ui::Label(scene, &ticketText->transform, "0", 64, TextAnchor::MiddleLeft, 0);

  GameObject* gear = ui::Element(scene, "Settings", &top->transform, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0},
                                 {130, 130});
  ui::Panel(gear, "button_blue");
  GameObject* gearIcon = ui::Centered(scene, "Gear", &gear->transform, {0, 4}, {88, 88});
  ui::Icon(gearIcon, "icon_gear");
  return bar;
}

GameObject* BuildBottomPanel(Scene& scene, Transform* canvas) {
  GameObject* bottom = ui::Element(scene, "Bottom Panel", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, -12},
                                   {24, layout::kBottomPanelHeight + 12});
  ui::Panel(bottom, "panel");
  return bottom;
}

/// The sell button left of the board, showing the storage's fill.
Button* PlaceSellButton(Scene& scene, GameObject* bottom, const EconomyObjects& economy) {
  GameObject* plate = ui::Element(scene, "Sell", &bottom->transform, {0, 0}, {0, 0}, {0.5f, 0.5f},
                                  {layout::kStoragePlateX, layout::kBoardCenterY}, {220, 250});
  ui::Panel(plate, "button_orange");
  auto* button = plate->AddComponent<Button>();
  GameObject* icon = ui::Centered(scene, "Cart", &plate->transform, {0, 50}, {110, 110});
  ui::Icon(icon, "icon_cart");
  if (economy.capacityText) {
    GameObject* label = economy.capacityText->gameObject();
    label->transform.SetParent(&plate->transform, false);
    if (auto* rt = label->GetComponent<RectTransform>())
      rt->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-20, 90});
    economy.capacityText->fontSize = 58;
  }
  return button;
}

/// Camera glides between the mine and the sell area (the camera controller takes this over).
void GlideCamera(float y, float size) {
  Camera* cam = Camera::main();
  if (!cam) return;
  Tweens::DOMoveY(cam->transform(), y, 1.f).SetEase(Ease::OutSine);
  Tweens::To<float>([cam] { return cam->orthographicSize; }, [cam](float v) { cam->orthographicSize = v; }, size,
                    0.5f, cam)
      .SetEase(Ease::OutSine);
}

}  // namespace

void BuildMainScene(Scene& scene) {
  KeyValueStore* store = Engine::Get().store();
  // The world only ever reads 0 or 1.
  int worldId = store ? std::clamp(store->GetInt(Tags::World, 0), 0, 1) : 0;
  const SpriteAtlas* atlas = &Assets::Get().atlas();

  BuildCamera(scene);
  BuildBackdrop(scene);

  GameObject* canvasObj = scene.CreateGameObject("Canvas");
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvas->matchWidthOrHeight = 0.5f;
  TopBar top = BuildTopBar(scene, &canvasObj->transform);

  GameObject* balanceObj = scene.CreateGameObject("Balance");
  auto* balance = balanceObj->AddComponent<BalanceController>();
  balance->balanceText = top.balance;
  balance->balanceTicketsText = top.tickets;

  MineObjects mine = BuildMine(scene, worldId, atlas);
  EconomyObjects economy = BuildEconomy(scene, &canvasObj->transform);
  if (mine.tileController && mine.warningFullText)
    mine.tileController->warningFullText = mine.warningFullText;
  // The bottom panel goes first so that the board and the pipes' cells draw over it.
  GameObject* bottom = BuildBottomPanel(scene, &canvasObj->transform);
  PipeRowParts pipes = BuildPipes(scene, *canvas, atlas);
  BoardParts board = BuildBoard(scene, *canvas, pipes, atlas);
  if (auto* rt = board.boardPanel ? board.boardPanel->GetComponent<RectTransform>() : nullptr)
    rt->SetAnchoredPosition({0, layout::kBoardCenterY});
  Button* sell = PlaceSellButton(scene, bottom, economy);
  Button* back = ui::LabelButton(scene, "Back To Mine", &canvasObj->transform, {0, 0}, {300, 150}, "button_blue",
                                 "Mine", 60);
  if (auto* rt = back->GetComponent<RectTransform>()) rt->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {300, 150});
  back->gameObject()->SetActive(false);

  GameObject* hubObj = scene.CreateGameObject("Game Manager");
  auto* hub = hubObj->AddComponent<GameManager>();
  hub->panelBottom = bottom;
  hub->btnBackMine = back->gameObject();
  hub->sellMachine = economy.sellMachine;
  hub->cameraScrollDown = [] { GlideCamera(layout::kSellAreaCameraY, layout::kCameraSizeSell); };
  hub->cameraScrollUp = [] { GlideCamera(layout::kCameraStartY, layout::kCameraSizeMine); };
  sell->onClick.Add([] {
    if (GameManager::Instance) GameManager::Instance->OnMoveDown(false);
  });
  back->onClick.Add([] {
    if (GameManager::Instance) GameManager::Instance->OnMoveUp();
  });
  if (economy.storage)
    economy.storage->warningFullFinished.Add([] {
      if (GameManager::Instance) GameManager::Instance->OnMoveDown(true);
    });

  scene.CreateGameObject("Screenshot")->AddComponent<ScreenshotController>();
}

}  // namespace game
