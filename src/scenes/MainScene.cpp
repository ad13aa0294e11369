#include "scenes/MainScene.h"

#include <algorithm>

#include "ads/AdsController.h"
#include "ads/AdsManager.h"
#include "economy/CollectCoin.h"
#include "economy/ResourceStorage.h"
#include "economy/SellMachine.h"
#include "economy/SellOreToMoney.h"
#include "economy/SpawnerOres.h"
#include "feedback/AudioController.h"
#include "feedback/BackKey.h"
#include "feedback/BalanceCountUp.h"
#include "feedback/LevelUpFlash.h"
#include "feedback/ScreenshotController.h"
#include "feedback/SettingManager.h"
#include "flow/GameManager.h"
#include "flow/TutorController.h"
#include "merge/GameController.h"
#include "merge/ShopController.h"
#include "merge/Slot.h"
#include "mine/CameraController.h"
#include "mine/TileController.h"
#include "picks/ClickerController.h"
#include "picks/SpawnerPickMain.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "rewards/CasesManager.h"
#include "rewards/FortuneController.h"
#include "rewards/IntegrationDailyRewards.h"
#include "rewards/RouletteLevel.h"
#include "scenes/AdsBuilder.h"
#include "scenes/BoardBuilder.h"
#include "scenes/CameraBuilder.h"
#include "scenes/CasesBuilder.h"
#include "scenes/DailyBuilder.h"
#include "scenes/EconomyBuilder.h"
#include "scenes/HintsBuilder.h"
#include "scenes/Layout.h"
#include "scenes/MineBuilder.h"
#include "scenes/MiniGameAccess.h"
#include "scenes/PipeBuilder.h"
#include "scenes/RouletteBuilder.h"
#include "scenes/SellAreaBuilder.h"
#include "scenes/SellAreaLayout.h"
#include "scenes/SettingsBuilder.h"
#include "scenes/ShopBuilder.h"
#include "scenes/UiKit.h"
#include "scenes/WheelBuilder.h"
#include "state/BalanceController.h"
#include "state/Tags.h"

