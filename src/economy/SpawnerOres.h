#pragma once
// Owner of every ore and money body: one pool, dressing as ore or money, the sale counter.

#include <string>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {
class GameObject;
}

namespace game {

class SpawnerOres : public platform::Component {
 public:
  static inline SpawnerOres* Instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

  /// Drops an ore body of type `idOre` at `pos`; with isGravity it bursts up and falls freely.
  void SpawnOre(platform::Vector3 pos, float size, std::string_view tagName, int idOre, bool isGravity);
  /// Returns a body (ore or money) to the pool.
  void DestroyOre(platform::GameObject* body);
};

}  // namespace game
