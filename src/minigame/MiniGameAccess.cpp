/*
 * Builds the mini game's objects in the main scene in one pass: the scene switcher, the mine-view
 * button with its badges, the hidden invitation panel, and last the controller that drives them.
 * The controller receives references to the finished pieces and from then on decides which are
 * visible. Taps reach it through callbacks added at the end, once it exists to be referred to.
 */
#include "minigame/MiniGameAccess.h"

#include "base/UiKit.h"
#include "minigame/MiniGameController.h"
#include "minigame/MiniGameLayout.h"
#include "minigame/SceneController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

namespace mg = minigame_layout;
using namespace platform;

namespace {

/// A small badge on a corner of `parent`.
GameObject* Badge(Scene& scene, const char* name, Transform* parent, Vector2 anchor, Vector2 size,
                  const char* sprite) {
  // The same anchor serves as minimum and maximum, so the badge keeps its fixed size, and the
  // middle pivot with no offset puts its centre exactly on that point of the parent.
  GameObject* g = ui::Element(scene, name, parent, anchor, anchor, {0.5f, 0.5f}, {0, 0}, size);
  // The icon takes no raycasts, so a tap on the badge still reaches the button beneath it.
  ui::Icon(g, sprite)->raycastTarget = false;
  return g;
}

}  // namespace

