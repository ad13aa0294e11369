#include "mine/TileController.h"

namespace game {

void TileController::Awake() { Instance = this; }

void TileController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void TileController::ExplosiveDynamite(platform::Vector3) {}

}  // namespace game
