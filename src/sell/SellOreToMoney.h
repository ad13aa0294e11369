#pragma once
// The sale point under the sell machine: every ore that drops in becomes money.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "feedback/ScalePunch.h"

namespace game {

class WorldText;

/// Sits on the sale point's trigger (it sees ore only). While the double-sale boost runs each
/// sold ore yields a second money body.
class SellOreToMoney : public platform::Component {
 public:
  static inline SellOreToMoney* Instance = nullptr;

  static constexpr float kExtraMoneySize = 0.5f;

  // Scene data; a missing label is skipped.
  platform::Ref<WorldText> sellText;

  bool isEnableSellX2 = false;
  bool isAnimStart = false;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;

  /// The double-sale boost starts / ends.
  void OnEnableSellX2();
  void OnDisableSellX2();

 private:
  void PunchLabel();

  ScalePunch punch_;
};

}  // namespace game
