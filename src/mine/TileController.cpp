/*
 * Runs the ore grid: pick contacts and dynamite wear down or remove tiles, drop ore and leave a
 * record that survives a restart. gridInfo holds the working health of tiles, while gridSaveTiles
 * holds the cells that were hit, in the order they are written to the store. Start must restore
 * the record before it fills gridInfo, and the lock zone is opened last from the stored level.
 * Changes mark the record unsaved; a timer writes it, and quit, pause and teardown write what is
 * still pending.
 */
#include "mine/TileController.h"

#include "base/GameStore.h"

#include "base/RunStats.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "base/JsonHelper.h"
#include "base/ShopPrice.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticVibroController.h"
#include "hub/GameManager.h"
#include "mine/CameraController.h"
#include "mine/TypeTile.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Collision2D.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tilemap/Tile.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::TileBase;
using platform::TileOre;
using platform::Vector2;
using platform::Vector3;
using platform::Vector3Int;

namespace {

// Single-precision band edges of the crack overlay and tint.
constexpr float kBandNoWear = 0.9f;
constexpr float kBandTintOnly = 0.7f;
constexpr float kBandLight = 0.5f;
constexpr float kBandMedium = 0.25f;

// The mine's columns (the blast and the zone bands only ever touch these).
constexpr int kMineMinX = -3;
// Both ends are included, so the mine is seven columns wide.
constexpr int kMineMaxX = 3;

// The ore spawner's scale for every ore the grid drops.
constexpr float kOreSize = 0.2f;

// Contacts land on a tile's surface; the offset pulls the point into the tile that was hit.
constexpr float kContactInset = 0.25f;

bool IsFireBall(std::string_view tag) {
  return tag == Tags::Shovels[18];
}

platform::Random& Rng() {
  return platform::Engine::Get().random;
}

// Read in place of a never-written key, so that a later reset to the empty text shows as a change.
constexpr std::string_view kNeverStored = "\x01never stored";

std::string ReadStoredText(platform::KeyValueStore& store) {
  return ReadText(&store, keys::SaveDestroyTiles, kNeverStored);
}

}  // namespace

// WriteSaveText writes this same shape by hand and from_json reads it back, so a change to a key
// has to be made in all three.
void to_json(nlohmann::ordered_json& j, const TileController::SaveItem& item) {
  j = nlohmann::ordered_json{{"pos", {{"x", item.pos.x}, {"y", item.pos.y}, {"z", item.pos.z}}},
                             {"health", item.health}};
}

namespace {
/// A whole number that fits an int; anything else (a fraction, 1e300) is a wrong shape rather
/// than a cast out of range.
int WholeNumber(const nlohmann::ordered_json& v) {
  if (!v.is_number_integer()) throw nlohmann::ordered_json::type_error::create(302, "not a whole number", &v);
  // Unsigned values are compared as uint64_t, because one above the int64_t range would turn
  // negative if read as signed and could slip past the upper limit.
  if (v.is_number_unsigned() ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                             : (v.get<int64_t>() < std::numeric_limits<int>::min() ||
                                v.get<int64_t>() > std::numeric_limits<int>::max()))
    throw nlohmann::ordered_json::out_of_range::create(406, "beyond 32 bits", &v);
  return static_cast<int>(v.get<int64_t>());
}
}  // namespace

void from_json(const nlohmann::ordered_json& j, TileController::SaveItem& item) {
  const auto& pos = j.at("pos");
  item.pos = {WholeNumber(pos.at("x")), WholeNumber(pos.at("y")), WholeNumber(pos.at("z"))};
  item.health = WholeNumber(j.at("health"));
}

void TileController::Awake() {
  Instance = this;
  platform::Engine& engine = platform::Engine::Get();
  // The handlers capture `this`, so their ids are kept and OnDestroy removes them.
  quitHandler_ = engine.applicationQuit.Add([this] { SavePending("quit"); });
  pauseHandler_ = engine.applicationPause.Add([this](bool paused) {
    if (paused) SavePending("pause");
  });
}

