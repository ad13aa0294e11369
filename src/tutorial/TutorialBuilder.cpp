/*
 * Builds the whole tutorial layer in one pass: an inactive root stretched over the canvas, the
 * controller on it, two pointer templates, an optional cover for the board and a hidden text.
 * Nothing is stepped or animated here. The controller's fields are the only link to what was
 * built, and the returned parts hand the root and the controller to the caller.
 */
#include "tutorial/TutorialBuilder.h"

#include "base/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Assets.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/TutorController.h"

namespace game {

using namespace platform;

TutorialParts BuildTutorial(Scene& scene, Transform* canvas, Button* buyPick, GameObject* mergeCell,
                            GameObject* firstPipeCell, GameObject* boardPanel) {
  TutorialParts parts;
  GameObject* root = ui::Element(scene, "Tutorial", canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // Hidden before the controller is added, so that it does not wake while its references are still
  // unset.
  root->SetActive(false);
  parts.root = root;
  auto* tutor = root->AddComponent<TutorController>();
  parts.tutor = tutor;
  tutor->btnBuyItem = buyPick;
  tutor->slot2 = mergeCell;
  tutor->slot1Mini = firstPipeCell;
  tutor->cursorParent = root;
  // Captures nothing, so the template can safely run long after this function has returned.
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
  if (boardPanel) {
    // A cover over the board that takes presses until the first pick is bought. It lies beside
    // the board, not in it, so that no press reaches the board's drag handler through it.
    auto* boardRect = boardPanel->GetComponent<RectTransform>();
    GameObject* block = scene.CreateGameObject("Board Cover", boardPanel->transform.parent());
    auto* rt = block->AddComponent<RectTransform>();
    // The copied numbers put the cover exactly over the board only because both share a parent.
    // They are taken once, so a board moved later leaves the cover behind.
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
  ui::Label(scene, &text->transform, Message("Tap and hold!"), 84);
  // Hidden on its own as well, or it would appear as soon as the root is shown.
  text->SetActive(false);
  tutor->textTapAndHold = text;
  return parts;
}

}  // namespace game
