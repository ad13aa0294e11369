#pragma once
// The main scene's hub; these are the flags the other subsystems read.

#include "platform/Component.h"

namespace game {

class GameManager : public platform::Component {
 public:
  static inline GameManager* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  /// The view is down at the sell area.
  bool isMoveDown = false;
  /// The scene is paused (panels, the mini game).
  bool isPauseScene = false;
  /// 0 for the first world, 1 for the second.
  int worldId = 0;
};

}  // namespace game
