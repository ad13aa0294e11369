#pragma once
// Tile assets: what a tile map cell shows and the fields the game reads from it.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Properties.h"

namespace platform {

/// How a tile takes part in a tile map collider.
enum class TileColliderType { None, Grid };

/// A tile asset, shared by every cell that shows it. Tile maps hold borrowed const pointers, so
/// the TileSet that owns a tile must outlive the maps showing it (Tilemap::KeepAlive helps).
class TileBase {
 public:
  TileBase() = default;
  virtual ~TileBase();
  TileBase(const TileBase&) = delete;
  TileBase& operator=(const TileBase&) = delete;

  std::string name;
  /// Atlas key of the sprite drawn in the cell.
  std::string sprite;
  /// Multiplied with the cell's colour and the map's tint when drawn.
  Color color = Color::White();
  /// Grid: the cell gets a box in a tile map collider.
  TileColliderType colliderType = TileColliderType::Grid;
  /// Id inside the owning TileSet (Tiled's local tile id); -1 until added to one.
  int id = -1;
  /// Every custom property of the tile in the map data.
  Properties properties;
};

/// An ore tile: the full health of a fresh tile and its ore type (the game's enumeration).
class TileOre : public TileBase {
 public:
  int health = 0;
  int typeOre = 0;
};

/// Owns tile assets and finds them by id or name.
class TileSet {
 public:
  TileSet() = default;
  TileSet(const TileSet&) = delete;
  TileSet& operator=(const TileSet&) = delete;

  std::string name;
  /// Size of one tile in pixels, and the image the tiles are cut from (as the file names it).
  int tileWidth = 0, tileHeight = 0;
  int columns = 0;
  std::string image;
  Properties properties;

  /// Takes ownership under `id`; null (and `tile` dropped) when the id is taken or negative.
  TileBase* Add(int id, std::unique_ptr<TileBase> tile);
  /// Creates a tile of type T under `id`; null when the id is taken.
  template <class T = TileBase>
  T* Create(int id, std::string tileName = {}) {
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    raw->name = std::move(tileName);
    return Add(id, std::move(owned)) ? raw : nullptr;
  }

  const TileBase* Find(int id) const;
  /// First tile (in id order) with this name.
  const TileBase* FindByName(std::string_view tileName) const;
  template <class T>
  const T* Find(int id) const {
    return dynamic_cast<const T*>(Find(id));
  }
  /// True when `tile` is one of this set's tiles.
  bool Owns(const TileBase* tile) const { return tile && Find(tile->id) == tile; }

  /// Tiles in id order.
  const std::vector<std::unique_ptr<TileBase>>& tiles() const { return tiles_; }
  int tileCount() const { return static_cast<int>(tiles_.size()); }

 private:
  std::vector<std::unique_ptr<TileBase>> tiles_;
  std::unordered_map<int, TileBase*> byId_;
};

}  // namespace platform
