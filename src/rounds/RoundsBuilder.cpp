/*
 * Creates the bonus component and, for each parent given, the object and text that it later
 * toggles and fills. A null parent skips its part and leaves those references unset.
 */
#include "rounds/RoundsBuilder.h"

#include "base/UiKit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "rounds/RoundBonus.h"
#include "rounds/RoundsLayout.h"

namespace game {

using namespace platform;

RoundBonus* BuildRoundBonus(Scene& scene, GameObject* balancePanel, GameObject* worldPanelBox) {
  auto* bonus = scene.CreateGameObject("Round Bonus")->AddComponent<RoundBonus>();
  if (balancePanel) {
    // The anchor is the panel's lower right corner and the pivot the middle of the badge's right
    // side, so half its height, 29 pixels, hangs below the panel.
    GameObject* badge = ui::Element(scene, "Bonus Badge", &balancePanel->transform, {1, 0}, {1, 0}, {1, 0.5f},
                                    {-rounds::kBadgeInset, 0}, {rounds::kBadgeWidth, rounds::kBadgeHeight});
    ui::Panel(badge, "panel_dark")->raycastTarget = false;
    bonus->badgeText =
        ui::Label(scene, &badge->transform, "", rounds::kBadgeTextSize, TextAnchor::MiddleCenter, 2);
    bonus->badgeText->color = ui::kGold;
    bonus->badge = badge;
  }
  if (worldPanelBox) {
    GameObject* line =
        ui::Centered(scene, "Bonus Line", &worldPanelBox->transform, {0, rounds::kWorldLineY}, {820, 80});
    bonus->worldPanelText = ui::Label(scene, &line->transform, "", rounds::kWorldLineSize);
    bonus->worldPanelText->color = ui::kGold;
    // One line in every language: a longer wording shrinks rather than breaks.
    bonus->worldPanelText->wrap = false;
    bonus->worldPanelText->bestFit = true;
    // Shrinking stops at 40.5, three quarters of 54.
    bonus->worldPanelText->minSize = rounds::kWorldLineSize * 0.75f;
    bonus->worldPanelLine = line;
  }
  return bonus;
}

}  // namespace game
