#include "economy/PoolObjectText.h"

namespace game {

void PoolObjectText::Awake() { Instance = this; }

void PoolObjectText::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void PoolObjectText::SpawnEffectPs(platform::Vector3) {}

void PoolObjectText::DestroyPs(platform::GameObject*) {}

}  // namespace game