MiniGameAccessParts BuildMiniGameAccess(Scene& scene, const Canvas& mainCanvas, GameObject* mainCamera,
                                        GameObject* tapArea) {
  SceneBuild build(scene);
  MiniGameAccessParts parts;
  Transform* canvas = mainCanvas.gameObject() ? &mainCanvas.gameObject()->transform : nullptr;

  // The switcher comes first because the controller built below keeps a reference to it.
  GameObject* switcher = scene.CreateGameObject("Scene Controller");
  auto* sceneController = switcher->AddComponent<SceneController>();
  sceneController->canvasMain = mainCanvas.gameObject();
  sceneController->cameraMain = mainCamera;
  sceneController->canvasClickerMain = tapArea;

  // The button in the mine view, with its lock, free marker and cooldown.
  GameObject* button =
      ui::Element(scene, "Mini Game", canvas, {0, 1}, {0, 1}, {0.5f, 0.5f},
                  {mg::kButtonX + mg::kButtonSize * 0.5f, mg::kButtonY - mg::kButtonSize * 0.5f},
                  {mg::kButtonSize, mg::kButtonSize});
  ui::Panel(button, "button_orange");
  GameObject* art = ui::Centered(scene, "Art", &button->transform, {0, 6}, {110, 110});
  ui::Icon(art, "icon_breakout")->raycastTarget = false;
  auto* openButton = button->AddComponent<Button>();
  GameObject* lock = Badge(scene, "Lock", &button->transform, {0.85f, 0.18f}, {72, 72}, "lock");
  // Centred on the middle of the button's top edge, so half of the 56 units of height, 28, stands
  // out above the button.
  GameObject* free = ui::Element(scene, "Free Game", &button->transform, {0.5f, 1}, {0.5f, 1}, {0.5f, 0.5f},
                                 {0, 0}, {130, 56});
  ui::Panel(free, "button_green")->raycastTarget = false;
  Text* freeText = ui::Label(scene, &free->transform, Message("FREE"), 40);
  freeText->raycastTarget = false;
  // One line on the badge in every language: a long word shrinks rather than breaks, in the
  // badge's full height (the letters' line is taller than the inset box).
  freeText->rectTransform()->sizeDelta = {-16, 0};
  freeText->wrap = false;
  freeText->bestFit = true;
  // Best fit may shrink the word from 40 down to 28, no further.
  freeText->minSize = 28;
  free->SetActive(false);
  // The pivot is at the block's top and the anchor at the button's bottom, so the block hangs 6
  // units below the button.
  GameObject* timerBlock = ui::Element(scene, "Mini Game Timer", &button->transform, {0.5f, 0}, {0.5f, 0},
                                       {0.5f, 1}, {0, -6}, {150, 60});
  ui::Panel(timerBlock, "panel_dark")->raycastTarget = false;
  // The text is a placeholder until the controller's Start writes the real remaining time.
  Text* timerText = ui::Label(scene, &timerBlock->transform, "10:00", 40);
  timerText->raycastTarget = false;
  timerBlock->SetActive(false);

  // The invitation panel over everything.
  GameObject* overlay = ui::OverlayCanvas(scene, "MiniGame Panel Canvas", mainCanvas, CanvasOrder::MiniGamePanel);
  GameObject* panel = ui::Fill(scene, "Mini Game Panel", &overlay->transform);
  ui::Dim(panel, Color(0.05f, 0.06f, 0.1f, 0.6f));
  GameObject* card = ui::Window(scene, "Card", &panel->transform, {0, 40}, {900, 820});
  ui::WindowTitle(scene, &card->transform, Message("Breakout"), 96);
  GameObject* picture = ui::Centered(scene, "Art", &card->transform, {0, 130}, {240, 240});
  ui::Icon(picture, "icon_breakout");
  // Anchored across the card's full width, so -80 is a margin: 900 - 80 = 820 units wide, 40 free
  // on each side.
  GameObject* description = ui::Element(scene, "Description", &card->transform, {0, 0.5f}, {1, 0.5f},
                                        {0.5f, 0.5f}, {0, -90}, {-80, 150});
  Text* descriptionText = ui::Label(scene, &description->transform, MiniGameController::kDescriptionPlay, 56);
  descriptionText->wrap = true;
  Button* play = ui::LabelButton(scene, "Play Mini Game", &card->transform, {0, -290}, {480, 170},
                                 "button_green", Message("Play"), 80);
  // This icon and the ticket icon share one spot at the button's right edge; CheckAvailableGame
  // shows one or the other during the cooldown and neither when a free game is ready.
  GameObject* adIcon =
      ui::Element(scene, "Ad Icon", play->transform(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {96, 96});
  ui::Icon(adIcon, "icon_ad")->raycastTarget = false;
  GameObject* ticketIcon = ui::Element(scene, "Ticket Icon", play->transform(), {1, 0.5f}, {1, 0.5f},
                                       {1, 0.5f}, {-20, 0}, {96, 96});
  ui::Icon(ticketIcon, "icon_ticket")->raycastTarget = false;
  adIcon->SetActive(false);
  ticketIcon->SetActive(false);
  // The icons reach 20 + 96 = 116 units in from the right edge; 126 is 10 more than that.
  ui::ClearOfIcons(ui::LabelOf(play), 126);
  Button* close = ui::CloseCross(scene, &card->transform, {60, 40}, 120, 72, 0, "Close Mini Game");
  panel->SetActive(false);

  // The controller lives on its own object, not on the panel, since the panel is switched off most
  // of the time.
  GameObject* owner = scene.CreateGameObject("MiniGameController");
  auto* mini = owner->AddComponent<MiniGameController>();
  mini->panelGameUI = panel;
  mini->descriptionText = descriptionText;
  mini->lockBlockIconUI = lock;
  mini->btnOpenPanelUI = button;
  mini->timerText = timerText;
  mini->blockTimer = timerBlock;
  mini->iconRewardAd = adIcon;
  mini->iconTicketSkip = ticketIcon;
  mini->iconFreeGameAvailable = free;
  mini->sceneController = sceneController;
  parts.controller = mini;
  parts.button = button;

  // The callbacks hold a Ref and test it on each tap, because the buttons and the controller sit
  // on different objects and either may be destroyed first.
  Ref<MiniGameController> ref(mini);
  openButton->onClick.Add([ref] {
    if (MiniGameController* c = ref.Get()) c->OpenPanelGameUI();
  });
  play->onClick.Add([ref] {
    if (MiniGameController* c = ref.Get()) c->StartGame();
  });
  Ref<GameObject> panelRef(panel);
  close->onClick.Add([panelRef] {
    if (GameObject* p = panelRef.Get()) p->SetActive(false);
  });
  // The hooks showRewarded and analyticsCustomEvent are not set here. Until showRewarded is,
  // StartGame does nothing for a player with neither a free game nor a ticket.
  return parts;
}

}  // namespace game
