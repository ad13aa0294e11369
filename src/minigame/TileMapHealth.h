#pragma once
// The mini game's brick map: pick contacts wear the bricks down, and a used-up brick turns at
// once into one money body of its ore. No stored state: every game starts from full bricks.

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/SceneInstance.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/tilemap/Tilemap.h"

namespace game {

/// Sits on the brick tile map (its collider is on the same object).
class TileMapHealth : public SceneInstance<TileMapHealth> {
 public:
  static inline TileMapHealth* Instance = nullptr;

  /// The money scale of a broken brick.
  static constexpr float kMoneySize = 0.3f;
  /// The contact point moves by this much (both axes) before it is turned into a cell.
  static constexpr float kContactShift = 0.15f;

  // Built at start.
  platform::Tilemap* tilemap = nullptr;
  /// Current health of every brick.
  std::unordered_map<platform::Vector3Int, int, platform::Vector3IntHash> gridInfo;
  std::array<std::string, 19> listShovelTags;
  std::vector<std::string> listTags;
  int radiusDetect = 1;

  void Start() override;
  void OnCollisionEnter2D(const platform::Collision2D& collision) override;

  /// A body tagged `tagObj` touched the map at `point`.
  void OnContact(std::string_view tagObj, platform::Vector2 point);
  void InitStateTiles();
  /// Health points a hit of this pick tag takes.
  static int GetDamage(std::string_view tag);
  /// Subtracts and darkens; true when the brick is used up.
  bool Damage(platform::Vector3Int pos, int damage, int health);
  /// One hit on one cell; true when the hit was used.
  bool CheckAndDamage(platform::Vector3Int tempPos, const platform::TileOre& tileOre, std::string_view tagObj,
                      platform::Vector3 posSpawn);
  /// The ore tag of an ore type ("Dirt" for 14 or more).
  static std::string GetTagOre(int idOre);

 private:
  bool started_ = false;
};

}  // namespace game
