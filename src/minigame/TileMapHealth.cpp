/*
 * Turns a pick's collision into damage on the bricks around the contact point. Start must fill
 * gridInfo from the tiles' own health first, since a cell without an entry cannot be worn. A
 * contact then becomes a cell, the ore tiles in range go through CheckAndDamage, and Damage lowers
 * each entry and darkens its tile. When nothing is left, tile and entry are removed together.
 */
#include "minigame/TileMapHealth.h"

#include <algorithm>

#include "base/Tags.h"
#include "economy/SpawnerOres.h"
#include "feedback/AudioManager.h"
#include "mine/TypeTile.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/tilemap/Tile.h"

namespace game {

using platform::Vector3;
using platform::Vector3Int;

void TileMapHealth::Start() {
  for (size_t i = 0; i < Tags::Shovels.size(); ++i) listShovelTags[i] = std::string(Tags::Shovels[i]);
  listTags.assign(Tags::OreTags.begin(), Tags::OreTags.end());
  gridInfo.clear();
  radiusDetect = 1;
  tilemap = GetComponent<platform::Tilemap>();
  InitStateTiles();
  started_ = true;
}

void TileMapHealth::InitStateTiles() {
  gridInfo.clear();
  if (!tilemap) return;
  const platform::BoundsInt bounds = tilemap->cellBounds();
  const Vector3Int lo = bounds.min, hi = bounds.max();
  for (int x = lo.x; x < hi.x; ++x)
    for (int y = lo.y; y < hi.y; ++y) {
      // The upper bounds are exclusive, and only the lowest z layer is read. The neighbourhood
      // pass in OnContact looks cells up at z 0, so bricks have to lie in that layer to be found
      // there.
      const Vector3Int cell{x, y, lo.z};
      if (const platform::TileOre* tile = tilemap->GetTile<platform::TileOre>(cell))
        gridInfo[cell] = tile->health;
    }
}

int TileMapHealth::GetDamage(std::string_view tag) {
  // Shovel_18 (the dynamite) is not a brick breaker: it takes what any other tag takes.
  static constexpr std::array<int, 19> kDamage = {100, 100, 125, 150, 175, 200, 225, 250, 275, 300,
                                                  325, 350, 375, 400, 425, 450, 500, 25,  600};
  // A negative index means the tag is no shovel. Index 2 gives 125, index 17 gives 25.
  const int pick = Tags::ShovelIndex(tag);
  return pick < 0 ? 25 : kDamage[static_cast<size_t>(pick)];
}

std::string TileMapHealth::GetTagOre(int idOre) {
  return std::string(Tags::OreTag(idOre));
}

void TileMapHealth::OnCollisionEnter2D(const platform::Collision2D& collision) {
  if (!collision.collider || collision.contactCount < 1) return;
  // Only the first contact counts, so a collision with several contact points is still one hit.
  OnContact(collision.collider->gameObject()->tag, collision.GetContact(0).point);
}

void TileMapHealth::OnContact(std::string_view tagObj, platform::Vector2 point) {
  if (std::find(listShovelTags.begin(), listShovelTags.end(), tagObj) == listShovelTags.end()) return;
  if (!tilemap) return;
  const Vector3 spawn(point.x, point.y, 0.f);
  const Vector3Int contact =
      tilemap->WorldToCell(Vector3(point.x + kContactShift, point.y + kContactShift, 0.f));
  // A contact cell broken here is empty by the time the loop reaches it, so it cannot pay twice.
  // With 150 health and a damage of 100 it drops to 50 here and breaks in the loop.
  if (const platform::TileOre* tile = tilemap->GetTile<platform::TileOre>(contact))
    CheckAndDamage(contact, *tile, tagObj, spawn);
  // Every brick of the neighbourhood takes its hit (the contact cell a second one).
  const int r = radiusDetect;
  for (int a = -r; a <= r; ++a)
    for (int i = -r; i <= r; ++i) {
      // With r = 1 the limit is 2: the centre (0) and the four sides (1) pass, while the diagonals
      // (1 + 1 = 2) are skipped.
      if (a * a + i * i >= r * r + r) continue;
      const Vector3Int cell{contact.x + i, contact.y + a, 0};
      if (const platform::TileOre* tile = tilemap->GetTile<platform::TileOre>(cell))
        CheckAndDamage(cell, *tile, tagObj, spawn);
    }
  if (AudioManager* audio = AudioManager::Instance) audio->PlayRandomHitGround();
}

bool TileMapHealth::CheckAndDamage(Vector3Int tempPos, const platform::TileOre& tileOre,
                                   std::string_view tagObj, Vector3 posSpawn) {
  if (tileOre.typeOre == static_cast<int>(TypeTile::None)) return false;
  const int typeOre = tileOre.typeOre;
  // True covers a brick that survived the hit as well as one that broke; only a tile of type None
  // gives false.
  if (!Damage(tempPos, GetDamage(tagObj), tileOre.health)) return true;
  tilemap->SetTile(tempPos, nullptr);
  gridInfo.erase(tempPos);
  if (SpawnerOres* spawner = SpawnerOres::Instance)
    spawner->SpawnMoneyMiniGame(posSpawn, kMoneySize, GetTagOre(typeOre));
  return true;
}

bool TileMapHealth::Damage(Vector3Int pos, int damage, int health) {
  auto it = gridInfo.find(pos);
  if (it == gridInfo.end()) return false;
  it->second -= damage;
  // Brightness runs from 1 at full health to 0.5 at none: 100 left of 200 gives 0.75. A heavy
  // overkill makes it negative, as 100 health hit for 600 gives -2, and then no colour is set. The
  // max avoids a division by zero.
  const float v = 0.5f + 0.5f * (static_cast<float>(it->second) / static_cast<float>(std::max(health, 1)));
  if (v > 0.f && tilemap) tilemap->SetColor(pos, platform::Color(v, v, v, 1.f));
  return it->second <= 0;
}

}  // namespace game
