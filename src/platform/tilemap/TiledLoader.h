#pragma once
// Reads and writes maps of the Tiled editor in its JSON format (.tmj maps, .tsj tile sets).
//
// Cells: Tiled counts rows from the top and columns from the left; our cells have y going up.
// The tile at column c, row r lands in cell (originX + c, originY - r, 0), so row 0 sits at
// y = originY and the map grows downwards. The origin comes from the loader options, else from
// the map's int properties "originX" and "originY", else (0, 0): the top row at y = 0, ready to
// be dug into negative y. Objects use the same space in map units (one unit per tile): pixel
// (px, py) is (originX + px / tilewidth, originY + 1 - py / tileheight).
//
// Tiles: every tile of a tile set becomes a TileBase; a tile of class "TileOre", or with the
// custom property "health" or "typeOre", becomes a TileOre and must have both (health an int,
// typeOre an int or an ore name from the options). Optional tile properties: "sprite" (atlas
// key; else the image's file stem for image-collection tiles, else "<tileset name>_<id>"),
// "name" (else the sprite key), "color" (a colour), "collider" ("none" or "grid"; a tile-set
// property of that name sets the default). All custom properties stay in `properties`.
//
// Supported: orthogonal maps, finite or infinite (chunks), CSV or uncompressed base64 layer
// data, embedded tile sets or external .tsj ones (paths relative to the map), tile layers,
// object layers and groups (flattened). Flip bits of gids are dropped. Anything else, and any
// malformed file, fails the load with one error line naming the file and what is wrong.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Properties.h"
#include "platform/tilemap/Tile.h"

namespace platform {

class Tilemap;

/// A layer of tiles: parallel lists of cells and their tiles, in the file's order.
struct TiledLayer {
  int id = 0;
  /// Names of enclosing groups joined with '/', then the layer's own ("Mine/Ore").
  std::string name;
  bool visible = true;
  float opacity = 1.f;
  /// The layer's tint colour, white when it has none.
  Color tint = Color::White();
  Properties properties;
  std::vector<Vector3Int> cells;
  std::vector<const TileBase*> tiles;
  /// The sets the tiles belong to (ApplyLayer hands them to the tile map to keep alive).
  std::vector<std::shared_ptr<const TileSet>> tilesets;
};

/// What an object of an object layer is.
enum class TiledShape { Rectangle, Point, Ellipse, Polygon, Polyline, Tile, Text };

/// An object of an object layer.
struct TiledObject {
  int id = 0;
  std::string name;
  /// The class Tiled gives it ("type" in the file).
  std::string type;
  /// The object layer it sits on.
  std::string layer;
  TiledShape shape = TiledShape::Rectangle;
  /// As in the file: pixels, y down; x, y is the top-left corner (bottom-left for tile objects).
  float x = 0, y = 0, width = 0, height = 0;
  /// Clockwise degrees, as Tiled shows it.
  float rotation = 0;
  bool visible = true;
  /// Polygon or polyline points in pixels relative to x, y.
  std::vector<Vector2> points;
  /// The tile of a tile object.
  const TileBase* tile = nullptr;
  Properties properties;
  /// Position of x, y in map units (see the top of this file), and the size in map units.
  Vector2 position;
  Vector2 size;
  /// Centre of the object's box in map units (rotation ignored).
  Vector2 center;
};

/// A tile set as the map uses it: its first global tile id and the file it came from.
struct TiledTilesetRef {
  int firstGid = 1;
  /// The "source" as the map names it; empty for an embedded set.
  std::string source;
  std::shared_ptr<TileSet> tileset;
};

/// A loaded map.
struct TiledMap {
  /// The file it was read from (for messages).
  std::string path;
  int width = 0, height = 0;
  int tileWidth = 0, tileHeight = 0;
  bool infinite = false;
  /// The cell of column 0, row 0 (z is 0).
  Vector3Int origin{};
  Properties properties;
  /// Tile layers in drawing order (bottom first).
  std::vector<TiledLayer> layers;
  /// Objects of every object layer, in file order.
  std::vector<TiledObject> objects;
  /// Every tile set, by ascending first gid.
  std::vector<TiledTilesetRef> tilesets;
  /// The first tile set (most maps have one); null when there is none.
  std::shared_ptr<TileSet> tileset;

  const TiledLayer* FindLayer(std::string_view name) const;
  /// First object with this name.
  const TiledObject* FindObject(std::string_view name) const;
  /// Every object of this class.
  std::vector<const TiledObject*> ObjectsOfType(std::string_view type) const;
  /// The tile of a global tile id (flip bits ignored); null for 0 and unknown ids.
  const TileBase* TileForGid(uint32_t gid) const;
  /// First tile of any of the map's sets with this name.
  const TileBase* FindTile(std::string_view name) const;
};

/// Tile sets already loaded, by the path of their file: maps loaded with one cache share assets.
using TileSetCache = std::map<std::string, std::shared_ptr<TileSet>, std::less<>>;

struct TiledLoadOptions {
  /// Override the map's originX / originY properties.
  std::optional<int> originX, originY;
  /// Names of ore types by value, so that typeOre may be written as a name ("Gold").
  std::vector<std::string> typeOreNames;
  /// When set, external tile sets are looked up here first and added after loading.
  TileSetCache* cache = nullptr;
};

/// Loads a .tmj file; on failure logs one error line ("<file>: <what is wrong>") and returns nullopt.
std::optional<TiledMap> LoadTiledMap(const std::string& path, const TiledLoadOptions& options = {});
/// The same from text; `path` names the file in messages and its folder resolves tile set sources.
std::optional<TiledMap> ParseTiledMap(std::string_view text, const std::string& path,
                                      const TiledLoadOptions& options = {});
/// Loads a .tsj file on its own (null and one error line on failure).
std::shared_ptr<TileSet> LoadTiledTileset(const std::string& path, const TiledLoadOptions& options = {});

/// Puts the layer's tiles into the map in one batch (one tilesChanged) and sets the map's tint
/// from the layer's tint and opacity; the map keeps the layer's tile sets alive.
void ApplyLayer(const TiledLayer& layer, Tilemap& tilemap);

/// The map as .tmj text (finite, CSV data): tile sets with a source are referenced, the others
/// embedded. Fails (nullopt, one error line) when a cell lies outside the map or a tile belongs
/// to none of its sets.
std::optional<std::string> SaveTiledMap(const TiledMap& map);
/// A tile set as .tsj text; TileOre fields, sprite, name, colour and collider become properties.
std::string SaveTiledTileset(const TileSet& set);

}  // namespace platform