// The order matters: RestoreSavedTiles removes destroyed tiles and fills gridSaveTiles, and
// InitStateTiles then reads both to set up health and cracks. started_ is set last, so a quit or
// pause before that point cannot overwrite the stored record with an empty one.
void TileController::Start() {
  timer = 10.f;
  timerDelay = 10.f;
  for (size_t i = 0; i < listShovelTags.size(); ++i) listShovelTags[i] = std::string(Tags::Shovels[i]);
  listTags.assign(Tags::OreTags.begin(), Tags::OreTags.end());
  gridInfo.clear();
  gridSaveTiles.Clear();
  tilemap = GetComponent<platform::Tilemap>();
  radiusDetect = 1;
  expandZoneLvl = ReadLevel(keys::ExpandZone);

  if (!tilemap || tilemap->tileCount() == 0) {
    // Nothing to restore onto; keep the stored damage for when the map is back.
    platform::LogWarning(
        "TileController: the ore map is empty; the mine's damage is neither loaded nor saved");
    canSave_ = false;
  } else {
    RestoreSavedTiles();
    InitStateTiles();
  }
  InitExpandZone();
  started_ = true;
}

void TileController::RestoreSavedTiles() {
  platform::KeyValueStore* store = Store();
  // Kept exactly as read, because SavePending later compares it with the store to see whether
  // something else has written there.
  lastStoredText_ = store ? ReadStoredText(*store) : std::string(kNeverStored);
  // A text that is not valid JSON loads as no damage (JsonHelper says why); it stays in the store
  // until the next save replaces it.
  listItems = lastStoredText_ == kNeverStored ? std::vector<SaveItem>{}
                                              : JsonHelper::FromJson<SaveItem>(lastStoredText_);

  const platform::BoundsInt bounds = tilemap->cellBounds();
  // Room for a record of every cell, so the saves never grow the text or the list.
  const size_t cells = static_cast<size_t>(std::max(0, bounds.size.x * bounds.size.y));
  lastStoredText_.reserve(std::max(lastStoredText_.size(), cells * kSaveTextPerCell));
  listItems.reserve(cells);
  std::vector<Vector3Int> destroyed;
  int outside = 0;
  for (const SaveItem& item : listItems) {
    if (!bounds.Contains(item.pos)) {
      ++outside;
      continue;
    }
    if (item.health <= 0) destroyed.push_back(item.pos);
    // Destroyed cells are recorded too, since the next save rewrites the whole list and would
    // otherwise bring them back.
    gridSaveTiles.Set(item.pos, item.health);
  }
  if (outside > 0)
    platform::LogWarning("TileController: skipped {} stored tile(s) outside the mine map", outside);

  if (!destroyed.empty()) {
    const std::vector<const TileBase*> none(destroyed.size(), nullptr);
    tilemap->SetTiles(destroyed, none);
    // Dynamite can destroy a locked tile, so the lock over a destroyed cell has to go as well.
    if (tilemapLockZone) tilemapLockZone->SetTiles(destroyed, none);
  }
}

void TileController::InitStateTiles() {
  if (!tilemap) return;
  const platform::BoundsInt bounds = tilemap->cellBounds();
  const Vector3Int lo = bounds.min, hi = bounds.max();
  int clamped = 0;
  for (int x = lo.x; x < hi.x; ++x) {
    for (int y = lo.y; y < hi.y; ++y) {
      const Vector3Int cell{x, y, lo.z};
      const TileOre* tile = tilemap->GetTile<TileOre>(cell);
      if (!tile) continue;
      if (const int* stored = gridSaveTiles.Find(cell)) {
        int health = *stored;
        // For example, a stored 4000 on a tile that now has 1200 becomes 1200, in the save record
        // as well as in gridInfo.
        if (health > tile->health) {
          // A save from a map whose tile was tougher: never start above full health.
          health = tile->health;
          gridSaveTiles.Set(cell, health);
          ++clamped;
        }
        gridInfo[cell] = health;
        if (health > 0 && tilemapDamage)
          tilemapDamage->SetTile(cell, GetTileDamage(health, tile->health, cell));
      } else {
        gridInfo[cell] = tile->health;
      }
    }
  }
  if (clamped > 0)
    platform::LogWarning("TileController: {} stored tile health(s) above full health clamped", clamped);
}

