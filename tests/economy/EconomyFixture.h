#pragma once
// The economy as the main scene builds it, on a small physics scene with the game's art.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "economy/EconomyBuilder.h"
#include "economy/PoolObjectText.h"
#include "economy/ResourceStorage.h"
#include "economy/SellMachine.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Assets.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "support/PhysicsFixture.h"

namespace game::testing {

inline std::string SpriteName(const platform::Sprite* sprite) {
  return sprite ? sprite->name : "<none>";
}

class EconomyFixture : public ::testing::Test, protected testsupport::PhysicsFixture {
 protected:
  /// Builds the hub, a canvas and the economy in world `world` (stored before anything wakes).
  void BuildEconomyScene(int world = 0) {
    store.SetInt(keys::World.name, world);
    if (!artLoaded) artLoaded = assets.LoadSprites(platform::Assets::Dir() / "sprites");
    EXPECT_TRUE(artLoaded);
    Build([&](platform::Scene& s) {
      hub = s.CreateGameObject("GameManager")->AddComponent<GameManager>();
      canvas = s.CreateGameObject("Canvas")->AddComponent<platform::Canvas>();
    });
    // One build, as in the main scene: the storage wakes with its label in place.
    Build([&](platform::Scene& s) {
      eco = BuildEconomy(s, canvas->transform());
      sellButton = BuildSellButton(s, canvas->transform(), eco.storage);
    });
    storageFinished = 0;
    eco.storage->warningFullFinished.Add([this]() { ++storageFinished; });
  }

  /// Active bodies under the spawner, in child order.
  std::vector<platform::GameObject*> ActiveBodies() const {
    std::vector<platform::GameObject*> out;
    for (platform::Transform* c : eco.spawner->transform()->children())
      if (c->gameObject->activeSelf()) out.push_back(c->gameObject);
    return out;
  }

  /// The one body that `make` took out of the pool (null when none or several).
  template <class F>
  platform::GameObject* Taken(F&& make) {
    const std::vector<platform::GameObject*> before = ActiveBodies();
    make();
    platform::GameObject* found = nullptr;
    for (platform::GameObject* g : ActiveBodies()) {
      if (std::find(before.begin(), before.end(), g) != before.end()) continue;
      if (found) return nullptr;
      found = g;
    }
    return found;
  }

  /// An ore body as the mine drops it.
  platform::GameObject* SpawnOreBody(std::string_view tag = Tags::Stone, int idOre = 1,
                                     bool isGravity = false, platform::Vector3 pos = {0.f, 20.f, 0.f}) {
    return Taken([&] { eco.spawner->SpawnOre(pos, 0.2f, tag, idOre, isGravity); });
  }

  /// Hands `body` to the storage as its trigger would.
  void Enter(platform::GameObject* body) {
    eco.storage->OnTriggerEnter2D(body->GetComponent<platform::Collider2D>());
  }

  static platform::Rigidbody2D* Rb(platform::GameObject* g) {
    return g->GetComponent<platform::Rigidbody2D>();
  }

  /// The game's art, current for the test's lifetime.
  platform::Assets assets;
  bool artLoaded = false;
  GameManager* hub = nullptr;
  /// The sell button with the storage's count.
  SellButtonParts sellButton;
  platform::Canvas* canvas = nullptr;
  EconomyObjects eco;
  int storageFinished = 0;
};

}  // namespace game::testing
