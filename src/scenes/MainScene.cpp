#include "scenes/MainScene.h"

#include <algorithm>

#include "away/AwayBuilder.h"
#include "away/AwayController.h"
#include "balance/TopBarBuilder.h"
#include "base/CanvasOrder.h"
#include "base/StoredKeys.h"
#include "base/UiKit.h"
#include "base/WorldLayout.h"
#include "board/BoardBuilder.h"
#include "board/GameController.h"
#include "board/Slot.h"
#include "boosts/AdsController.h"
#include "boosts/BoostsBuilder.h"
#include "economy/EconomyBuilder.h"
#include "economy/ResourceStorage.h"
#include "economy/SellMachine.h"
#include "economy/SpawnerOres.h"
#include "feedback/AudioBuilder.h"
#include "feedback/ScreenshotController.h"
#include "hub/GameManager.h"
#include "hub/HubBuilder.h"
#include "mine/CameraBuilder.h"
#include "mine/CameraController.h"
#include "mine/MineBuilder.h"
#include "mine/TileController.h"
#include "minigame/MiniGameAccess.h"
#include "minigame/MiniGameController.h"
#include "minigame/MiniGameLayout.h"
#include "picks/ClickerController.h"
#include "picks/PipeBuilder.h"
#include "picks/SpawnerController.h"
#include "picks/TapAreaBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "publisher/AdsManager.h"
#include "publisher/KVManager.h"
#include "rewards/CasesBuilder.h"
#include "rewards/CasesManager.h"
#include "rewards/DailyBuilder.h"
#include "rewards/FortuneController.h"
#include "rewards/IntegrationDailyRewards.h"
#include "rewards/RouletteBuilder.h"
#include "rewards/RouletteLevel.h"
#include "rewards/WheelBuilder.h"
#include "rounds/RoundsBuilder.h"
#include "sell/CollectCoin.h"
#include "sell/LevelUpFlash.h"
#include "sell/SellAreaBuilder.h"
#include "sell/SellAreaLayout.h"
#include "sell/SellOreToMoney.h"
#include "settings/AudioController.h"
#include "settings/SettingManager.h"
#include "settings/SettingsBuilder.h"
#include "shop/ShopBuilder.h"
#include "shop/ShopController.h"
#include "tutorial/TutorController.h"
#include "tutorial/TutorialBuilder.h"

