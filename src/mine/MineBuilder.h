#pragma once
// Builds the mine of a world in a scene: the grid with its tile maps, the shaft around it and the
// floating storage-full text.

#include <filesystem>
#include <optional>
#include <vector>

#include "platform/Forward.h"

namespace game {

class TileController;

/// What BuildMine made. Every pointer is set, even for an empty mine (a map that failed to load).
struct MineObjects {
  /// The Grid at the origin; every map and the shaft are its children.
  platform::GameObject* grid = nullptr;
  /// The ore map (tag Wall): renderer, box per tile, the tile grid component.
  platform::Tilemap* oreMap = nullptr;
  platform::TilemapRenderer* oreRenderer = nullptr;
  platform::TilemapCollider2D* oreCollider = nullptr;
  TileController* tileController = nullptr;
  /// Crack overlays and lock tiles, drawn over the ore; they do not collide.
  platform::Tilemap* damageMap = nullptr;
  platform::Tilemap* lockZoneMap = nullptr;
  /// The shaft (tag Wall, a box collider each) and the bedrock slab under the mine.
  platform::GameObject* wallLeft = nullptr;
  platform::GameObject* wallRight = nullptr;
  platform::GameObject* floor = nullptr;
  /// The floating storage-full text, hidden until the tile grid shows it.
  platform::GameObject* warningFullText = nullptr;
  /// Light, medium and heavy crack tiles (empty when the map did not load).
  std::vector<const platform::TileBase*> crackTiles;
  /// Every tile map renderer of the mine, so the atlas can be set on all of them at once.
  std::vector<platform::TilemapRenderer*> renderers;
  /// False when the world's map was missing or malformed: the mine is empty.
  bool mapLoaded = false;
};

/// The map file of a world (0 first, any other the second): beside the binary under assets/,
/// else in the source tree's assets. Nullopt when neither exists.
std::optional<std::filesystem::path> FindMineMap(int worldId);

/// Builds the mine of `worldId` in `scene` inside a scene build, so the tile grid starts with its
/// fields in place; names the main scene's physics layers first (the ore map and the floor go on
/// "MineTiles"). Sprites come from `atlas`, else from the loaded game assets (else set it later
/// on `renderers`). A missing or malformed map logs one error and leaves an empty mine.
MineObjects BuildMine(platform::Scene& scene, int worldId, const platform::SpriteAtlas* atlas = nullptr);
/// The dark rock behind the mine and the sell area, in tiles.
void BuildBackdrop(platform::Scene& scene);

/// The same from a given map file.
MineObjects BuildMineFromFile(platform::Scene& scene, const std::filesystem::path& mapFile,
                              const platform::SpriteAtlas* atlas = nullptr);

}  // namespace game
