#pragma once
// Prize boxes in the mine that a falling pick opens once: money paid at once, or a pick item
// announced on a panel and flown onto the merge board. Opened cases are kept until the world
// is completed.

#include <vector>

#include "base/SceneInstance.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"

namespace game {

/// One case box in the mine.
class BoxWheelFortune : public platform::Component {
 public:
  int numberBox = 0;
  /// Money in the case; 0 for an item case.
  int prizeMoney = 0;
  int idItem = 0;
  bool isClick = false;
  float rotateZ = 0.f;
  platform::Ref<platform::GameObject> decorEffectRotate;

  void Update() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
};

/// The announcement panel's entrance, wobble, turning light and closing.
class PanelOpenCase : public platform::Component {
 public:
  platform::Ref<platform::GameObject> card;
  platform::Ref<platform::GameObject> decorEffectRotate;
  float rotateZ = 0.f;
  bool isAlreadyClose = false;

  void OnEnable() override;
  void Update() override;
  void OnClosePanel();
};

class CasesManager : public SceneInstance<CasesManager> {
 public:
  static inline CasesManager* Instance = nullptr;

  void DeclareRequired(platform::RequiredRefs& r) const override { OREFALL_NEEDS(r, panelNewPick); }
  void Start() override;

  std::vector<platform::Ref<platform::GameObject>> listCases;
  std::vector<platform::Ref<platform::GameObject>> listCasesWorld2;
  int worldId = 0;
  int levelExpandZone = 0;
  platform::Ref<platform::GameObject> panelNewPick;
  platform::Ref<platform::GameObject> iconPickIron;
  platform::Ref<platform::GameObject> iconPickDiamond;
  const platform::Sprite* iconPick1World2 = nullptr;
  const platform::Sprite* iconPick2World2 = nullptr;
  platform::Ref<platform::GameObject> panelCaseMoney;
  platform::Ref<platform::Text> prizeMoneyText;
  /// Confetti burst over a panel (scene data).
  std::function<void(platform::GameObject* panel)> playConfetti;

  /// Shows the boxes due at the stored zone level.
  void CheckNewOpenCase();
  void SetUseStatusCase(int id, int moneyPrize, int idItem);
  /// Whether case `i` is due at zone level `zone`.
  static bool IsDue(int i, int zone);

 private:
  void ShowPanel(platform::GameObject* panel);
};

}  // namespace game
