#pragma once
// The ore storage: takes ore in up to its capacity, warns when full, hands ore out oldest first.

#include "platform/Component.h"

namespace platform {
class GameObject;
}

namespace game {

class ResourceStorage : public platform::Component {
 public:
  static inline ResourceStorage* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  /// True when the count has reached the capacity.
  bool IsMaxOre() const;
  /// The storage's own full warning (at most once until an ore is accepted again).
  void ShowWarningFull();
  /// Intake of an ore body picked up by a tap.
  void AddOre(platform::GameObject* body);
  int GetCountOre() const;
};

}  // namespace game