// Returns the crack overlay for the remaining health, or null for none, and as a side effect may
// darken the ore tile itself. For a full health of 4000: above 3600 nothing changes, above 2800
// the tile is tinted, above 2000 it gets the light crack, above 1000 the medium crack and a tint,
// and below that the heavy one. At 2000 the tint is 0.75 + 0.25 * 0.5 = 0.875.
const TileBase* TileController::GetTileDamage(int health, int maxHealth, Vector3Int posTile) {
  if (health < 1) return nullptr;
  const float ratio = static_cast<float>(health) / static_cast<float>(maxHealth);
  if (!(ratio > 0.f)) return nullptr;
  const float v = 0.75f + 0.25f * ratio;
  auto tint = [&] {
    if (tilemap) tilemap->SetColor(posTile, platform::Color(v, v, v, 1.f));
  };
  auto crack = [&](size_t index) -> const TileBase* {
    if (listTilesDamage.empty()) return nullptr;
    // A list shorter than three falls back to its first crack tile.
    return index < listTilesDamage.size() ? listTilesDamage[index] : listTilesDamage[0];
  };
  if (ratio > kBandNoWear) return nullptr;
  if (ratio > kBandTintOnly) {
    tint();
    return nullptr;
  }
  // The light band leaves the tint of an earlier hit as it was.
  if (ratio > kBandLight) return crack(0);
  tint();
  return ratio > kBandMedium ? crack(1) : crack(2);
}

// `health` is the tile's full health, used for the wear ratio; what is left comes from gridInfo.
// The result may go below zero: 10 left and a hit of 75 stores -65, which loading treats as
// destroyed. An unknown cell returns false and records nothing.
bool TileController::Damage(Vector3Int pos, int damage, int health) {
  auto it = gridInfo.find(pos);
  if (it == gridInfo.end()) return false;
  const int newHealth = it->second - damage;
  it->second = newHealth;
  const TileBase* overlay = GetTileDamage(newHealth, health, pos);
  if (tilemapDamage) tilemapDamage->SetTile(pos, overlay);
  SaveHealthTile(pos, newHealth);
  return newHealth <= 0;
}

void TileController::SaveHealthTile(Vector3Int posTile, int valueHealth) {
  gridSaveTiles.Set(posTile, valueHealth);
  unsaved_ = true;
}

void TileController::OnSaveData() {
  if (!canSave_) return;
  listItems.clear();
  listItems.reserve(gridSaveTiles.size());
  for (const auto& e : gridSaveTiles.entries()) listItems.push_back({e.cell, e.health});
  // lastStoredText_ doubles as the write buffer, so after a save it again equals what was handed
  // to the store.
  WriteSaveText(listItems, lastStoredText_);
  WriteText(keys::SaveDestroyTiles, lastStoredText_);
  unsaved_ = false;
}

void TileController::WriteSaveText(const std::vector<SaveItem>& items, std::string& out) {
  out.clear();
  out += "{\"Items\":[";
  // The longest int, -2147483648, takes 11 characters, so to_chars always has room.
  char digits[16];
  auto number = [&](int v) {
    const auto end = std::to_chars(digits, digits + sizeof digits, v).ptr;
    out.append(digits, end);
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const SaveItem& item = items[i];
    if (i > 0) out += ',';
    out += "{\"pos\":{\"x\":";
    number(item.pos.x);
    out += ",\"y\":";
    number(item.pos.y);
    out += ",\"z\":";
    number(item.pos.z);
    out += "},\"health\":";
    number(item.health);
    out += '}';
  }
  out += "]}";
}

