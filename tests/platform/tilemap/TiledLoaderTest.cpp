/*
 * Loads Tiled maps and tile sets and compares the result with values written out by hand. The
 * sample in the data directory is read as a whole, placed at another origin, applied to tile maps,
 * and saved and loaded back. Small maps built as JSON in memory cover the data encodings and ore
 * names, and one valid map broken in one way at a time covers the errors. Tests that write files
 * use the fixture's own directory, while the sample is only read. Rows count downwards in a map
 * but cell y counts upwards, so row r lies at originY - r throughout.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/tilemap/Grid.h"
#include "platform/tilemap/TiledLoader.h"
#include "platform/tilemap/Tilemap.h"

using namespace platform;
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Taken from the path the compiler saw for this source, so the tests need the source tree in place
// when they run.
const fs::path kData = fs::path(__FILE__).parent_path() / "data";

// The sample mine as the designer drew it: D dirt, S stone, G gold, B bedrock, . empty.
const std::vector<std::string> kMineRows = {"DDDDDDD", "DSDGDSD", "SS..SSS", "DGSDGDD", "SSSSSSS", "BBBBBBB"};
// Maps each letter of kMineRows to a tile name. The '.' has no entry, so a lookup with at() must
// come after the empty cells are skipped.
const std::map<char, std::string> kTileNames = {
    {'D', "tile_dirt"}, {'S', "ores_1"}, {'G', "Gold"}, {'B', "ores_3"}};

// Relies on cells and tiles being parallel lists, where index i in one belongs to index i in the
// other. A cell listed twice ends up as one entry holding the later tile.
std::map<Vector3Int, const TileBase*> CellsOf(const TiledLayer& layer) {
  std::map<Vector3Int, const TileBase*> out;
  for (size_t i = 0; i < layer.cells.size(); ++i) out[layer.cells[i]] = layer.tiles[i];
  return out;
}

// Gives each test an empty directory of its own. The test name and process id in the path keep
// tests running at the same time in separate processes from deleting each other's files.
class TiledLoaderTest : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() /
          ("orefall_tiled_" + std::string(info->name()) + "_" + std::to_string(getpid()));
    // Clears what an earlier process with the same id may have left behind after stopping before
    // TearDown.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string Write(const std::string& name, const std::string& text) {
    fs::path p = dir / name;
    // Binary mode keeps the bytes as given on every platform. The stream is a temporary, so the
    // file is flushed and closed at the end of this statement, before a caller can load it.
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
  }
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static std::optional<TiledMap> LoadSample(const TiledLoadOptions& options = {}) {
    return LoadTiledMap((kData / "mine.tmj").string(), options);
  }
};

// Compares by value because the two tiles come from separate tile sets and differ in address. The
// property loop walks a, so pass the original as a and the reloaded copy as b. A failed ASSERT
// leaves only this helper; the calling test goes on with its next tile.
void ExpectSameTile(const TileBase* a, const TileBase* b) {
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->id, b->id);
  EXPECT_EQ(a->name, b->name);
  EXPECT_EQ(a->sprite, b->sprite);
  EXPECT_EQ(a->colliderType, b->colliderType);
  EXPECT_NEAR(a->color.g, b->color.g, 1e-6);
  auto* oa = dynamic_cast<const TileOre*>(a);
  auto* ob = dynamic_cast<const TileOre*>(b);
  // Both tiles must be ore or both must not be. Past this line a non-null oa implies a non-null
  // ob, which the next block depends on.
  ASSERT_EQ(oa != nullptr, ob != nullptr) << a->name;
  if (oa) {
    EXPECT_EQ(oa->health, ob->health);
    EXPECT_EQ(oa->typeOre, ob->typeOre);
  }
  for (auto& [k, v] : a->properties) {
    if (k == "color") continue;  // compared as a Color above
    EXPECT_EQ(v, *FindProperty(b->properties, k)) << a->name << "." << k;
  }
}

}  // namespace

TEST_F(TiledLoaderTest, SampleMineLoadsEveryCellWithItsTile) {
  auto loaded = LoadSample();
  ASSERT_TRUE(loaded.has_value());
  TiledMap& map = *loaded;
  EXPECT_EQ(map.width, 7);
  EXPECT_EQ(map.height, 6);
  EXPECT_EQ(map.tileWidth, 16);
  EXPECT_EQ(map.origin, (Vector3Int{-3, 0, 0})) << "from the map's originX / originY";
  ASSERT_EQ(map.layers.size(), 2u);

  // Looked up by name, so this check does not depend on the order of the layers in the file.
  const TiledLayer* ore = map.FindLayer("Ore");
  ASSERT_NE(ore, nullptr);
  auto cells = CellsOf(*ore);
  size_t expected = 0;
  for (int row = 0; row < 6; ++row)
    for (int col = 0; col < 7; ++col) {
      char c = kMineRows[row][col];
      // With the origin at (-3, 0), row 3, column 2 becomes cell (-3 + 2, -3) = (-1, -3).
      Vector3Int cell{-3 + col, -row, 0};
      if (c == '.') {
        // Uses count() because cells[cell] would insert a null entry for the hole and spoil the
        // size check after the loops.
        EXPECT_EQ(cells.count(cell), 0u) << "row " << row << " col " << col;
        continue;
      }
      ++expected;
      ASSERT_EQ(cells.count(cell), 1u) << "row " << row << " col " << col;
      EXPECT_EQ(cells[cell]->name, kTileNames.at(c)) << "row " << row << " col " << col;
    }
  // The loops only look up cells inside the 7 x 6 grid, so the total is what reveals a cell loaded
  // outside it. Here it is 42 minus the two holes of row 2, which makes 40.
  EXPECT_EQ(cells.size(), expected);

  auto* dirt = dynamic_cast<const TileOre*>(map.FindTile("tile_dirt"));
  auto* stone = dynamic_cast<const TileOre*>(map.FindTile("ores_1"));
  auto* gold = dynamic_cast<const TileOre*>(map.FindTile("Gold"));
  auto* bedrock = dynamic_cast<const TileOre*>(map.FindTile("ores_3"));
  // The casts give null for a missing tile and for one that is not ore, so this one check covers
  // both before the pointers are used.
  ASSERT_TRUE(dirt && stone && gold && bedrock);
  EXPECT_EQ(std::make_pair(dirt->health, dirt->typeOre), std::make_pair(50, 0));
  EXPECT_EQ(dirt->sprite, "tile_dirt");
  EXPECT_EQ(std::make_pair(stone->health, stone->typeOre), std::make_pair(100, 1));
  EXPECT_EQ(std::make_pair(gold->health, gold->typeOre), std::make_pair(150, 4));
  EXPECT_EQ(std::make_pair(bedrock->health, bedrock->typeOre), std::make_pair(1000, 14)) << "class TileOre";
  EXPECT_EQ(gold->color, (Color{1, 215 / 255.f, 0, 1}));
  EXPECT_FLOAT_EQ(GetFloatProperty(gold->properties, "shine"), 0.5f) << "other properties are kept";
  EXPECT_EQ(gold->sprite, "ores_2");

  const TileBase* lock = map.FindTile("Lock");
  ASSERT_NE(lock, nullptr);
  // A tile without ore data must stay a plain TileBase; code that looks for ore by casting then
  // passes over it.
  EXPECT_EQ(dynamic_cast<const TileOre*>(lock), nullptr);
  EXPECT_EQ(lock->colliderType, TileColliderType::None);
  EXPECT_EQ(dirt->colliderType, TileColliderType::Grid);
  EXPECT_EQ(map.tileset->tileCount(), 8) << "tiles without data exist too";
  EXPECT_EQ(GetStringProperty(map.tileset->properties, "kind"), "mine");
  // The top bits of a gid hold flip flags in the Tiled format. Masking them off 0x80000003 leaves
  // 3, the gid of gold.
  EXPECT_EQ(map.TileForGid(0x80000000u | 3u), gold) << "flip bits ignored";
  // Gid 0 marks an empty cell, so it has no tile.
  EXPECT_EQ(map.TileForGid(0), nullptr);

  const TiledLayer* lockZone = map.FindLayer("LockZone");
  ASSERT_NE(lockZone, nullptr);
  // The first cell is column 0 of row 4, and 14 cells are two full rows of 7, so the zone covers
  // rows 4 and 5.
  EXPECT_EQ(lockZone->cells.size(), 14u);
  EXPECT_EQ(lockZone->cells.front(), (Vector3Int{-3, -4, 0}));
  EXPECT_FLOAT_EQ(lockZone->opacity, 0.5f);
  EXPECT_EQ(GetIntProperty(lockZone->properties, "zone"), 1);

  ASSERT_EQ(map.objects.size(), 2u);
  const TiledObject* box = map.FindObject("Case1");
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->type, "PickCase");
  EXPECT_EQ(box->layer, "Markers");
  EXPECT_EQ(box->shape, TiledShape::Rectangle);
  EXPECT_EQ(GetIntProperty(box->properties, "level"), 3);
  // A cell spans one unit upwards from its y, so the top edge of row 3 is -3 + 1 = -2 and the left
  // edge of column 2 is -3 + 2 = -1. The centre is half a unit right and half a unit down from
  // there: (-0.5, -2.5).
  EXPECT_EQ(box->position, (Vector2{-1, -2})) << "top-left of row 3, column 2";
  EXPECT_EQ(box->size, (Vector2{1, 1}));
  EXPECT_EQ(box->center, (Vector2{-0.5f, -2.5f})) << "inside cell (-1, -3)";
  const TiledObject* spawn = map.FindObject("Spawn");
  ASSERT_NE(spawn, nullptr);
  EXPECT_EQ(spawn->shape, TiledShape::Point);
  // The middle of cell (0, 0), which is row 0, column 3.
  EXPECT_EQ(spawn->position, (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(map.ObjectsOfType("PickCase").size(), 1u);
}

TEST_F(TiledLoaderTest, OriginFromTheLoaderOverridesTheMap) {
  TiledLoadOptions options;
  // Both values differ from the map's own origin of (-3, 0), so a loader that ignored either
  // option would fail here.
  options.originX = 0;
  options.originY = 59;
  auto loaded = LoadSample(options);
  ASSERT_TRUE(loaded.has_value());
  TiledMap& map = *loaded;
  EXPECT_EQ(map.origin, (Vector3Int{0, 59, 0}));
  EXPECT_EQ(map.layers[0].cells.front(), (Vector3Int{0, 59, 0}));
  // The last cell is column 6 of row 5: 0 + 6 = 6 and 59 - 5 = 54.
  EXPECT_EQ(map.layers[0].cells.back(), (Vector3Int{6, 54, 0}));
  ASSERT_NE(map.FindObject("Case1"), nullptr);
  // Objects move with the origin as cells do: x is 0 + 2, and the top edge of row 3 is 59 - 3 + 1
  // = 57.
  EXPECT_EQ(map.FindObject("Case1")->position, (Vector2{2, 57}));
}

TEST_F(TiledLoaderTest, AppliedLayerFillsATilemapInOneBatchAndOutlivesTheMap) {
  // Declared before the scene, so it is destroyed after it.
  Engine engine;
  Scene scene("t", 0);
  GameObject* gridObject = scene.CreateGameObject("Grid");
  gridObject->AddComponent<Grid>();
  Tilemap* ores = scene.CreateGameObject("Ore", &gridObject->transform)->AddComponent<Tilemap>();
  Tilemap* locks = scene.CreateGameObject("Lock", &gridObject->transform)->AddComponent<Tilemap>();
  std::vector<size_t> batches;
  // Records the size of each change notice. It has to be added before ApplyLayer, or the notice
  // would be missed.
  ores->tilesChanged.Add([&](const std::vector<Vector3Int>& c) { batches.push_back(c.size()); });
  {
    // The optional holding the map lives only in this block, so every check after it reads tiles
    // whose map is already destroyed.
    auto map = LoadSample();
    ASSERT_TRUE(map.has_value());
    ASSERT_TRUE(map->FindLayer("Ore") && map->FindLayer("LockZone"));
    ApplyLayer(*map->FindLayer("Ore"), *ores);
    ApplyLayer(*map->FindLayer("LockZone"), *locks);
  }  // the map and its tile set handle go; the tile maps keep the tiles alive
  // One entry of 40 means a single notice for the whole layer; setting cells one by one would give
  // forty entries of 1.
  EXPECT_EQ(batches, (std::vector<size_t>{40}));
  EXPECT_EQ(ores->tileCount(), 40);
  // The minimum corner is the lowest row, -5, and the size counts cells: x from -3 to 3 is 7, y
  // from -5 to 0 is 6.
  EXPECT_EQ(ores->cellBounds(), (BoundsInt{{-3, -5, 0}, {7, 6, 1}}));
  EXPECT_FLOAT_EQ(locks->color.a, 0.5f) << "layer opacity becomes the map's tint";

  // A contact point a little inside the gold of row 1, column 3, and one in the hole below it.
  const TileOre* hit = ores->GetTile<TileOre>(ores->WorldToCell({0.7f, -0.2f}));
  ASSERT_NE(hit, nullptr);
  // The point (0.7, -0.2) rounds down to cell (0, -1), so a negative fraction belongs to the row
  // below zero. That is row 1, column 3, a G in kMineRows.
  EXPECT_EQ(hit->typeOre, 4);
  EXPECT_EQ(hit->health, 150);
  // The point (0.3, -1.2) rounds down to cell (0, -2), one of the two holes in row 2.
  EXPECT_FALSE(ores->HasTile(ores->WorldToCell({0.3f, -1.2f})));
  // The bottom right cell of the mine, column 6 of row 5, which is also the end of the lock zone.
  EXPECT_TRUE(locks->HasTile({3, -5}));
}

TEST_F(TiledLoaderTest, SavedMapAndTileSetLoadBackTheSame) {
  auto loaded = LoadSample();
  ASSERT_TRUE(loaded.has_value());
  const TiledMap& original = *loaded;
  auto mapText = SaveTiledMap(original);
  ASSERT_TRUE(mapText.has_value());
  // The map and its tile set are saved as two separate texts. Both files must be in the same
  // directory before the map is loaded again.
  Write("ores.tsj", SaveTiledTileset(*original.tileset));
  std::string path = Write("mine.tmj", *mapText);

  // Loaded without options, so the origin compared below can only come from the saved file.
  auto copy = LoadTiledMap(path);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->width, original.width);
  EXPECT_EQ(copy->height, original.height);
  EXPECT_EQ(copy->origin, original.origin);
  ASSERT_NE(copy->tileset, nullptr);
  // Stops the test on different counts, since the loop below asks both sets for the same ids.
  ASSERT_EQ(copy->tileset->tileCount(), original.tileset->tileCount());
  // Goes through every id, including tiles that carry no data and are used by no layer.
  for (int id = 0; id < original.tileset->tileCount(); ++id)
    ExpectSameTile(original.tileset->Find(id), copy->tileset->Find(id));

  ASSERT_EQ(copy->layers.size(), original.layers.size());
  for (size_t l = 0; l < original.layers.size(); ++l) {
    const TiledLayer& a = original.layers[l];
    const TiledLayer& b = copy->layers[l];
    EXPECT_EQ(a.name, b.name);
    // Compares the lists in order, so saving and loading must keep the order of the cells as well
    // as their positions.
    EXPECT_EQ(a.cells, b.cells);
    ASSERT_EQ(a.tiles.size(), b.tiles.size());
    // Compares ids because each map owns its tile set, so equal tiles have different addresses.
    for (size_t i = 0; i < a.tiles.size(); ++i)
      EXPECT_EQ(a.tiles[i]->id, b.tiles[i]->id) << a.name << " " << i;
    EXPECT_FLOAT_EQ(a.opacity, b.opacity);
    EXPECT_EQ(a.properties, b.properties);
  }
  ASSERT_EQ(copy->objects.size(), original.objects.size());
  for (size_t i = 0; i < original.objects.size(); ++i) {
    const TiledObject& a = original.objects[i];
    const TiledObject& b = copy->objects[i];
    EXPECT_EQ(std::tie(a.id, a.name, a.type, a.layer), std::tie(b.id, b.name, b.type, b.layer));
    EXPECT_EQ(a.shape, b.shape);
    EXPECT_EQ(a.position, b.position);
    EXPECT_EQ(a.center, b.center);
    EXPECT_EQ(a.properties, b.properties);
  }
}

TEST_F(TiledLoaderTest, SaveRefusesACellOutsideTheMap) {
  auto loaded = LoadSample();
  ASSERT_TRUE(loaded.has_value());
  TiledMap& map = *loaded;
  map.layers[0].cells.push_back({4, 0, 0});  // one column right of the last
  // A tile is added along with the cell because the two lists are matched by index. Only the
  // position of the new entry is then wrong.
  map.layers[0].tiles.push_back(map.tileset->Find(0));
  // Created after the map is loaded, so the single line counted below comes from the save.
  LogCapture log;
  EXPECT_FALSE(SaveTiledMap(map).has_value());
  ASSERT_EQ(log.Lines().size(), 1u);
  // The message gives the cell in world coordinates. Columns run from x = -3 to 3, so x = 4 would
  // be column 7 of a map that ends at column 6.
  EXPECT_NE(log.Lines()[0].text.find("cell (4, 0) lies outside the 7 x 6 map"), std::string::npos)
      << log.Lines()[0].text;
}

TEST_F(TiledLoaderTest, CsvBase64AndChunkedDataGiveTheSameCells) {
  // The set is embedded in the map, so no file is needed. With firstgid 1, gid 1 is tile 0 and gid
  // 2 is tile 1.
  const json tileset = {{"firstgid", 1},  {"name", "t"},     {"tilecount", 2}, {"image", "t.png"},
                        {"tilewidth", 8}, {"tileheight", 8}, {"columns", 2}};
  // Wraps one layer in a complete map, so the cases differ only in how the layer stores its data
  // and in the infinite flag. No origin is given, and cells start at (0, 0).
  auto mapWith = [&](json layer, bool infinite) {
    layer["name"] = "L";
    layer["type"] = "tilelayer";
    return json{{"type", "map"},        {"orientation", "orthogonal"},
                {"width", 3},           {"height", 2},
                {"tilewidth", 8},       {"tileheight", 8},
                {"infinite", infinite}, {"tilesets", {tileset}},
                {"layers", {layer}}}
        .dump();
  };
  // Two rows of three. The entry 0x40000001 is gid 1 with a flip bit set, which must load as plain
  // tile 0.
  const json csv = {1, 0, 2, 0x40000001u, 2, 0};
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"csv", mapWith({{"width", 3}, {"height", 2}, {"data", csv}}, false)},
      {"base64", mapWith({{"width", 3},
                          {"height", 2},
                          {"encoding", "base64"},
                          {"data", "AQAAAAAAAAACAAAAAQAAQAIAAAAAAAAA"}},
                         false)},
      {"chunks",
       mapWith({{"chunks",
                 {{{"x", 0}, {"y", 0}, {"width", 3}, {"height", 1}, {"data", {1, 0, 2}}},
                  {{"x", 0}, {"y", 1}, {"width", 3}, {"height", 1}, {"data", {0x40000001u, 2, 0}}}}}},
               true)},
  };
  for (auto& c : cases) {
    auto map = ParseTiledMap(c.text, "inline.tmj");
    ASSERT_TRUE(map.has_value()) << c.name;
    const TiledLayer& l = map->layers.at(0);
    // Row 0 is 1, 0, 2 and fills x = 0 and 2; row 1 is 1, 2, 0 and fills x = 0 and 1 at y = -1. In
    // the chunked case the second chunk's y of 1 has to produce that same row.
    EXPECT_EQ(l.cells, (std::vector<Vector3Int>{{0, 0, 0}, {2, 0, 0}, {0, -1, 0}, {1, -1, 0}})) << c.name;
    std::vector<int> ids;
    for (auto* t : l.tiles) ids.push_back(t->id);
    EXPECT_EQ(ids, (std::vector<int>{0, 1, 0, 1})) << c.name;
  }
}

TEST_F(TiledLoaderTest, OreTypesMayBeWrittenAsNames) {
  // Builds a set with one tile whose typeOre is declared as a string, so the loader has to turn
  // the text into a number.
  auto tileset = [](json typeOre) {
    return json{{"firstgid", 1},
                {"name", "t"},
                {"tilecount", 1},
                {"image", "t.png"},
                {"tiles",
                 {{{"id", 0},
                   {"properties",
                    {{{"name", "health"}, {"type", "int"}, {"value", 30}},
                     {{"name", "typeOre"},
                      {"type", "string"},
                      {"propertytype", "TypeTile"},
                      {"value", typeOre}}}}}}}};
  };
  auto text = [&](json typeOre) {
    return json{
        {"width", 1},
        {"height", 1},
        {"tilewidth", 8},
        {"tileheight", 8},
        {"tilesets", {tileset(typeOre)}},
        {"layers", {{{"type", "tilelayer"}, {"name", "L"}, {"width", 1}, {"height", 1}, {"data", {1}}}}}}
        .dump();
  };
  TiledLoadOptions named;
  // A name stands for its index in this list, so "Gold" becomes 4.
  named.typeOreNames = {"Dirt", "Stone", "Coal", "Iron", "Gold"};
  auto gold = ParseTiledMap(text("Gold"), "gold.tmj", named);
  ASSERT_TRUE(gold.has_value());
  EXPECT_EQ(gold->tileset->Find<TileOre>(0)->typeOre, 4);
  // Digits in a string are read as the number itself, so no list of names is needed.
  auto numeric = ParseTiledMap(text("2"), "two.tmj");
  ASSERT_TRUE(numeric.has_value());
  EXPECT_EQ(numeric->tileset->Find<TileOre>(0)->typeOre, 2);

  // Starts after the two successful loads, so the count of errors covers only the two failures
  // below.
  LogCapture log;
  // Without a list the message says that a name was used; with a list that lacks the name it says
  // the name is unknown.
  EXPECT_FALSE(ParseTiledMap(text("Gold"), "nonames.tmj").has_value());
  EXPECT_FALSE(ParseTiledMap(text("Gald"), "typo.tmj", named).has_value());
  EXPECT_EQ(log.CountLevel(spdlog::level::err), 2);
  EXPECT_EQ(log.Count("nonames.tmj: tile set 0: tile 0: typeOre 'Gold' is a name"), 1);
  EXPECT_EQ(log.Count("typo.tmj: tile set 0: tile 0: typeOre 'Gald' is not an ore name"), 1);
}

TEST_F(TiledLoaderTest, OneCacheSharesTileSetsBetweenMaps) {
  TileSetCache cache;
  TiledLoadOptions options;
  // The options hold only a pointer, so the cache must outlive each load that uses them.
  options.cache = &cache;
  auto a = LoadSample(options);
  auto b = LoadSample(options);
  auto uncached = LoadSample();
  ASSERT_TRUE(a && b && uncached);
  // Compares the handles, not the contents: both maps must point at one tile set object.
  EXPECT_EQ(a->tileset, b->tileset);
  EXPECT_EQ(cache.size(), 1u);
  // A load without the cache reads its own copy, even though the same file is already cached.
  EXPECT_NE(uncached->tileset, a->tileset);

  auto alone = LoadTiledTileset((kData / "ores.tsj").string());
  ASSERT_NE(alone, nullptr);
  EXPECT_EQ(alone->name, "ores");
  ASSERT_NE(alone->Find<TileOre>(1), nullptr);
  EXPECT_EQ(alone->Find<TileOre>(1)->health, 100);
}

TEST_F(TiledLoaderTest, MalformedFilesFailWithOneLineNamingTheFile) {
  const json goodMap = json::parse(Read(kData / "mine.tmj"));
  const std::string goodTileset = Read(kData / "ores.tsj");
  // Starts from the sample, so the tile set reference and the other members stay valid, then swaps
  // in one layer of 49 equal cells that is easy to count.
  json square = goodMap;  // a 7 x 7 map of dirt
  square["height"] = 7;
  square["layers"] = {{{"type", "tilelayer"},
                       {"name", "Ore"},
                       {"width", 7},
                       {"height", 7},
                       {"data", std::vector<int>(49, 1)}}};

  // Works on a fresh copy for each call, so a case holds just its own mistake and the cases can be
  // reordered.
  auto edit = [&](auto fn) {
    json j = square;
    fn(j);
    return j.dump();
  };
  auto tilesetEdit = [&](auto fn) {
    json j = json::parse(goodTileset);
    fn(j);
    return j.dump();
  };
  // One row per failure. Expected positions follow from the 7 x 7 map: data index 10 is column 10
  // % 7 = 3, row 10 / 7 = 1, and erasing one entry leaves 48 of 49.
  struct Case {
    const char* name;
    std::string map;      // empty: no map file at all
    std::string tileset;  // written as ores.tsj
    const char* file;     // the file the line must name
    const char* what;
  } cases[] = {
      {"missing file", "", goodTileset, "mine.tmj", "mine.tmj: file not found"},
      {"invalid JSON", "{ \"width\": 7, ", goodTileset, "mine.tmj",
       "mine.tmj: invalid JSON: parse error at line 1"},
      {"not an object", "[1, 2]", goodTileset, "mine.tmj", "the top level must be a JSON object"},
      {"short data", edit([](json& j) { j["layers"][0]["data"].erase(0); }), goodTileset, "mine.tmj",
       "mine.tmj: layer 'Ore': data has 48 entries, expected 49"},
      {"unknown gid", edit([](json& j) { j["layers"][0]["data"][10] = 99; }), goodTileset, "mine.tmj",
       "layer 'Ore': gid 99 at column 3, row 1 matches no tile"},
      {"negative gid", edit([](json& j) { j["layers"][0]["data"][0] = -1; }), goodTileset, "mine.tmj",
       "layer 'Ore': data entry 0 is not a tile id"},
      {"missing tile set file", edit([](json& j) { j["tilesets"][0]["source"] = "gone.tsj"; }), goodTileset,
       "mine.tmj", "tile set 'gone.tsj': file"},
      {"XML tile set", edit([](json& j) { j["tilesets"][0]["source"] = "ores.tsx"; }), goodTileset,
       "mine.tmj", "tile set 'ores.tsx': XML tile sets are not supported"},
      {"missing member", edit([](json& j) { j.erase("height"); }), goodTileset, "mine.tmj",
       "mine.tmj: member 'height' is missing"},
      {"wrong member type", edit([](json& j) { j["layers"][0]["width"] = "seven"; }), goodTileset, "mine.tmj",
       "layer 'Ore': member 'width' must be an integer"},
      {"isometric", edit([](json& j) { j["orientation"] = "isometric"; }), goodTileset, "mine.tmj",
       "orientation 'isometric' is not supported"},
      {"compressed", edit([](json& j) { j["layers"][0]["compression"] = "zlib"; }), goodTileset, "mine.tmj",
       "layer 'Ore': compression 'zlib' is not supported"},
      {"half-tile offset", edit([](json& j) { j["layers"][0]["offsetx"] = 8; }), goodTileset, "mine.tmj",
       "layer 'Ore': offsetx 8 is not a whole number of tiles"},
      {"object template", edit([](json& j) {
         // The object's id, 4, has to turn up in the message, so that it can be found in the
         // editor.
         j["layers"].push_back(
             {{"type", "objectgroup"}, {"name", "M"}, {"objects", {{{"id", 4}, {"template", "a.tx"}}}}});
       }),
       goodTileset, "mine.tmj", "layer 'M': object 4: object templates are not supported"},
      {"health not an int", edit([](json&) {}),
       tilesetEdit([](json& t) { t["tiles"][0]["properties"][0]["value"] = "lots"; }), "ores.tsj",
       "ores.tsj: tile 0: property 'health' must be an integer, not \"lots\" (tile set of"},
      {"ore without type", edit([](json&) {}),
       tilesetEdit([](json& t) { t["tiles"][1]["properties"].erase(1); }), "ores.tsj",
       "ores.tsj: tile 1: an ore tile needs a property 'typeOre'"},
      {"tile set as map", goodTileset, goodTileset, "mine.tmj", "mine.tmj: this is a tile set, not a map"},
      // Bounds that fit the game (a mine of 7 x 36) with room to spare.
      {"ninety thousand cells", edit([](json& j) {
         // The map, the layer and the data all agree on 300 x 300 = 90000, so nothing but the size
         // can be the reason for the refusal.
         j["width"] = j["height"] = 300;
         j["layers"][0]["width"] = j["layers"][0]["height"] = 300;
         j["layers"][0]["data"] = std::vector<int>(300 * 300, 1);
       }),
       goodTileset, "mine.tmj", "mine.tmj: the map is too large: 300 x 300 tiles"},
      {"layers of fifty thousand cells each", edit([](json& j) {
         // Each layer has 7 x 7000 = 49000 cells and matches the map. The limit that applies is
         // the one on the sum: 6 x 49000 = 294000.
         j["width"] = 7;
         j["height"] = 7000;
         json layer = j["layers"][0];
         layer["height"] = 7000;
         layer["data"] = std::vector<int>(7 * 7000, 1);
         j["layers"] = {layer, layer, layer, layer, layer, layer};
       }),
       goodTileset, "mine.tmj", "the map's tile layers hold 294000 cells together"},
      {"nine million cells",
       [&] {
         json j = square;
         j["width"] = j["height"] = 3000;
         j["layers"][0]["width"] = j["layers"][0]["height"] = 3000;
         // A marker replaced in the finished text, which avoids building a JSON array of nine
         // million values. The 6 in the replace call is the length of the marker with its two
         // quotes.
         j["layers"][0]["data"] = "DATA";
         std::string text = j.dump();
         std::string zeros;
         // Nine million digits and the commas between them take 17,999,999 characters, so the
         // string never has to grow.
         zeros.reserve(18'000'000);
         for (int i = 0; i < 3000 * 3000; ++i) zeros += i ? ",0" : "0";
         text.replace(text.find("\"DATA\""), 6, "[" + zeros + "]");
         return text;
       }(),
       goodTileset, "mine.tmj", "mine.tmj: the file is too large"},
  };
  for (auto& c : cases) {
    // Emptied for each case, so a mine.tmj from the case before cannot stand in for a file that
    // should be missing.
    fs::remove_all(dir);
    fs::create_directories(dir);
    Write("ores.tsj", c.tileset);
    std::string path = c.map.empty() ? (dir / "mine.tmj").string() : Write("mine.tmj", c.map);
    // A new capture for each case keeps its lines apart from those of the others.
    LogCapture log;
    EXPECT_FALSE(LoadTiledMap(path).has_value()) << c.name;
    auto lines = log.Lines();
    // Records the failure and moves on, so one bad case does not hide the rest, and lines[0] is
    // read only when it exists.
    if (lines.size() != 1u) {
      ADD_FAILURE() << c.name << ": " << lines.size() << " lines";
      continue;
    }
    EXPECT_EQ(lines[0].level, spdlog::level::err) << c.name;
    // Looks for the full path. A mistake inside the tile set has to be reported against ores.tsj
    // even though mine.tmj was the file asked for.
    EXPECT_NE(lines[0].text.find((dir / c.file).string()), std::string::npos)
        << c.name << ": " << lines[0].text;
    EXPECT_NE(lines[0].text.find(c.what), std::string::npos) << c.name << ": " << lines[0].text;
  }
}
