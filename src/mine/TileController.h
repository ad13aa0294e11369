#pragma once
// The mine's tile grid: turns pick contacts into tile damage, ore drops and holes, and keeps the
// damage across restarts.

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "mine/CellHealthMap.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/tilemap/Tilemap.h"

namespace game {

/// Sits on the ore tile map (tagged Wall). Set the scene fields before it wakes; everything else
/// is built when it starts.
class TileController : public platform::Component {
 public:
  static inline TileController* Instance = nullptr;

  /// The stored record of one cell (members in stored order: pos, then health).
  struct SaveItem {
    platform::Vector3Int pos;
    int health = 0;
  };
  /// The text JsonHelper::ToJson makes of `items`, written into `out`'s own room: the
  /// ten-second save runs all game long and should not allocate once warmed up.
  static void WriteSaveText(const std::vector<SaveItem>& items, std::string& out);
  /// Room kept per cell for that text ({"pos":{"x":-3,"y":-30,"z":0},"health":6400}, ...).
  static constexpr size_t kSaveTextPerCell = 48;

  // Scene data.
  /// Crack overlays, one per worn cell, drawn over the ore tiles.
  platform::Ref<platform::Tilemap> tilemapDamage;
  /// Lock tiles over the cells that are not open yet.
  platform::Ref<platform::Tilemap> tilemapLockZone;
  /// Crack overlays by wear: 0 light, 1 medium, 2 heavy.
  std::vector<const platform::TileBase*> listTilesDamage;
  /// Floating storage-full text, shown where an ore was refused.
  platform::Ref<platform::GameObject> warningFullText;

  // Built at start.
  /// The ore tiles: the map on this object.
  platform::Tilemap* tilemap = nullptr;
  /// Current health of every ore tile on the map.
  std::unordered_map<platform::Vector3Int, int, platform::Vector3IntHash> gridInfo;
  /// Health of every cell ever hit or destroyed this world (0 or less: destroyed); what is stored.
  CellHealthMap gridSaveTiles;
  /// The stored form of gridSaveTiles.
  std::vector<SaveItem> listItems;
  /// Ore tags by ore type 0..13.
  std::vector<std::string> listTags;
  /// The pick tags that damage tiles, Shovel_1..Shovel_19.
  std::array<std::string, 19> listShovelTags;
  int radiusDetect = 1;
  int expandZoneLvl = 0;
  /// Seconds (scaled) to the next save, and its period.
  float timer = 10.f;
  float timerDelay = 10.f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const platform::Collision2D& collision) override;

  /// A body tagged `tagObj` touched the map at `point`: damages the tiles around it.
  void OnContact(std::string_view tagObj, platform::Vector2 point);

  /// Fills gridInfo from the map and the restored damage; restores overlays and tints.
  void InitStateTiles();
  /// The crack overlay for `health` of `maxHealth` (null for none); tints the ore tile as it wears.
  const platform::TileBase* GetTileDamage(int health, int maxHealth, platform::Vector3Int posTile);
  /// Subtracts `damage` from the cell; `health` is the tile's full health. True when used up.
  bool Damage(platform::Vector3Int pos, int damage, int health);
  void SaveHealthTile(platform::Vector3Int posTile, int valueHealth);
  /// Writes gridSaveTiles under SaveDestroyTiles.
  void OnSaveData();
  /// Drops one ore of type `idOre` at `pos`, or shows the storage-full warning.
  void SpawnObject(platform::Vector3 pos, int idOre);
  /// Applies one pick hit to one cell; true when the hit was used.
  bool CheckAndDamage(platform::Vector3Int tempPos, const platform::TileOre& tileOre, std::string_view tagObj,
                      platform::Vector3 posSpawn);

  static int GetDamage(std::string_view tag);
  static float GetProbabilitySpawnOre(std::string_view tag);
  /// The ore tag of an ore type; "Dirt" for 14 (None) and anything out of range.
  static std::string GetTagOre(int idOre);

  /// Opens the lock zone of the stored zone level (at start).
  void InitExpandZone();
  /// One zone level more: the new band opens half a second (real time) later.
  void ExpandZone();
  /// Blasts up to three tiles around a dynamite's first wall contact.
  void ExplosiveDynamite(platform::Vector3 posPick);

  /// Hits recorded since the last save.
  bool HasUnsavedChanges() const { return unsaved_; }
  /// The world is over: its unsaved hits must never reach the store, whatever the key holds.
  void DiscardUnsaved() { unsaved_ = false; canSave_ = false; }

 private:
  void RestoreSavedTiles();
  void OpenBand(int level);
  /// Saves on quit, pause and teardown: only when there is something new, and never over a text
  /// someone else wrote meanwhile (world completion clears the key before the scene reloads).
  void SavePending(std::string_view why);
  void ShowWarningFull(platform::Vector3 pos);

  bool started_ = false;
  bool unsaved_ = false;
  /// False when the ore map came up empty: saving then would wipe the player's stored damage.
  bool canSave_ = true;
  /// The text under SaveDestroyTiles as this component last read or wrote it.
  std::string lastStoredText_;
  uint64_t quitHandler_ = 0;
  uint64_t pauseHandler_ = 0;
};

void to_json(nlohmann::ordered_json& j, const TileController::SaveItem& item);
void from_json(const nlohmann::ordered_json& j, TileController::SaveItem& item);

}  // namespace game