void TileController::SavePending(std::string_view why) {
  if (!started_ || !unsaved_ || !canSave_) return;
  platform::KeyValueStore* store = Store();
  if (!store) return;
  // If the stored text no longer matches the last one read or written, it was replaced from
  // elsewhere, such as by a reset. Saving now would bring the old damage back, so the pending
  // changes are dropped.
  if (ReadStoredText(*store) != lastStoredText_) {
    platform::LogInfo("TileController: tile damage not saved on {}: the stored map was replaced", why);
    return;
  }
  OnSaveData();
}

void TileController::Update() {
  if (timer > 0.f) {
    timer -= platform::Engine::Get().time.deltaTime;
  } else {
    // Restarts at the full delay, so saves come about every 10 seconds with the values set in
    // Start.
    timer = timerDelay;
    OnSaveData();
  }
}

void TileController::OnDestroy() {
  SavePending("teardown");
  platform::Engine& engine = platform::Engine::Get();
  engine.applicationQuit.Remove(quitHandler_);
  engine.applicationPause.Remove(pauseHandler_);
  // Another controller may have taken over Instance in its Awake, and that one must stay
  // registered.
  if (Instance == this) Instance = nullptr;
}

// Looks up damage by the pick's index in the shovel tags. It climbs from 5 to 75 over indexes 0 to
// 16; index 17 deals 25 and index 18, the fire ball, 500. An unknown tag gets 25, and a 0.1 drop
// chance below, the same as index 17.
int TileController::GetDamage(std::string_view tag) {
  static constexpr std::array<int, 19> kDamage = {5,  5,  7,  10, 15, 20, 25, 30, 35, 40,
                                                  45, 50, 55, 60, 65, 70, 75, 25, 500};
  const int pick = Tags::ShovelIndex(tag);
  return pick < 0 ? 25 : kDamage[static_cast<size_t>(pick)];
}

float TileController::GetProbabilitySpawnOre(std::string_view tag) {
  static constexpr std::array<float, 19> kChance = {0.2f,  0.25f, 0.3f, 0.35f, 0.4f,  0.45f, 0.5f,
                                                    0.55f, 0.6f,  0.6f, 0.5f,  0.55f, 0.6f,  0.65f,
                                                    0.7f,  0.8f,  0.9f, 0.1f,  1.0f};
  const int pick = Tags::ShovelIndex(tag);
  return pick < 0 ? 0.1f : kChance[static_cast<size_t>(pick)];
}

std::string TileController::GetTagOre(int idOre) {
  return std::string(Tags::OreTag(idOre));
}

void TileController::OnCollisionEnter2D(const platform::Collision2D& collision) {
  if (!collision.collider || collision.contactCount < 1) return;
  OnContact(collision.collider->gameObject()->tag, collision.GetContact(0).point);
}

void TileController::OnContact(std::string_view tagObj, Vector2 point) {
  if (std::find(listShovelTags.begin(), listShovelTags.end(), tagObj) == listShovelTags.end()) return;
  if (GameManager* hub = GameManager::Instance; hub && (hub->isMoveDown || hub->isPauseScene)) return;
  if (!tilemap) return;

  // Ore appears at the true contact point, while the inset point is used just to pick the cell.
  const Vector3 spawn(point.x, point.y, 0.f);
  const Vector3Int contact =
      tilemap->WorldToCell(Vector3(point.x - kContactInset, point.y - kContactInset, 0.f));
  if (const TileOre* tile = tilemap->GetTile<TileOre>(contact);
      tile && CheckAndDamage(contact, *tile, tagObj, spawn))
    return;

  const int r = radiusDetect;
  for (int a = -r; a <= r; ++a) {
    for (int i = -r; i <= r; ++i) {
      // With radius 1 the limit is 1 * 1 + 1 = 2, so the centre and its four side neighbours pass
      // and the corners, at exactly 2, do not. This search runs when the contact cell gave no hit,
      // and it can strike at most three tiles, one in each row.
      if (a * a + i * i >= r * r + r) continue;
      const Vector3Int cell{contact.x + i, contact.y + a, 0};
      const TileOre* tile = tilemap->GetTile<TileOre>(cell);
      if (tile && CheckAndDamage(cell, *tile, tagObj, spawn)) break;  // one tile per row
    }
  }
}

