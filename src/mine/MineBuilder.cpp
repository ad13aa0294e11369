/*
 * Turns a world's map file into scene objects: the ore, damage and lock maps under one grid, two
 * walls and a floor with box colliders, and the hidden storage-full text. The public entry points
 * find and load the map, then meet in BuildMineWith, which also accepts no map and then builds the
 * same objects without ore. Tiles go in before the collider and the tile controller are added, and
 * the controller's links are set last, while the scene build is still open. The backdrop is built
 * separately and shares nothing with the mine.
 */
#include "mine/MineBuilder.h"

#include <memory>
#include <string>

#include "base/PhysicsLayers.h"
#include "base/Tags.h"
#include "feedback/WorldText.h"
#include "mine/MineLayout.h"
#include "mine/TileController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Assets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tilemap/Grid.h"
#include "platform/tilemap/TiledLoader.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"
#include "platform/tilemap/TilemapRenderer.h"

namespace game {

namespace fs = std::filesystem;
namespace ml = mine_layout;
using platform::GameObject;
using platform::Tilemap;
using platform::TilemapRenderer;
using platform::Vector3Int;

namespace {

// Tiles of the shaft, which the map files do not carry.
struct ShaftTiles {
  // Declared first because members initialise in order, and the three Make calls below create
  // their tiles in this set.
  std::shared_ptr<platform::TileSet> set = std::make_shared<platform::TileSet>();
  platform::TileBase* wallLeft = Make(0, "WallLeft", ml::kWallLeftSprite);
  platform::TileBase* wallRight = Make(1, "WallRight", ml::kWallRightSprite);
  platform::TileBase* floor = Make(3, "Floor", "tile_None", platform::Color::Hex(0x8c8ca0ff));

