#include "economy/ResourceStorage.h"

namespace game {

void ResourceStorage::Awake() { Instance = this; }

void ResourceStorage::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

bool ResourceStorage::IsMaxOre() const { return false; }

void ResourceStorage::ShowWarningFull() {}

void ResourceStorage::AddOre(platform::GameObject*) {}

int ResourceStorage::GetCountOre() const { return 0; }

}  // namespace game