// Returns true when the tile took the contact, not when it broke, so OnContact knows to stop
// looking. A locked tile also counts: it loses no health and can drop dirt. A tile of type None
// returns false, and the search goes on to its neighbours.
bool TileController::CheckAndDamage(Vector3Int tempPos, const TileOre& tileOre, std::string_view tagObj,
                                    Vector3 posSpawn) {
  if (tileOre.typeOre == static_cast<int>(TypeTile::None)) return false;
  const int typeOre = tileOre.typeOre;
  const int fullHealth = tileOre.health;
  const float chance = GetProbabilitySpawnOre(tagObj);

  if (tilemapLockZone && tilemapLockZone->HasTile(tempPos)) {
    if (Rng().Value() <= chance) SpawnObject(posSpawn, static_cast<int>(TypeTile::Dirt));
    return true;
  }

  const bool used = Damage(tempPos, GetDamage(tagObj), fullHealth);
  if (Rng().Value() <= chance) SpawnObject(posSpawn, typeOre);
  if (!used) return true;

  tilemap->SetTile(tempPos, nullptr);
  ++RunStats::Get().tilesDestroyed;
  if (!IsFireBall(tagObj)) {
    // The limit is drawn again before each piece, so at least 8 are made. Each goes through
    // SpawnObject, which may find the storage full partway.
    for (int made = 0; made < Rng().Range(8, 11); ++made) {
      const float dx = Rng().Range(-0.8f, 0.8f);
      const float dy = Rng().Range(-0.8f, 0.8f);
      SpawnObject(posSpawn + Vector3(dx, dy, 0.f), typeOre);
    }
  } else if (SpawnerOres* spawner = SpawnerOres::Instance) {
    // These pieces go straight to the spawner and skip SpawnObject's full-storage check. They
    // start at the cell's own coordinates rather than at the contact point.
    const Vector3 at(static_cast<float>(tempPos.x), static_cast<float>(tempPos.y),
                     static_cast<float>(tempPos.z));
    const std::string tag = GetTagOre(typeOre);
    for (int made = 0; made < Rng().Range(8, 14); ++made) spawner->SpawnOre(at, kOreSize, tag, typeOre, true);
  }
  PlaySound(Sound::CrunchOre);
  return true;
}

void TileController::SpawnObject(Vector3 pos, int idOre) {
  SpawnerOres* spawner = SpawnerOres::Instance;
  ResourceStorage* storage = ResourceStorage::Instance;
  if (!spawner || !storage) return;
  // With a full storage no ore is made; the player gets the floating text, the storage's own
  // warning and a vibration instead.
  if (!storage->IsMaxOre()) {
    spawner->SpawnOre(pos, kOreSize, GetTagOre(idOre), idOre, false);
    return;
  }
  ShowWarningFull(pos);
  storage->ShowWarningFull();
  if (HapticVibroController* haptics = HapticVibroController::Instance) haptics->OnVibration();
}