  platform::TileBase* Make(int id, const char* name, std::string_view sprite,
                           platform::Color color = platform::Color::White()) {
    platform::TileBase* t = set->Create<platform::TileBase>(id, name);
    t->sprite = std::string(sprite);
    t->color = color;
    // The maps they sit on draw only; the walls collide through one box each.
    t->colliderType = platform::TileColliderType::None;
    return t;
  }
};

Tilemap* AddMap(platform::Scene& scene, GameObject* grid, const char* name, int order,
                const platform::SpriteAtlas* atlas, MineObjects& out) {
  GameObject* o = scene.CreateGameObject(name, &grid->transform);
  Tilemap* map = o->AddComponent<Tilemap>();
  TilemapRenderer* renderer = o->AddComponent<TilemapRenderer>();
  renderer->sortingOrder = order;
  renderer->atlas = atlas;
  out.renderers.push_back(renderer);
  return map;
}

// A column or row of one tile with a box collider over it, tagged Wall.
GameObject* AddSolid(platform::Scene& scene, GameObject* grid, const char* name, Vector3Int from,
                     Vector3Int to, const platform::TileBase* tile, const ShaftTiles& tiles,
                     const platform::SpriteAtlas* atlas, MineObjects& out) {
  Tilemap* map = AddMap(scene, grid, name, ml::kOrderWalls, atlas, out);
  // The set belongs to a local of BuildMineWith, so the map must share ownership, or its tile
  // pointers would dangle after the build.
  map->KeepAlive(tiles.set);
  std::vector<Vector3Int> cells;
  for (int x = from.x; x <= to.x; ++x)
    for (int y = from.y; y <= to.y; ++y) cells.push_back({x, y, 0});
  map->SetTiles(cells, std::vector<const platform::TileBase*>(cells.size(), tile));
  GameObject* o = map->gameObject();
  o->tag = std::string(Tags::Wall);
  auto* box = o->AddComponent<platform::BoxCollider2D>();
  box->SetSize({static_cast<float>(to.x - from.x + 1), static_cast<float>(to.y - from.y + 1)});
  // Cell c covers c to c + 1 and both ends count: columns 2 to 4 give a width of 3 and a centre of
  // (2 + 4 + 1) * 0.5 = 3.5.
  box->SetOffset({(from.x + to.x + 1) * 0.5f, (from.y + to.y + 1) * 0.5f});
  return o;
}

std::optional<platform::TiledMap> LoadMap(const fs::path& path) {
  std::error_code ec;
  // The error_code form reports a failed lookup as false instead of throwing.
  if (path.empty() || !fs::is_regular_file(path, ec)) {
    platform::LogError("Mine: no map file '{}'; the mine is empty", path.string());
    return std::nullopt;
  }
  platform::TiledLoadOptions options;
  options.typeOreNames.assign(Tags::OreTags.begin(), Tags::OreTags.end());
  // Appended after the ore tags, so that their positions in the list stay unchanged.
  options.typeOreNames.emplace_back("None");
  std::optional<platform::TiledMap> map = platform::LoadTiledMap(path.string(), options);  // logs its error
  // BuildMineWith dereferences the ore layer without a check, so a map lacking it must be turned
  // away here.
  if (map && !map->FindLayer(ml::kOreLayer)) {
    platform::LogError("{}: no tile layer '{}'; the mine is empty", path.string(), ml::kOreLayer);
    return std::nullopt;
  }
  return map;
}

MineObjects BuildMineWith(platform::Scene& scene, const std::optional<platform::TiledMap>& map,
                          const platform::SpriteAtlas* atlas);

}  // namespace

std::optional<fs::path> FindMineMap(int worldId) {
  // World 0 takes the first map; every other id, negative ones too, takes the second, so the index
  // stays within the two-entry array.
  const fs::path relative(ml::kMapFiles[worldId == 0 ? 0 : 1]);
  const fs::path p = platform::Assets::Dir() / relative;
  std::error_code ec;
  if (fs::is_regular_file(p, ec)) return p;
  return std::nullopt;
}

void BuildBackdrop(platform::Scene& scene) {
  platform::GameObject* root = scene.CreateGameObject("Backdrop");
  const platform::Sprite* rock = platform::Assets::Get().GetSprite("rock_bg");
  // Both end rows are included, and each row has 13 tiles. The half unit puts a tile's centre in
  // the middle of its cell: x from -6 to 6 gives centres from -5.5 to 6.5.
  for (int y = layout::kBackdropTopY; y >= layout::kBackdropBottomY; --y) {
    for (int x = -6; x <= 6; ++x) {
      platform::GameObject* t = scene.CreateGameObject("Rock", &root->transform);
      t->transform.localPosition = {x + 0.5f, y + 0.5f, 0};
      auto* r = t->AddComponent<platform::SpriteRenderer>();
      r->sprite = rock;
      // Below the mine's lowest order, the walls at -5, so the rock stays behind them.
      r->sortingOrder = -100;
    }
  }
}

MineObjects BuildMine(platform::Scene& scene, int worldId, const platform::SpriteAtlas* atlas) {
  // A failed lookup still builds the shaft and empty maps, so callers get a filled MineObjects
  // either way.
  if (std::optional<fs::path> path = FindMineMap(worldId)) return BuildMineFromFile(scene, *path, atlas);
  platform::LogError("Mine: no map file '{}' for world {} in {}; the mine is empty",
                     ml::kMapFiles[worldId == 0 ? 0 : 1], worldId, platform::Assets::Dir().string());
  return BuildMineWith(scene, std::nullopt, atlas);
}

MineObjects BuildMineFromFile(platform::Scene& scene, const fs::path& mapFile,
                              const platform::SpriteAtlas* atlas) {
  return BuildMineWith(scene, LoadMap(mapFile), atlas);
}

namespace {

MineObjects BuildMineWith(platform::Scene& scene, const std::optional<platform::TiledMap>& map,
                          const platform::SpriteAtlas* atlas) {
  MineObjects out;
  // A given atlas wins; with no loaded assets either, it stays null and the renderers are built
  // without one.
  if (!atlas && platform::Assets::Current()) atlas = &platform::Assets::Current()->atlas();
  // Picks and lying ore meet the tiles; bursts fall through them to the storage.
  const int tilesLayer = SetupMainPhysicsLayers().mineTiles;
  out.mapLoaded = map.has_value();
  const ShaftTiles shaft;

  // Stays open until the return: the tile controller's Start restores damage and opens lock cells
  // through the links set at the end, so it must not run before them.
  platform::SceneBuild build(scene);
  out.grid = scene.CreateGameObject("MineGrid");
  out.grid->AddComponent<platform::Grid>();

  out.oreMap = AddMap(scene, out.grid, "MineOre", ml::kOrderOre, atlas, out);
  out.oreRenderer = out.oreMap->gameObject()->GetComponent<TilemapRenderer>();
  out.oreMap->gameObject()->tag = std::string(Tags::Wall);
  out.oreMap->gameObject()->layer = tilesLayer;
  out.damageMap = AddMap(scene, out.grid, "MineDamage", ml::kOrderCracks, atlas, out);
  out.lockZoneMap = AddMap(scene, out.grid, "MineLockZone", ml::kOrderLock, atlas, out);

  if (map) {
    platform::ApplyLayer(*map->FindLayer(ml::kOreLayer), *out.oreMap);
    if (const platform::TiledLayer* lock = map->FindLayer(ml::kLockLayer))
      platform::ApplyLayer(*lock, *out.lockZoneMap);
    else
      platform::LogWarning("{}: no layer '{}'; the whole mine is open", map->path, ml::kLockLayer);
    for (std::string_view name : ml::kCrackTiles) {
      if (const platform::TileBase* t = map->FindTile(name))
        out.crackTiles.push_back(t);
      else
        platform::LogWarning("{}: no crack tile '{}'", map->path, name);
    }
    // The crack tiles are raw pointers into the map's tilesets, and no layer is applied to the
    // damage map, so it holds the sets itself to keep them alive once `map` is gone.
    for (const auto& ref : map->tilesets) out.damageMap->KeepAlive(ref.tileset);
  }

  // The collider and the grid component after the tiles: both pick the map up when they wake.
  out.oreCollider = out.oreMap->gameObject()->AddComponent<platform::TilemapCollider2D>();
  out.tileController = out.oreMap->gameObject()->AddComponent<TileController>();

  out.wallLeft = AddSolid(scene, out.grid, "MineWallLeft", {ml::kWallLeftColumn, ml::kWallBottomRow, 0},
                          {ml::kWallLeftColumn, ml::kWallTopRow, 0}, shaft.wallLeft, shaft, atlas, out);
  out.wallRight = AddSolid(scene, out.grid, "MineWallRight", {ml::kWallRightColumn, ml::kWallBottomRow, 0},
                           {ml::kWallRightColumn, ml::kWallTopRow, 0}, shaft.wallRight, shaft, atlas, out);
  // The slab fills the columns between the walls, and they reach one row below it (kMineBottomY -
  // 3 against kMineBottomY - 2), so no gap opens at the corners.
  out.floor = AddSolid(scene, out.grid, "MineFloor", {ml::kWallLeftColumn + 1, ml::kFloorRow, 0},
                       {ml::kWallRightColumn - 1, ml::kFloorRow, 0}, shaft.floor, shaft, atlas, out);
  // A floor of the tiles' kind: it holds picks and ore, and bursts still fall through to the storage.
  out.floor->layer = tilesLayer;

  out.warningFullText = scene.CreateGameObject("WarningFullText");
  auto* text = out.warningFullText->AddComponent<WorldText>();
  text->SetMessage(ml::kWarningFullText);
  text->size = ml::kWarningTextSize;
  text->sortingOrder = ml::kOrderWarning;
  text->style.color = platform::Color::Hex(0xff7a3cff);
  text->style.outlineWidth = 0.06f;
  text->style.outlineColor = platform::Color::Hex(0x1a1423ff);
  // TileController::ShowWarningFull ignores the call while the text is active, so it has to start
  // hidden.
  out.warningFullText->SetActive(false);

  TileController* tc = out.tileController;
  tc->tilemapDamage = out.damageMap;
  tc->tilemapLockZone = out.lockZoneMap;
  tc->listTilesDamage = out.crackTiles;
  tc->warningFullText = out.warningFullText;
  return out;
}

}  // namespace

}  // namespace game
