#pragma once
// A small mine for tile grid tests: a grid with the ore, crack and lock maps and a TileController,
// laid out from a picture of rows, built in the fixture's scene.

#include <map>
#include <string>
#include <vector>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "mine/TileController.h"
#include "mine/TypeTile.h"
#include "platform/tilemap/Grid.h"
#include "platform/tilemap/Tile.h"
#include "platform/tilemap/Tilemap.h"
#include "support/SceneFixture.h"

namespace minetest {

using platform::Vector3Int;

class MineFixture : public testsupport::SceneFixture {
 public:
  explicit MineFixture(uint64_t seed = 1) : SceneFixture(seed) {}

  platform::TileSet set;
  platform::TileOre* dirt50 = Ore(0, "Dirt50", 50, game::TypeTile::Dirt);
  platform::TileOre* dirt20 = Ore(1, "Dirt20", 20, game::TypeTile::Dirt);
  platform::TileOre* gold300 = Ore(2, "Gold300", 300, game::TypeTile::Gold);
  platform::TileOre* none = Ore(3, "Boulder", 1000, game::TypeTile::None);
  platform::TileOre* stone40 = Ore(4, "Stone40", 40, game::TypeTile::Stone);
  platform::TileBase* lock = Plain(10, "Lock");
  platform::TileBase* crack1 = Plain(11, "Crack1");
  platform::TileBase* crack2 = Plain(12, "Crack2");
  platform::TileBase* crack3 = Plain(13, "Crack3");

  platform::GameObject* root = nullptr;
  platform::Tilemap* ore = nullptr;
  platform::Tilemap* damage = nullptr;
  platform::Tilemap* lockZone = nullptr;
  game::TileController* tc = nullptr;

  /// Ore tiles by cell and locked cells; Build() lays them out.
  std::map<Vector3Int, const platform::TileBase*> layout;
  std::vector<Vector3Int> locked;

  /// Puts `tile` in every cell of rows y = top, top - 1, ... where the row text has a letter:
  /// D dirt50, d dirt20, G gold300, N none, S stone40, '.' empty; column 0 is x = `left`.
  void Rows(int left, int top, const std::vector<std::string>& rows) {
    for (size_t r = 0; r < rows.size(); ++r)
      for (size_t c = 0; c < rows[r].size(); ++c) {
        const platform::TileBase* t = nullptr;
        switch (rows[r][c]) {
          case 'D':
            t = dirt50;
            break;
          case 'd':
            t = dirt20;
            break;
          case 'G':
            t = gold300;
            break;
          case 'N':
            t = none;
            break;
          case 'S':
            t = stone40;
            break;
          default:
            break;
        }
        if (t) layout[{left + static_cast<int>(c), top - static_cast<int>(r), 0}] = t;
      }
  }
  void LockRows(int yFrom, int yTo, int xFrom = -3, int xTo = 3) {
    for (int y = yFrom; y >= yTo; --y)
      for (int x = xFrom; x <= xTo; ++x) locked.push_back({x, y, 0});
  }

  /// Builds the mine and runs one frame, so the controller has started.
  void Build() {
    SceneFixture::Build([&](platform::Scene& s) {
      root = s.CreateGameObject("Grid");
      root->AddComponent<platform::Grid>();
      platform::GameObject* oreObject = s.CreateGameObject("Ore", &root->transform);
      oreObject->tag = std::string(game::Tags::Wall);
      ore = oreObject->AddComponent<platform::Tilemap>();
      damage = s.CreateGameObject("Damage", &root->transform)->AddComponent<platform::Tilemap>();
      lockZone = s.CreateGameObject("LockZone", &root->transform)->AddComponent<platform::Tilemap>();
      for (auto& [cell, tile] : layout) ore->SetTile(cell, tile);
      for (auto& cell : locked) lockZone->SetTile(cell, lock);
      tc = oreObject->AddComponent<game::TileController>();
      tc->tilemapDamage = damage;
      tc->tilemapLockZone = lockZone;
      tc->listTilesDamage = {crack1, crack2, crack3};
    });
    Step();
  }

  /// Tears the mine down (as a scene unload would) and builds it again from the same layout.
  void Restart() {
    platform::Destroy(root);
    Step();
    Build();
  }

  /// A pick of `tag` touching the map with its lowest point at the top middle of `cell`.
  void HitFromAbove(Vector3Int cell, std::string_view tag) {
    tc->OnContact(tag, {cell.x + 0.5f, cell.y + 1.f});
  }

  int Health(Vector3Int cell) const {
    auto it = tc->gridInfo.find(cell);
    return it == tc->gridInfo.end() ? INT32_MIN : it->second;
  }
  std::string Stored() { return store.GetString(game::keys::SaveDestroyTiles.name, "<unset>"); }

 private:
  platform::TileOre* Ore(int id, const char* name, int health, game::TypeTile type) {
    platform::TileOre* t = set.Create<platform::TileOre>(id, name);
    t->health = health;
    t->typeOre = static_cast<int>(type);
    return t;
  }
  platform::TileBase* Plain(int id, const char* name) {
    platform::TileBase* t = set.Create<platform::TileBase>(id, name);
    t->colliderType = platform::TileColliderType::None;
    return t;
  }
};

}  // namespace minetest