namespace game {

using namespace platform;

namespace {

/// The mine view's panel at the bottom: the sell button, the board and the shop stand on it.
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

/// A click that calls `fn` on `target` while it lives.
template <class T, class F>
void OnClick(Button* button, T* target, F fn) {
  button->onClick.Add([ref = Ref<T>(target), fn] {
    if (T* t = ref.Get()) fn(*t);
  });
}

}  // namespace

void JoinRoulette(RouletteLevel& roulette, std::function<void()> showMiniGamePanel, AdsController* boosts) {
  roulette.showRewarded = RewardedAdHook();
  roulette.analyticsCustomEvent = CustomEventHook();
  // What follows the roulette after the levels that open something: the mini game's invitation
  // (new level 3), the double-sale offer (4) and the auto-tap offer (5).
  roulette.followUp = [showMiniGamePanel, b = Ref<AdsController>(boosts)](int level) {
    if (level == 3) {
      if (showMiniGamePanel) showMiniGamePanel();
    } else if (level == 4 || level == 5) {
      if (AdsController* c = b.Get()) c->ShowSell2OrAutoBoostOffer(level == 4 ? 0 : 1);
    }
  };
}

void BuildMainScene(Scene& scene) {
  // The world only ever reads 0 or 1.
  const int worldId = std::clamp(ReadInt(keys::World), 0, 1);
  const SpriteAtlas* atlas = &Assets::Get().atlas();

  // Every feature builds its part, in this order: it is the order the components wake, start and
  // update in.
  GameObject* mainCamera = BuildMainCamera(scene);
  BuildBackdrop(scene);
  GameObject* canvasObject = scene.CreateGameObject("Canvas");
  auto* canvas = canvasObject->AddComponent<Canvas>();
  canvas->sortingOrder = SortingOrder(CanvasOrder::Main);
  canvas->matchWidthOrHeight = layout::kCanvasMatch;
  canvas->fitSafeArea = true;  // the bars and the shop clear a tall phone's notch and home bar
  Transform* canvasRoot = &canvasObject->transform;
  TopBarParts top = BuildTopBar(scene, canvasRoot);
  MineObjects mine = BuildMine(scene, worldId, atlas);
  EconomyObjects economy = BuildEconomy(scene, canvasRoot);
  SellAreaObjects sellArea = BuildSellArea(scene, canvasRoot);
  // The bottom panel goes first so that the board and the pipes' cells draw over it.
  GameObject* bottom = BuildBottomPanel(scene, canvasRoot);
  PipeRowParts pipes = BuildPipes(scene, *canvas, atlas);
  BoardParts board = BuildBoard(scene, *canvas, atlas, &bottom->transform);
  JoinCells(board, pipes.pipeCells, pipes.pipeCellLayer);
  SellButtonParts sell = BuildSellButton(scene, &bottom->transform, economy.storage);
  // The pipes' cells follow their pipes through the view's scroll: they pass under the top bar
  // and the sell area's level panel, not over them; the level-up flash stays over them all.
  top.root->transform.SetAsLastSibling();
  if (sellArea.levelPanel) {
    sellArea.levelPanel->transform.SetAsLastSibling();
    if (auto* flash = sellArea.levelPanel->GetComponent<LevelUpFlash>())
      if (Image* img = flash->flash.Get()) img->gameObject()->transform.SetAsLastSibling();
  }
  Button* backToMine = BuildBackToMine(scene, canvasRoot);
  GameManager* hub = BuildHub(scene, bottom, backToMine->gameObject());
  ShopParts shop = BuildShop(scene, &bottom->transform, pipes.spawners);
  CameraController* camera = BuildCameraController(scene, mainCamera, pipes.row, pipes.rowPicture);
  ClickerController* tapArea = BuildTapArea(scene, pipes.spawners, mine.warningFullText);
  TutorialParts tutorial =
      BuildTutorial(scene, canvasRoot, shop.buyPick, board.slots.size() > 2 ? board.slots[2]->gameObject() : nullptr,
                    pipes.pipeCells.empty() ? nullptr : pipes.pipeCells[0]->gameObject(), board.boardPanel);
  auto mergeConfetti = BuildMergeConfetti(scene, canvasRoot);
  AdsObjects ads = BuildAds(scene, *canvas);
  RouletteLevel* roulette = BuildRoulette(scene, *canvas, top.coinIcon);
  MiniGameAccessParts miniGame = BuildMiniGameAccess(scene, *canvas, mainCamera, tapArea->gameObject());
  CasesManager* cases = BuildCases(scene, *canvas);
  FortuneController* wheel = BuildFortuneWheel(scene, *canvas, top.coinIcon);
  // The wheel's icon heads the column of boosts under the top bar's right end.
  BuildBoostColumn(scene, canvasRoot, ads, -200.f, wheel);
  BuildDailyRewards(scene, *canvas);
  BuildAudio(scene);
  SettingsParts settings = BuildSettings(scene);
  hub->playMergeConfetti = mergeConfetti;
  // The sell hint's words stand between the multiplier and the subtraction gate.
  BuildEffectsAndHints(scene, *canvas, *hub, board.boardPanel,
                       {sell_layout::kCenterX, sell_layout::kSellHintWordsY, 0});
  hub->returnGuard = BuildReturnGuard(scene, bottom);
  // Play that lasts: the round bonus beside the balance and on the world panel, and the coins
  // the pipes earn while the game is closed.
  BuildRoundBonus(scene, top.coins, sellArea.worldCompletedBox);
  AwayController* away = BuildAway(scene, *canvas, top.coinIcon);
  scene.CreateGameObject("Screenshot")->AddComponent<ScreenshotController>();

  // How the features meet.
  CollectCoin* collector = sellArea.collector;
  Ref<GameManager> theHub(hub);
  Ref<CollectCoin> theCollector(collector);
  Ref<AdsController> boosts(ads.boosts);

  // The hub: the two views, and what goes with them.
  hub->panelLevelProgress = sellArea.levelPanel;
  if (sellArea.levelPanel) sellArea.levelPanel->SetActive(false);
  hub->tutorial = tutorial.root;
  hub->btnRemoveAds = ads.boosts->iconRemoveAds;
  // The New pipe offer belongs to the mine view; the mini game's button stands where the sell
  // area's level panel does.
  hub->panelsClosedOnMoveDown = {pipes.panelBuySlot, pipes.bgBlackPanelBuySlot};
  hub->hiddenWhileDown = {miniGame.button};
  hub->setSellActive = [m = Ref<SellMachine>(economy.sellMachine)](bool on) {
    if (SellMachine* machine = m.Get()) machine->isActiveSell = on;
  };
  hub->cameraScrollDown = [c = Ref<CameraController>(camera)] {
    if (CameraController* cc = c.Get()) cc->ScrollDownSellOre();
  };
  hub->cameraScrollUp = [c = Ref<CameraController>(camera)] {
    if (CameraController* cc = c.Get()) cc->ScrollUp();
  };
  hub->returnCarriedItem = [b = Ref<GameController>(board.board)] {
    if (GameController* g = b.Get()) g->OnReturnItemCarry();
  };
  hub->showInterstitial = [boosts] {
    if (AdsController* a = boosts.Get()) a->ShowAdsInterstitial();
  };
  hub->removeAdsIconShown = [boosts] {
    const AdsController* a = boosts.Get();
    return a && (a->isShowAds || a->isShowFortuneWheel || a->IsRemoveAds());
  };
  hub->completeHeld = [theCollector] {
    if (CollectCoin* c = theCollector.Get()) c->CheckHeldCompletions();
  };
  hub->returnGuardSeconds = layout::kMineViewPressGuard;
  OnClick(sell.button, hub, [](GameManager& h) { h.OnMoveDown(false); });
  OnClick(backToMine, hub, [](GameManager& h) { h.OnMoveUp(); });
  economy.storage->warningFullFinished.Add([theHub] {
    if (GameManager* h = theHub.Get()) h->OnMoveDown(true);
  });
  OnClick(sellArea.worldCompletedContinue, hub, [](GameManager& h) { h.ReloadScene(); });

  // The economy: money flung out of the sell area is paid as if collected, so a sale always
  // ends; the mini game's money lies in a play area of its own.
  economy.spawner->moneyArea = sell_layout::kMoneyArea;
  economy.spawner->saleOreArea = sell_layout::kSaleOreArea;
  economy.spawner->playAreas.push_back(minigame_layout::kMoneyPlayArea);
  economy.spawner->payMoney = [theCollector](GameObject* body) {
    CollectCoin* c = theCollector.Get();
    if (c) c->Collect(body);
    return c != nullptr;
  };

  // The collector: a level opens the roulette and what the level unlocks; the toolkit hears of
  // every level played and every world completed.
  collector->panelLevelCompleted = roulette->panel;
  collector->onLevelCompleted = [r = Ref<RouletteLevel>(roulette), theCollector](int) {
    RouletteLevel* shown = r.Get();
    const CollectCoin* c = theCollector.Get();
    if (shown && c) shown->Show(c->level, c->worldLevel);
  };
  collector->onNewLevel = [boosts, m = Ref<MiniGameController>(miniGame.controller)](int level) {
    if (AdsController* a = boosts.Get()) a->OnNewLevel(level);
    if (MiniGameController* game = m.Get()) game->OnNewLevel(level);
  };
  collector->analyticsGameStarted = [kv = Ref<KVManager>(ads.kv)](int levelNumber) {
    if (KVManager* k = kv.Get()) k->OnGameStarted(levelNumber);
  };
  collector->analyticsGameFinished = [kv = Ref<KVManager>(ads.kv)] {
    if (KVManager* k = kv.Get()) k->OnGameFinished(true, 0);
  };
  collector->analyticsCustomEvent = CustomEventHook();
  camera->collectCoinUpdateLvlSellBlock = [theCollector] {
    if (CollectCoin* c = theCollector.Get()) c->UpdateLvlSellBlock();
  };

  // The board tells the tutorial what the finger did (the tutorial wakes only for a new player).
  board.board->tutorSetStep2Completed = [] {
    if (TutorController::Instance) TutorController::Instance->SetStep2Completed();
  };
  board.board->tutorSetStep3Completed = [] {
    if (TutorController::Instance) TutorController::Instance->SetStep3Completed();
  };
  board.board->tutorMiniTutorDynamite = [] {
    if (TutorController::Instance) TutorController::Instance->MiniTutorDynamite();
  };
  board.board->tutorMiniTutorDynamiteCompleted = [] {
    if (TutorController::Instance) TutorController::Instance->MiniTutorDynamiteCompleted();
  };

  // The shop: the pick upgrade's level requirement follows the collector's level as it rises.
  shop.shop->collectCoinLevel = [theCollector] {
    const CollectCoin* c = theCollector.Get();
    return c ? c->GetLevel() : 1;
  };
  shop.shop->showRewarded = RewardedAdHook();
  shop.shop->analyticsCustomEvent = CustomEventHook();

  // The boosts switch the tap area and the sale point.
  ads.boosts->setAutoTap = [c = Ref<ClickerController>(tapArea)](bool on) {
    if (ClickerController* clicker = c.Get()) on ? clicker->OnEnableAutoTap() : clicker->OnDisableAutoTap();
  };
  ads.boosts->setSellX2 = [s = Ref<SellOreToMoney>(sellArea.salePoint)](bool on) {
    if (SellOreToMoney* sale = s.Get()) on ? sale->OnEnableSellX2() : sale->OnDisableSellX2();
  };

  // The rewards: the roulette's follow-ups, the cases' confetti, the wheel's advertisement.
  JoinRoulette(
      *roulette,
      [m = Ref<MiniGameController>(miniGame.controller)] {
        if (MiniGameController* game = m.Get()) game->ShowPanelMiniGame();
      },
      ads.boosts);
  cases->playConfetti = [mergeConfetti](GameObject* panel) {
    if (panel) mergeConfetti(panel->transform.position(), false);
  };
  wheel->collectorWorldId = [theCollector] {
    const CollectCoin* c = theCollector.Get();
    return c ? c->GetWorldId() : 0;
  };
  wheel->showRewarded = RewardedAdHook();
  wheel->analyticsCustomEvent = CustomEventHook();

  // The mini game's way in pays with a ticket or an advertisement.
  miniGame.controller->showRewarded = RewardedAdHook();
  miniGame.controller->analyticsCustomEvent = CustomEventHook();

  // The settings: the gear opens them, the privacy button shows the consent form.
  settings.manager->displayGdpr = [a = Ref<AdsManager>(ads.ads)] {
    if (AdsManager* m = a.Get()) m->DisplayGDPR();
  };
  OnClick(top.settings, settings.audio, [](AudioController& a) { a.PlayClick(); });
  OnClick(top.settings, settings.manager, [](SettingManager& m) { m.Show(); });
  // The effects switch belongs to the hub; its button and picture stand on the settings panel.
  hub->imgBtnEffectText = settings.effectsIcon;
  hub->effectTextIconOn = Assets::Get().GetSprite("icon_effects_on");
  hub->effectTextIconOff = Assets::Get().GetSprite("icon_effects_off");
  OnClick(settings.effectsButton, hub, [](GameManager& h) { h.OnChangeStatusEffectText(); });

  // Earnings while away: what the pipes and the mine dig, doubled for an advertisement.
  for (SpawnerController* s : pipes.spawners) away->pipes.emplace_back(s);
  away->mine = mine.tileController;
  away->showRewarded = RewardedAdHook();
}

}  // namespace game
