#include "economy/SpawnerOres.h"

namespace game {

void SpawnerOres::Awake() { Instance = this; }

void SpawnerOres::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void SpawnerOres::SpawnOre(platform::Vector3, float, std::string_view, int, bool) {}

void SpawnerOres::DestroyOre(platform::GameObject*) {}

}  // namespace game