void TileController::ShowWarningFull(Vector3 pos) {
  platform::GameObject* text = warningFullText.Get();
  if (!text || text->activeSelf()) return;
  text->SetActive(true);
  text->transform.SetPosition(pos);
  // The text may be destroyed during the 0.75 seconds of the tween, so the callback checks the
  // reference before hiding it.
  platform::Ref<platform::GameObject> ref(text);
  platform::Tweens::DOMoveY(&text->transform, pos.y + 0.5f, 0.75f)
      .SetEase(platform::Ease::OutSine)
      .OnComplete([ref] {
        if (ref) ref->SetActive(false);
      });
}

void TileController::OpenBand(int level) {
  if (!tilemapLockZone) return;
  const int r = ShopPrice::GetRadiusExpandZone(level);
  const Vector3Int anchor = tilemapLockZone->WorldToCell(Vector3(0.f, 1.f, 0.f));
  std::vector<Vector3Int> cells;
  // Rows run from r - 1 below the anchor to at most 2 above it. A radius of 5 gives offsets -4 to
  // 2, seven rows of seven columns; a radius of 0 gives none.
  for (int i = -(r - 1); i <= std::min(r - 1, 2); ++i)
    for (int j = kMineMinX; j <= kMineMaxX; ++j) {
      const Vector3Int cell{anchor.x + j, anchor.y + i, 0};
      if (tilemapLockZone->HasTile(cell)) cells.push_back(cell);
    }
  if (!cells.empty()) tilemapLockZone->SetTiles(cells, std::vector<const TileBase*>(cells.size(), nullptr));
}

void TileController::InitExpandZone() {
  // Opened lock cells are not stored themselves; they are opened again from the level at each
  // start. Level 0 leaves the lock as the map has it.
  if (expandZoneLvl == 0) return;
  OpenBand(expandZoneLvl);
}

void TileController::ExpandZone() {
  ++expandZoneLvl;
  // The camera glides to the new framing; the lock tiles go as it arrives.
  const int level = expandZoneLvl;
  if (CameraController::Instance) CameraController::Instance->ExpandZoneZoomCameraAnim(level);
  // The delay equals the 0.5 second camera glide. The level is captured by value, so another
  // expansion during the wait does not change which band this call opens.
  Invoke(
      0.5f, [this, level] { OpenBand(level); }, /*realTime=*/true);
}

// Removes up to three ore tiles from the 3 by 3 block around the point, whatever their health and
// even under the lock. It scans from the bottom row up and from left to right, so with a full
// block the whole bottom row goes and the rest stays.
void TileController::ExplosiveDynamite(Vector3 posPick) {
  if (!tilemap) return;
  const Vector3Int c = tilemap->WorldToCell(posPick);
  int blasted = 0;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = c.x + dx, y = c.y + dy;
      if (x < kMineMinX || x > kMineMaxX) continue;
      const Vector3Int cell{x, y, 0};
      const TileOre* tile = tilemap->GetTile<TileOre>(cell);
      if (!tile || tile->typeOre == static_cast<int>(TypeTile::None)) continue;
      // The break ends this row alone, but the count stays at three, so later rows stop at their
      // first ore tile too.
      if (blasted >= 3) break;
      const int typeOre = tile->typeOre;
      tilemap->SetTile(cell, nullptr);
      ++RunStats::Get().tilesDestroyed;
      if (tilemapLockZone) tilemapLockZone->SetTile(cell, nullptr);
      if (tilemapDamage) tilemapDamage->SetTile(cell, nullptr);
      // A recorded health of 0 makes the next load remove this tile again.
      SaveHealthTile(cell, 0);
      if (SpawnerOres* spawner = SpawnerOres::Instance) {
        const std::string tag = GetTagOre(typeOre);
        for (int made = 0; made < Rng().Range(10, 14); ++made)
          spawner->SpawnOre(Vector3(static_cast<float>(x), static_cast<float>(y), 0.f), kOreSize, tag,
                            typeOre, true);
      }
      ++blasted;
    }
  }
  if (GameManager* hub = GameManager::Instance; hub && hub->tutorDynamite) hub->SpawnTutorDynamite(posPick);
}

}  // namespace game