namespace game {

using namespace platform;

namespace {

void BuildCamera(Scene& scene) {
  GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {layout::kCameraX, layout::kCameraStartY, -10};
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = layout::kCameraSizeMine;
  camera->minViewAspect = layout::kMinViewAspect;
  camera->backgroundColor = ui::kShaft;
}

/// The dark rock behind the mine and the sell area, in tiles.
void BuildBackdrop(Scene& scene) {
  GameObject* root = scene.CreateGameObject("Backdrop");
  const Sprite* rock = Assets::Get().GetSprite("rock_bg");
  for (int y = layout::kBackdropTopY; y >= layout::kBackdropBottomY; --y) {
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
  GameObject* root = nullptr;
  Text* balance = nullptr;
  Text* tickets = nullptr;
  GameObject* coinIcon = nullptr;
  Button* settings = nullptr;
};

TopBar BuildTopBar(Scene& scene, Transform* canvas) {
  TopBar bar;
  GameObject* top = ui::Element(scene, "Top Bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, 170});
  ui::Panel(top, "panel");
  bar.root = top;
  GameObject* coins =
      ui::Element(scene, "Coins", &top->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {470, 122});
  ui::Panel(coins, "panel_dark");
  GameObject* coinIcon =
      ui::Element(scene, "Coin Icon", &coins->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {96, 96});
  ui::Icon(coinIcon, "icon_coin");
  bar.coinIcon = coinIcon;
  GameObject* coinText =
      ui::Element(scene, "Balance", &coins->transform, {0, 0}, {1, 1}, {0, 0.5f}, {120, 0}, {-132, 0});
  bar.balance = ui::Label(scene, &coinText->transform, "0.5", 64, TextAnchor::MiddleLeft, 0);

  GameObject* tickets =
      ui::Element(scene, "Tickets", &top->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {516, 0}, {300, 122});
  ui::Panel(tickets, "panel_dark");
  GameObject* ticketIcon = ui::Element(scene, "Ticket Icon", &tickets->transform, {0, 0.5f}, {0, 0.5f},
                                       {0, 0.5f}, {12, 0}, {96, 96});
  ui::Icon(ticketIcon, "icon_ticket");
  GameObject* ticketText =
      ui::Element(scene, "Ticket Count", &tickets->transform, {0, 0}, {1, 1}, {0, 0.5f}, {120, 0}, {-132, 0});
  bar.tickets = ui::Label(scene, &ticketText->transform, "0", 64, TextAnchor::MiddleLeft, 0);

  GameObject* gear = ui::Element(scene, "Settings", &top->transform, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-16, 0},
                                 {144, 144});
  ui::Panel(gear, "button_blue");
  GameObject* gearIcon = ui::Centered(scene, "Gear", &gear->transform, {0, 4}, {88, 88});
  ui::Icon(gearIcon, "icon_gear");
  bar.settings = gear->AddComponent<Button>();
  return bar;
}

GameObject* BuildBottomPanel(Scene& scene, Transform* canvas) {
  GameObject* bottom = ui::Element(scene, "Bottom Panel", canvas, {0, 0}, {1, 0}, {0.5f, 0}, {0, -12},
                                   {24, layout::kBottomPanelHeight + 12});
  ui::Panel(bottom, "panel");
  // Down to the screen's edge: below a tall phone's safe area the mine would show under the panel.
  // The first child, so the board and the shop draw over it; it covers the panel's own bottom rim.
  GameObject* skirt = ui::Element(scene, "Bottom Panel Skirt", &bottom->transform, {0, 0}, {1, 0}, {0.5f, 1},
                                  {0, layout::kBottomPanelSkirtOverlap}, {0, layout::kBottomPanelSkirt});
  auto* fill = skirt->AddComponent<Image>();
  fill->sprite = Assets::Get().GetSprite("builtin/white");
  fill->color = ui::kPanelBody;
  fill->raycastTarget = false;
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

/// A clear cover over the mine view's panel, its last child so that it lies over the board and
/// the shop; hidden until the view comes back from the sell area.
GameObject* BuildReturnGuard(Scene& scene, GameObject* bottom) {
  GameObject* guard = ui::Element(scene, "Return Guard", &bottom->transform, {0, 0}, {1, 1}, {0.5f, 0.5f},
                                  {0, 0}, {0, 0});
  auto* img = guard->AddComponent<Image>();
  img->sprite = Assets::Get().GetSprite("builtin/white");
  img->color = Color(0, 0, 0, 0);
  guard->SetActive(false);
  return guard;
}

/// Paper confetti over the canvas, burst where a merge reaches a new best pick.
std::function<void(Vector3, bool)> BuildMergeConfetti(Scene& scene, Transform* canvas) {
  GameObject* root =
      ui::Element(scene, "Merge Confetti", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  std::vector<Ref<ParticleSystem>> papers;
  for (int i = 0; i < 6; ++i) {
    GameObject* g =
        ui::Element(scene, "Paper", &root->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->onCanvas = true;
    ps->canvasScale = 100.f;
    ps->sprite = "confetti_" + std::to_string(i);
    ps->playOnAwake = false;
    ps->loop = false;
    ps->rateOverTime = 0.f;
    ps->useRealTime = true;
    ps->startLifetime = {1.4f, 2.0f};
    ps->startSpeed = {5.f, 10.f};
    ps->startSize = {0.24f, 0.36f};
    ps->startRotation = {0.f, 360.f};
    ps->rotationSpeed = {-420.f, 420.f};
    ps->gravityModifier = 1.1f;
    ps->shape.type = ParticleShapeType::Cone;
    ps->shape.angle = 60.f;
    ps->shape.radius = 0.3f;
    ps->colorOverLifetime.keys = {{0.f, Color::White()}, {0.75f, Color::White()}, {1.f, Color(1, 1, 1, 0)}};
    papers.emplace_back(ps);
  }
  Ref<GameObject> rootRef(root);
  return [rootRef, papers](Vector3 at, bool small) {
    GameObject* r = rootRef.Get();
    if (!r) return;
    r->transform.SetPosition({at.x, at.y, 0});
    for (const auto& p : papers)
      if (ParticleSystem* ps = p.Get()) ps->Emit(small ? 3 : 7);
  };
}

/// The first-play tutorial, hidden; the hub shows it for a new player. Needs the shop's buy button.
GameObject* BuildTutorial(Scene& scene, Transform* canvas, const BoardParts& board, const PipeRowParts& pipes,
                          Button* buy) {
  GameObject* root = ui::Element(scene, "Tutorial", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  root->SetActive(false);
  auto* tutor = root->AddComponent<TutorController>();
  tutor->btnBuyItem = buy;
  if (board.slots.size() > 2) tutor->slot2 = board.slots[2]->gameObject();
  if (!pipes.pipeCells.empty()) tutor->slot1Mini = pipes.pipeCells[0]->gameObject();
  tutor->cursorParent = root;
  tutor->cursorPointer = [](GameObject& g) {
    g.name = "Hand";
    g.AddComponent<RectTransform>()->sizeDelta = {130, 130};
    ui::Icon(&g, "icon_hand");
  };
  tutor->imageArrow = [](GameObject& g) {
    g.name = "Arrow";
    g.AddComponent<RectTransform>()->sizeDelta = {100, 100};
    ui::Icon(&g, "arrow_down");
  };
  if (board.boardPanel) {
    // A cover over the board that takes presses until the first pick is bought. It lies beside
    // the board, not in it, so that no press reaches the board's drag handler through it.
    auto* boardRect = board.boardPanel->GetComponent<RectTransform>();
    Transform* parent = board.boardPanel->transform.parent();
    GameObject* block = scene.CreateGameObject("Board Cover", parent);
    auto* rt = block->AddComponent<RectTransform>();
    if (boardRect)
      rt->Set(boardRect->anchorMin, boardRect->anchorMax, boardRect->pivot, boardRect->anchoredPosition(),
              boardRect->sizeDelta);
    auto* img = block->AddComponent<Image>();
    img->sprite = Assets::Get().GetSprite("builtin/white");
    img->color = Color(0.05f, 0.06f, 0.1f, 0.45f);
    block->SetActive(false);
    tutor->blockedMergePanel = block;
  }
  GameObject* text = ui::Centered(scene, "Tap And Hold", &root->transform, {0, 0}, {600, 140});
  ui::Label(scene, &text->transform, "Tap and hold!", 84);
  text->SetActive(false);
  tutor->textTapAndHold = text;
  if (board.board) {
    GameController* gc = board.board;
    gc->tutorSetStep2Completed = [] {
      if (TutorController::Instance) TutorController::Instance->SetStep2Completed();
    };
    gc->tutorSetStep3Completed = [] {
      if (TutorController::Instance) TutorController::Instance->SetStep3Completed();
    };
    gc->tutorMiniTutorDynamite = [] {
      if (TutorController::Instance) TutorController::Instance->MiniTutorDynamite();
    };
    gc->tutorMiniTutorDynamiteCompleted = [] {
      if (TutorController::Instance) TutorController::Instance->MiniTutorDynamiteCompleted();
    };
  }
  return root;
}

/// The hub's effects and one-time hints, over the rest of the main canvas (none takes presses).
/// The board's floating texts keep over the board, clear of the sell button beside it.
void BuildEffectsAndHints(Scene& scene, Canvas& canvas, GameManager& hub, GameObject* board) {
  auto confetti = hub.playMergeConfetti;
  auto newPick =
      BuildFloatingText(scene, canvas, "New Pick Text", "New pick!", ui::kGold, 80.f, 1.f, 0.f, board);
  auto newPickMini =
      BuildFloatingText(scene, canvas, "New Pick Text Mini", "New pick!", ui::kGold, 40.f, 1.f, 0.f);
  hub.playMergeConfetti = [confetti, newPick, newPickMini](Vector3 at, bool small) {
    if (confetti) confetti(at, small);
    (small ? newPickMini : newPick)(at);
  };
  auto fire = BuildFireBurst(scene, canvas);
  auto special = BuildFloatingText(scene, canvas, "Special Pick Text", "Special pick!", ui::kPriceNo, 100.f,
                                   1.5f, 2.f, board);
  hub.playFireEffect = [fire, special](Vector3 at, bool withText) {
    fire(at);
    if (withText) special(at);
  };
  DynamiteHintParts dynamite = BuildDynamiteHint(scene, canvas);
  hub.parentTutorDynamite = dynamite.group;
  hub.objArrowTutor = dynamite.arrow;
  hub.objTextTutor = dynamite.text;
  hub.sellHint = BuildSellHint(scene, canvas);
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
  canvas->matchWidthOrHeight = layout::kCanvasMatch;
  canvas->fitSafeArea = true;  // the bars and the shop clear a tall phone's notch and home bar
  TopBar top = BuildTopBar(scene, &canvasObj->transform);

  GameObject* balanceObj = scene.CreateGameObject("Balance");
  auto* balance = balanceObj->AddComponent<BalanceController>();
  balance->balanceText = top.balance;
  top.balance->gameObject()->AddComponent<BalanceCountUp>();
  balance->balanceTicketsText = top.tickets;

  MineObjects mine = BuildMine(scene, worldId, atlas);
  EconomyObjects economy = BuildEconomy(scene, &canvasObj->transform);
  SellAreaObjects sellArea = BuildSellArea(scene, &canvasObj->transform);
  // Money flung out of the sell area is paid as if collected: a sale always ends.
  if (economy.spawner) {
    economy.spawner->moneyArea = sell_layout::kMoneyArea;
    economy.spawner->saleOreArea = sell_layout::kSaleOreArea;
  }
  if (mine.tileController && mine.warningFullText)
    mine.tileController->warningFullText = mine.warningFullText;
  // The bottom panel goes first so that the board and the pipes' cells draw over it.
  GameObject* bottom = BuildBottomPanel(scene, &canvasObj->transform);
  PipeRowParts pipes = BuildPipes(scene, *canvas, atlas);
  BoardParts board = BuildBoard(scene, *canvas, pipes, atlas);
  if (board.boardPanel) {
    // The board belongs to the mine view: it hides with the bottom panel.
    board.boardPanel->transform.SetParent(&bottom->transform, false);
    if (auto* rt = board.boardPanel->GetComponent<RectTransform>())
      rt->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0.5f}, {0, layout::kBoardCenterY + 12}, rt->sizeDelta);
  }
  Button* sell = PlaceSellButton(scene, bottom, economy);
  // The pipes' cells follow their pipes through the view's scroll: they pass under the top bar
  // and the sell area's level panel, not over them.
  top.root->transform.SetAsLastSibling();
  if (sellArea.levelPanel) {
    sellArea.levelPanel->transform.SetAsLastSibling();
    // The level-up flash stays over them all.
    if (auto* flash = sellArea.levelPanel->GetComponent<LevelUpFlash>())
      if (Image* img = flash->flash.Get()) img->gameObject()->transform.SetAsLastSibling();
  }
  Button* back = ui::LabelButton(scene, "Back To Mine", &canvasObj->transform, {0, 0}, {300, 150},
                                 "button_blue", "Mine", 60);
  if (auto* rt = back->GetComponent<RectTransform>())
    rt->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {300, 150});
  back->gameObject()->AddComponent<BackKey>();  // Escape or Back in the sell area goes back up
  back->gameObject()->SetActive(false);

  GameObject* hubObj = scene.CreateGameObject("Game Manager");
  auto* hub = hubObj->AddComponent<GameManager>();
  hub->panelBottom = bottom;
  hub->btnBackMine = back->gameObject();
  hub->sellMachine = economy.sellMachine;
  ShopParts shop = BuildShop(scene, &bottom->transform, pipes.spawners);
  BuildCameraController(scene, scene.Find("Main Camera"), pipes);
  auto refreshShop = [] {
    if (ShopController::Instance) ShopController::Instance->UpdateUIAllCells();
  };
  if (board.board)
    board.board->shopUpdateUIBtnBuyItem = [] {
      if (ShopController::Instance) ShopController::Instance->UpdateUIBtnBuyItem();
    };
  if (pipes.spawnerPickMain) pipes.spawnerPickMain->onSlotBought = refreshShop;
  hub->cameraScrollDown = [] {
    if (CameraController::Instance) CameraController::Instance->ScrollDownSellOre();
  };
  hub->cameraScrollUp = [] {
    if (CameraController::Instance) CameraController::Instance->ScrollUp();
  };
  hub->shopUpdateUIAllCells = refreshShop;
  hub->panelLevelProgress = sellArea.levelPanel;
  if (sellArea.levelPanel) sellArea.levelPanel->SetActive(false);
  if (sellArea.worldCompletedContinue)
    sellArea.worldCompletedContinue->onClick.Add([h = Ref<GameManager>(hub)] {
      if (GameManager* g = h.Get()) g->ReloadScene();
    });
  // The New pipe offer belongs to the mine view.
  hub->panelsClosedOnMoveDown = {pipes.panelBuySlot, pipes.bgBlackPanelBuySlot};
  if (GameObject* cam = scene.Find("Main Camera"))
    if (auto* cc = cam->GetComponent<CameraController>()) {
      Ref<CollectCoin> collector(sellArea.collector);
      cc->collectCoinUpdateLvlSellBlock = [collector] {
        if (CollectCoin* c = collector.Get()) c->UpdateLvlSellBlock();
      };
    }
  ClickerController* tapArea = BuildTapArea(scene, pipes.spawners, mine.warningFullText);
  hub->tutorial = BuildTutorial(scene, &canvasObj->transform, board, pipes, shop.buyPick);
  hub->playMergeConfetti = BuildMergeConfetti(scene, &canvasObj->transform);
  AdsObjects adsObj = BuildAds(scene, *canvas);
  if (AdsController* boosts = adsObj.boosts) {
    boosts->shopUpdateUIAllCells = refreshShop;
    boosts->setAutoTap = [c = Ref<ClickerController>(tapArea)](bool on) {
      if (ClickerController* clicker = c.Get()) on ? clicker->OnEnableAutoTap() : clicker->OnDisableAutoTap();
    };
    boosts->setSellX2 = [s = Ref<SellOreToMoney>(sellArea.salePoint)](bool on) {
      if (SellOreToMoney* sale = s.Get()) on ? sale->OnEnableSellX2() : sale->OnDisableSellX2();
    };
  }
  if (shop.shop) {
    // The pick upgrade's level requirement follows the collector's level as it rises.
    shop.shop->collectCoinLevel = [c = Ref<CollectCoin>(sellArea.collector)] {
      const CollectCoin* collector = c.Get();
      return collector ? collector->GetLevel() : 1;
    };
    shop.shop->showRewarded = RewardedAdHook();
    shop.shop->analyticsCustomEvent = CustomEventHook();
  }
  RouletteLevel* roulette = BuildRoulette(scene, *canvas, top.coinIcon);
  roulette->shopUpdateUIAllCells = refreshShop;
  roulette->analyticsCustomEvent = CustomEventHook();
  if (sellArea.collector) {
    sellArea.collector->rouletteLevel = roulette;
    sellArea.collector->panelLevelCompleted = roulette->panel;
  }
  // The mini game's button, invitation and scene switch; the roulette announces it after level 2.
  ConnectRoulette(*roulette, BuildMiniGameAccess(scene, *canvas));
  // Its corner is where the sell area's level panel stands.
  if (GameObject* miniButton = scene.Find("Mini Game")) hub->hiddenWhileDown = {miniButton};
  if (sellArea.collector) ConnectCollectorAnalytics(*sellArea.collector);
  BuildCases(scene, *canvas, hub->playMergeConfetti)->shopUpdateUIAllCells = refreshShop;
  FortuneController* wheel = BuildFortuneWheel(scene, *canvas, top.coinIcon);
  wheel->shopUpdateUIAllCells = refreshShop;
  wheel->showRewarded = RewardedAdHook();
  wheel->analyticsCustomEvent = CustomEventHook();
  // The wheel's icon heads the column of boosts under the top bar's right end.
  Button* wheelIcon = BuildFortuneWheelIcon(scene, &canvasObj->transform, -20, -200, wheel);
  BuildBoostColumn(scene, &canvasObj->transform, adsObj, nullptr, -200.f, wheelIcon->gameObject());
  if (adsObj.boosts) hub->btnRemoveAds = adsObj.boosts->iconRemoveAds;
  DailyRewardsParts daily = BuildDailyRewards(scene, *canvas);
  if (daily.rewards) daily.rewards->shopUpdateUIAllCells = refreshShop;
  BuildAudio(scene);
  SettingsParts settings = BuildSettings(scene);
  hub->imgBtnEffectText = settings.effectsIcon;
  hub->effectTextIconOn = Assets::Get().GetSprite("icon_effects_on");
  hub->effectTextIconOff = Assets::Get().GetSprite("icon_effects_off");
  if (settings.effectsButton)
    settings.effectsButton->onClick.Add([h = Ref<GameManager>(hub)] {
      if (GameManager* g = h.Get()) g->OnChangeStatusEffectText();
    });
  if (settings.manager)
    settings.manager->displayGdpr = [] {
      if (AdsManager::Instance) AdsManager::Instance->DisplayGDPR();
    };
  if (top.settings) {
    top.settings->onClick.Add([a = Ref<AudioController>(settings.audio)] {
      if (AudioController* c = a.Get()) c->PlayClick();
    });
    top.settings->onClick.Add([] {
      if (SettingManager::Instance) SettingManager::Instance->Show();
    });
  }
  if (board.board) {
    board.board->hubMergeConfetti = [](Vector3 at, bool small) {
      if (!GameManager::Instance) return;
      if (small)
        GameManager::Instance->OnEnableEffectConfettiMergeMini(at);
      else
        GameManager::Instance->OnEnableEffectConfettiMerge(at);
    };
    board.board->hubSpawnFireEffectAddBoostItem = [](Vector3 at, bool withText) {
      if (GameManager::Instance) GameManager::Instance->SpawnFireEffectAddBoostItem(at, withText);
    };
  }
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

  BuildEffectsAndHints(scene, *canvas, *hub, board.boardPanel);
  hub->returnGuard = BuildReturnGuard(scene, bottom);
  hub->returnGuardSeconds = layout::kMineViewPressGuard;

  scene.CreateGameObject("Screenshot")->AddComponent<ScreenshotController>();
}

}  // namespace game
