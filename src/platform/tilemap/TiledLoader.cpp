#include "platform/tilemap/TiledLoader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/tilemap/Tilemap.h"

namespace platform {

using nlohmann::json;

namespace {

// The top three bits flip a tile, the fourth turns a hexagonal one; we draw tiles as they are.
constexpr uint32_t kGidMask = 0x0FFFFFFFu;
// Keeps a corrupt size from asking for gigabytes.
constexpr long long kMaxCells = 1 << 24;
// Bounds that fit the game's maps (a mine of 7 x 36 in two layers, a brick wall of 8 x 6) with
// room to spare: every cell of a tile layer may become a physics body, and a map of millions of
// cells stalls the game for minutes before Box2D gives out.
constexpr long long kMaxLayerCells = 1 << 16;
constexpr long long kMaxMapCells = 1 << 18;
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

// A load failure: thrown inside the loader, turned into one log line at the entry points.
struct LoadError {
  // The file the message is charged to, which for a missing tile set file is the map. LoadExternal
  // compares it to choose its wording.
  std::string file;
  std::string what;
};

// Being noreturn lets functions that return a value end in a call to Fail or Reader::Error.
[[noreturn]] void Fail(const std::string& file, std::string what) {
  throw LoadError{file, std::move(what)};
}

// nlohmann prefixes its messages with "[json.exception.parse_error.101] ".
std::string JsonMessage(const std::exception& e) {
  // A view into the exception's own text, so the result is copied into a string before returning.
  // A message without the bracketed prefix comes back unchanged.
  std::string_view m = e.what();
  if (!m.empty() && m.front() == '[') {
    size_t close = m.find("] ");
    if (close != std::string_view::npos) m.remove_prefix(close + 2);
  }
  return std::string(m);
}

// Typed access to the members of one JSON object; `where` ("layer 'Ore'") starts each message.
class Reader {
 public:
  // Keeps references to j and file, so both must outlive the Reader; where is its own copy. A
  // value that is no object is reported here, before a getter could call its members missing.
  Reader(const json& j, const std::string& file, std::string where)
      : j_(j), file_(file), where_(std::move(where)) {
    if (!j_.is_object()) Error("must be a JSON object");
  }

  const std::string& file() const { return file_; }
  const std::string& where() const { return where_; }

  // An empty where_ stands for the top level of a file, whose messages get no prefix.
  [[noreturn]] void Error(const std::string& what) const {
    Fail(file_, where_.empty() ? what : where_ + ": " + what);
  }

  // A member set to null counts as absent, so optional getters use their fallback and Required
  // calls it missing. The pointer refers into the document and is valid only as long as that is.
  const json* Find(const char* key) const {
    auto it = j_.find(key);
    return it == j_.end() || it->is_null() ? nullptr : &*it;
  }
  const json& Required(const char* key) const {
    const json* v = Find(key);
    if (!v) Error(fmt::format("member '{}' is missing", key));
    return *v;
  }

  int Int(const char* key) const { return AsInt(key, Required(key)); }
  // The fallback covers an absent member only; one of the wrong type still throws. The other
  // getters with a fallback follow the same rule.
  int Int(const char* key, int fallback) const {
    const json* v = Find(key);
    return v ? AsInt(key, *v) : fallback;
  }
  double Number(const char* key, double fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) Error(fmt::format("member '{}' must be a number", key));
    return v->get<double>();
  }
  bool Bool(const char* key, bool fallback) const {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Error(fmt::format("member '{}' must be true or false", key));
    return v->get<bool>();
  }
  std::string String(const char* key) const { return AsString(key, Required(key)); }
  std::string String(const char* key, std::string fallback) const {
    const json* v = Find(key);
    return v ? AsString(key, *v) : fallback;
  }
  const json& Array(const char* key) const {
    const json& v = Required(key);
    if (!v.is_array()) Error(fmt::format("member '{}' must be an array", key));
    return v;
  }
  const json* OptionalArray(const char* key) const {
    const json* v = Find(key);
    if (v && !v->is_array()) Error(fmt::format("member '{}' must be an array", key));
    return v;
  }

 private:
  // Values such as 3000000000, 16.5 or a text fall through to the single error at the end.
  int AsInt(const char* key, const json& v) const {
    if (v.is_number_integer()) {
      long long n = v.get<long long>();
      if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
    } else if (v.is_number_float()) {
      // Some exporters write 16.0 for 16.
      double d = v.get<double>();
      // Comparing with the floor accepts 16.0 and refuses 16.5. The range is tested before the
      // cast, which would be undefined for a double outside int.
      if (std::isfinite(d) && d == std::floor(d) && d >= INT_MIN && d <= INT_MAX) return static_cast<int>(d);
    }
    Error(fmt::format("member '{}' must be an integer", key));
  }
  std::string AsString(const char* key, const json& v) const {
    if (!v.is_string()) Error(fmt::format("member '{}' must be a string", key));
    return v.get<std::string>();
  }

  const json& j_;
  const std::string& file_;
  std::string where_;
};

// Problems are reported against `reportAs` (the map, when a tile set file is missing).
std::string ReadTextFile(const std::string& path, const std::string& reportAs) {
  std::error_code ec;
  auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::exists(status))
    Fail(reportAs, reportAs == path ? "file not found" : fmt::format("file {} not found", path));
  if (!std::filesystem::is_regular_file(status))
    Fail(reportAs, reportAs == path ? "not a regular file" : fmt::format("{} is not a regular file", path));
  if (const std::uintmax_t size = std::filesystem::file_size(path, ec); !ec && size > kMaxFileBytes)
    Fail(reportAs, fmt::format("{}the file is too large: {} bytes (at most {})",
                               reportAs == path ? "" : path + ": ", size, kMaxFileBytes));
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(reportAs, fmt::format("cannot open {} ({})", path, std::strerror(errno)));
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) Fail(reportAs, fmt::format("cannot read {}", path));
  return std::move(text).str();
}

// Only parse errors are caught here. The LoadError for a top level that is no object is not a JSON
// exception and passes through unchanged.
json ParseJsonText(std::string_view text, const std::string& file) {
  try {
    json j = json::parse(text.begin(), text.end());
    if (!j.is_object()) Fail(file, "the top level must be a JSON object");
    return j;
  } catch (const json::parse_error& e) {
    Fail(file, "invalid JSON: " + JsonMessage(e));
  }
}

// Accepts both letter cases; -1 marks a character that is no hex digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Tiled writes colours as #RRGGBB or #AARRGGBB.
std::optional<Color> ParseColor(std::string_view s) {
  if (!s.empty() && s.front() == '#') s.remove_prefix(1);
  if (s.size() != 6 && s.size() != 8) return std::nullopt;
  uint32_t v = 0;
  for (char c : s) {
    int d = HexDigit(c);
    if (d < 0) return std::nullopt;
    // Each digit adds four bits, so eight digits fill the 32-bit word exactly; the length check
    // above keeps it from overflowing.
    v = (v << 4) | static_cast<uint32_t>(d);
  }
  // Eight digits put alpha in the top byte: #80FF0000 gives a = 128, r = 255 and g = b = 0. Six
  // digits mean fully opaque.
  uint32_t a = s.size() == 8 ? (v >> 24) & 255 : 255;
  return Color{((v >> 16) & 255) / 255.f, ((v >> 8) & 255) / 255.f, (v & 255) / 255.f, a / 255.f};
}

// Clamps each channel to 0..1, scales and rounds it, so 0.5 becomes 127.5, then 128, written as
// 80. The result has eight digits with alpha first, the order ParseColor reads.
std::string FormatColor(Color c) {
  auto byte = [](float f) { return static_cast<int>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f)); };
  return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(c.a), byte(c.r), byte(c.g), byte(c.b));
}

// An absent member and an empty text both give the fallback; other text that ParseColor refuses is
// an error.
Color ReadColor(const Reader& r, const char* key, Color fallback) {
  std::string text = r.String(key, "");
  if (text.empty()) return fallback;
  auto c = ParseColor(text);
  if (!c) r.Error(fmt::format("member '{}' is not a colour: '{}'", key, text));
  return *c;
}

// Both forms: the array of {name, type, value} and the name -> value object of old versions.
Properties ReadProperties(const Reader& r) {
  Properties out;
  const json* p = r.Find("properties");
  if (!p) return out;
  if (p->is_object()) {
    for (auto& [k, v] : p->items()) out[k] = v;
    return out;
  }
  if (!p->is_array()) r.Error("member 'properties' must be an array");
  for (const json& e : *p) {
    Reader pr(e, r.file(), r.where().empty() ? "a property" : r.where() + ": a property");
    std::string name = pr.String("name");
    auto v = e.find("value");
    // A property without a value is kept as null, so its name still counts as present. When a name
    // comes twice, the later entry replaces the earlier.
    out[name] = v == e.end() ? json() : *v;
  }
  return out;
}

// Collects six bits per character and emits a byte whenever eight are there. "TWFu" has the values
// 19, 22, 5 and 46, which give the bytes 77, 97 and 110.
std::vector<uint8_t> DecodeBase64(std::string_view s, const Reader& r) {
  auto value = [](char c) -> int {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
  };
  std::vector<uint8_t> out;
  out.reserve(s.size() * 3 / 4);
  uint32_t acc = 0;
  int bits = 0;
  bool padding = false;
  for (char c : s) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t') continue;
    if (c == '=') {
      // After the first '=' another data character is an error. Fewer than eight bits left at the
      // end are dropped, and ReadGids checks the number of bytes.
      padding = true;
      continue;
    }
    int v = value(c);
    if (v < 0 || padding) r.Error("data is not valid Base64");
    // acc is not cleared between bytes: old bits shift out at the top of the unsigned word, and
    // the mask below picks out the newest whole byte.
    acc = (acc << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<uint8_t>((acc >> bits) & 255));
    }
  }
  return out;
}

// The gids of a layer or chunk: a JSON array, or little-endian 32-bit words in Base64.
std::vector<uint32_t> ReadGids(const Reader& r, const std::string& encoding, long long expected) {
  // The returned gids still carry their flip bits; Place and Resolve mask them off.
  const json& data = r.Required("data");
  std::vector<uint32_t> gids;
  if (encoding == "csv") {
    if (!data.is_array()) r.Error("data must be an array of tile ids");
    // Place works out column and row from the index alone, so one missing entry would shift each
    // tile after it. The count must therefore match exactly, in both encodings.
    if (static_cast<long long>(data.size()) != expected)
      r.Error(fmt::format("data has {} entries, expected {}", data.size(), expected));
    gids.reserve(data.size());
    for (size_t i = 0; i < data.size(); ++i) {
      const json& g = data[i];
      // The unsigned test refuses negative numbers and fractions. The value is compared as 64
      // bits, so 4294967296 is refused and does not wrap to 0.
      if (!g.is_number_unsigned() || g.get<uint64_t>() > UINT32_MAX)
        r.Error(fmt::format("data entry {} is not a tile id: {}", i, g.dump()));
      gids.push_back(static_cast<uint32_t>(g.get<uint64_t>()));
    }
    return gids;
  }
  if (!data.is_string()) r.Error("Base64 data must be a string");
  std::vector<uint8_t> bytes = DecodeBase64(data.get_ref<const std::string&>(), r);
  // Tested before the count, since the division by 4 would round 5 bytes down to one entry.
  if (bytes.size() % 4 != 0)
    r.Error(fmt::format("Base64 data has {} bytes, not whole tile ids", bytes.size()));
  if (static_cast<long long>(bytes.size() / 4) != expected)
    r.Error(fmt::format("data has {} entries, expected {}", bytes.size() / 4, expected));
  gids.resize(bytes.size() / 4);
  // Building each word from single bytes gives the same value whatever the host's byte order:
  // bytes 1, 2, 0, 0 make 1 + 2 * 256 = 513.
  for (size_t i = 0; i < gids.size(); ++i)
    gids[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 | uint32_t(bytes[4 * i + 2]) << 16 |
              uint32_t(bytes[4 * i + 3]) << 24;
  return gids;
}

// A null pointer gives the fallback. A boolean or a text in any letter case is accepted, so true
// and "Grid" mean the same; another value is an error and does not silently become the default.
TileColliderType ReadCollider(const json* v, TileColliderType fallback, const Reader& r) {
  if (!v) return fallback;
  if (v->is_boolean()) return v->get<bool>() ? TileColliderType::Grid : TileColliderType::None;
  if (v->is_string()) {
    std::string s = v->get<std::string>();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    if (s == "none") return TileColliderType::None;
    if (s == "grid") return TileColliderType::Grid;
  }
  r.Error(fmt::format("property 'collider' must be \"none\" or \"grid\", not {}", v->dump()));
}

// Tries an integer, then an ore name, then an integer written as text. A name stands for its index
// in typeOreNames: with Coal, Iron the text "Iron" gives 1. Since names come first, an entry that
// looks like a number still means its index.
int ReadTypeOre(const json& v, const TiledLoadOptions& options, const Reader& r) {
  if (v.is_number_integer()) {
    long long n = v.get<long long>();
    if (n >= INT_MIN && n <= INT_MAX) return static_cast<int>(n);
  }
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    auto named = std::find(options.typeOreNames.begin(), options.typeOreNames.end(), s);
    if (named != options.typeOreNames.end()) return static_cast<int>(named - options.typeOreNames.begin());
    int n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // The parse must reach the end of the text, so "3x" is refused and not read as 3.
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return n;
    if (options.typeOreNames.empty())
      r.Error(fmt::format("typeOre '{}' is a name, but the loader knows no ore names", s));
    r.Error(fmt::format("typeOre '{}' is not an ore name", s));
  }
  r.Error(fmt::format("property 'typeOre' must be an integer or an ore name, not {}", v.dump()));
}

// Builds one tile from its entry in the set. tileJson is null for a tile the set counts but does
// not describe; it then goes through the same steps with an empty object and so gets the same
// defaults. The set must already have its name, which goes into the default sprite.
std::unique_ptr<TileBase> ReadTile(int id, const json* tileJson, const TileSet& set,
                                   TileColliderType colliderDefault, const Reader& setReader,
                                   const TiledLoadOptions& options) {
  // Reader keeps a reference to its JSON, so the empty object must not be a temporary.
  static const json kEmpty = json::object();
  const std::string& outer = setReader.where();
  Reader r(tileJson ? *tileJson : kEmpty, setReader.file(),
           outer.empty() ? fmt::format("tile {}", id) : fmt::format("{}: tile {}", outer, id));
  Properties props = ReadProperties(r);
  // Tiled versions differ in which of the two members holds the class; 'type' wins when both are
  // there.
  std::string cls = r.String("type", r.String("class", ""));
  // One ore property is enough to make the tile an ore, and both are then required, so a tile with
  // only 'health' is reported and does not pass as a plain tile.
  bool isOre = cls == "TileOre" || props.count("health") || props.count("typeOre");

  std::unique_ptr<TileBase> tile;
  if (isOre) {
    auto ore = std::make_unique<TileOre>();
    const json* health = FindProperty(props, "health");
    if (!health) r.Error("an ore tile needs an int property 'health'");
    // The range is tested on the long long, because get<int> would narrow a larger number without
    // an error.
    if (!health->is_number_integer() || health->get<long long>() < INT_MIN ||
        health->get<long long>() > INT_MAX)
      r.Error(fmt::format("property 'health' must be an integer, not {}", health->dump()));
    ore->health = health->get<int>();
    const json* typeOre = FindProperty(props, "typeOre");
    if (!typeOre) r.Error("an ore tile needs a property 'typeOre'");
    ore->typeOre = ReadTypeOre(*typeOre, options, r);
    tile = std::move(ore);
  } else {
    tile = std::make_unique<TileBase>();
  }

  // The sprite is the property if it is a non-empty text, else the stem of the tile's own image
  // (img/coal.png gives coal), else set name and id, as in ore_3. TilesetJson omits a sprite that
  // equals the last form, so both must build it alike.
  if (const json* s = FindProperty(props, "sprite");
      s && s->is_string() && !s->get_ref<const std::string&>().empty())
    tile->sprite = s->get<std::string>();
  else if (std::string image = r.String("image", ""); !image.empty())
    tile->sprite = std::filesystem::path(image).stem().string();
  else
    tile->sprite = fmt::format("{}_{}", set.name, id);
  // Must follow the sprite, which is the default name.
  tile->name = GetStringProperty(props, "name", tile->sprite);
  // A value that is no text gives nullopt and so ends in the same error as a malformed colour.
  if (const json* c = FindProperty(props, "color")) {
    std::optional<Color> color = c->is_string() ? ParseColor(c->get_ref<const std::string&>()) : std::nullopt;
    if (!color) r.Error(fmt::format("property 'color' is not a colour: {}", c->dump()));
    tile->color = *color;
  }
  tile->colliderType = ReadCollider(FindProperty(props, "collider"), colliderDefault, r);
  // Moved only now, because the lookups above search props and return pointers into it.
  tile->properties = std::move(props);
  return tile;
}

// Reads a set embedded in a map or standing in its own file, where the caller passes an empty
// place. Tile entries are collected and checked first; then the ids to create are chosen and each
// tile is built in ascending order.
std::shared_ptr<TileSet> ReadTileset(const json& j, const std::string& file, const std::string& where,
                                     const TiledLoadOptions& options) {
  Reader r(j, file, where);
  // A set embedded in a map has no 'type', so a missing one is accepted; a different one means the
  // wrong kind of file.
  std::string type = r.String("type", "tileset");
  if (type != "tileset") r.Error(fmt::format("type is '{}', expected 'tileset'", type));
  auto set = std::make_shared<TileSet>();
  set->name = r.String("name", "");
  set->tileWidth = r.Int("tilewidth", 0);
  set->tileHeight = r.Int("tileheight", 0);
  set->columns = r.Int("columns", 0);
  set->image = r.String("image", "");
  set->properties = ReadProperties(r);
  int tileCount = r.Int("tilecount", 0);
  // Bounds the loop below, which creates a tile for each id of a cut image.
  if (tileCount < 0 || tileCount > kMaxCells) r.Error(fmt::format("tilecount {} is out of range", tileCount));
  // A 'collider' property on the set becomes the default for its tiles, and a tile's own property
  // overrides it.
  TileColliderType colliderDefault =
      ReadCollider(FindProperty(set->properties, "collider"), TileColliderType::Grid, r);

  // Points at entries inside j, which stays alive during the call. The map's order also puts the
  // ids of an image collection in ascending order.
  std::map<int, const json*> described;
  if (const json* tiles = r.OptionalArray("tiles")) {
    for (const json& t : *tiles) {
      Reader tr(t, file, where.empty() ? "a tile" : where + ": a tile");
      int id = tr.Int("id");
      if (id < 0) tr.Error(fmt::format("tile id {} is negative", id));
      // Only a cut image limits the ids to tilecount; an image collection may have gaps, and so
      // ids above its count.
      if (!set->image.empty() && id >= tileCount)
        tr.Error(fmt::format("tile id {} is outside the {} tiles of the set", id, tileCount));
      // TileSet::Add would refuse the second tile by returning null, so a repeated id is caught
      // here, where the message can name it.
      if (!described.emplace(id, &t).second) tr.Error(fmt::format("tile id {} comes twice", id));
    }
  }
  // An image is cut into tilecount tiles; an image collection lists its tiles.
  std::vector<int> ids;
  // A cut image of 4 tiles with data for id 2 alone still gives 0, 1, 2, 3, while a collection
  // listing 0 and 5 gives just those. A set with neither image nor entries also counts up to
  // tilecount.
  if (!set->image.empty() || described.empty())
    for (int id = 0; id < tileCount; ++id) ids.push_back(id);
  else
    for (auto& [id, t] : described) ids.push_back(id);

  for (int id : ids) {
    auto it = described.find(id);
    set->Add(id,
             ReadTile(id, it == described.end() ? nullptr : it->second, *set, colliderDefault, r, options));
  }
  return set;
}

std::shared_ptr<TileSet> LoadTilesetFile(const std::string& path, const std::string& reportAs,
                                         const TiledLoadOptions& options) {
  // Tested before reading, so that the user gets this advice and not a complaint about invalid
  // JSON.
  if (std::filesystem::path(path).extension() == ".tsx")
    Fail(reportAs, "XML tile sets are not supported; save it as a JSON tile set (.tsj)");
  // A file that cannot be read is charged to reportAs, but bad content to the set's own path.
  // LoadExternal relies on this difference.
  std::string text = ReadTextFile(path, reportAs);
  json j = ParseJsonText(text, path);
  return ReadTileset(j, path, "", options);
}

// Builds one map; every problem throws LoadError.
class MapReader {
 public:
  // Both arguments are kept by reference and must outlive the reader. An instance serves for one
  // Read, which moves the finished map out.
  MapReader(const std::string& file, const TiledLoadOptions& options) : file_(file), options_(options) {}

  TiledMap Read(const json& j) {
    Reader r(j, file_, "");
    std::string type = r.String("type", "map");
    if (type == "tileset") r.Error("this is a tile set, not a map");
    if (type != "map") r.Error(fmt::format("type is '{}', expected 'map'", type));
    std::string orientation = r.String("orientation", "orthogonal");
    if (orientation != "orthogonal")
      r.Error(fmt::format("orientation '{}' is not supported (only orthogonal)", orientation));

    map_.path = file_;
    map_.infinite = r.Bool("infinite", false);
    map_.width = r.Int("width");
    map_.height = r.Int("height");
    map_.tileWidth = r.Int("tilewidth");
    map_.tileHeight = r.Int("tileheight");
    if (map_.tileWidth <= 0 || map_.tileHeight <= 0)
      r.Error(fmt::format("tile size {} x {} must be positive", map_.tileWidth, map_.tileHeight));
    // An infinite map takes its extent from its chunks, each checked in ReadTileLayer, so its own
    // width and height are not tested.
    if (!map_.infinite) CheckSize(r, map_.width, map_.height, "the map");
    map_.properties = ReadProperties(r);
    // The option wins over the map's property. The argument of value_or is evaluated either way,
    // so a property that is no integer is an error even when the option is set.
    map_.origin.x = options_.originX.value_or(OriginProperty(r, "originX"));
    map_.origin.y = options_.originY.value_or(OriginProperty(r, "originY"));

    // Tile sets must come before layers: resolving a gid searches map_.tilesets, and each tile
    // layer copies shared_.
    ReadTilesets(r.Array("tilesets"));
    ReadLayers(r.Array("layers"), "");
    return std::move(map_);
  }

 private:
  // Reads map_.properties, so it may be called only after that is filled.
  int OriginProperty(const Reader& r, const char* name) const {
    const json* v = FindProperty(map_.properties, name);
    if (!v) return 0;
    if (!v->is_number_integer()) r.Error(fmt::format("map property '{}' must be an integer", name));
    return v->get<int>();
  }

  void CheckSize(const Reader& r, int w, int h, std::string_view what) const {
    if (w <= 0 || h <= 0) r.Error(fmt::format("{} has a size of {} x {}", what, w, h));
    if (static_cast<long long>(w) * h > kMaxLayerCells)
      r.Error(fmt::format("{} is too large: {} x {} tiles (at most {} cells)", what, w, h, kMaxLayerCells));
  }

  /// Counts a layer's (or chunk's) cells towards the whole map's bound.
  void CountCells(const Reader& r, int w, int h) {
    cells_ += static_cast<long long>(w) * h;
    if (cells_ > kMaxMapCells)
      r.Error(fmt::format("the map's tile layers hold {} cells together (at most {})", cells_, kMaxMapCells));
  }

  void ReadTilesets(const json& list) {
    for (size_t i = 0; i < list.size(); ++i) {
      Reader r(list[i], file_, fmt::format("tile set {}", i));
      TiledTilesetRef ref;
      ref.firstGid = r.Int("firstgid");
      if (ref.firstGid < 1) r.Error(fmt::format("firstgid {} must be at least 1", ref.firstGid));
      if (r.Find("source")) {
        ref.source = r.String("source");
        // A relative source starts at the map's folder: maps/a.json with ../sets/ore.tsj gives
        // sets/ore.tsj. Normalising lets maps that spell the path differently share one cache
        // entry.
        std::filesystem::path resolved =
            (std::filesystem::path(file_).parent_path() / ref.source).lexically_normal();
        ref.tileset = LoadExternal(resolved.string(), ref.source);
      } else {
        ref.tileset = ReadTileset(list[i], file_, r.where(), options_);
      }
      map_.tilesets.push_back(std::move(ref));
    }
    // Resolve does a binary search on firstGid, so the list must be sorted whatever order the file
    // has.
    std::stable_sort(
        map_.tilesets.begin(), map_.tilesets.end(),
        [](const TiledTilesetRef& a, const TiledTilesetRef& b) { return a.firstGid < b.firstGid; });
    // After sorting, equal starts are neighbours, so comparing pairs finds them. With two equal
    // starts a gid would have no clear owner.
    for (size_t i = 1; i < map_.tilesets.size(); ++i)
      if (map_.tilesets[i].firstGid == map_.tilesets[i - 1].firstGid)
        Fail(file_, fmt::format("two tile sets start at gid {}", map_.tilesets[i].firstGid));
    // The set with the lowest gid, which need not be the first in the file.
    if (!map_.tilesets.empty()) map_.tileset = map_.tilesets.front().tileset;
    for (auto& ref : map_.tilesets) shared_.push_back(ref.tileset);
  }

  // path is the resolved file and the cache key; source is the map's own spelling, used in
  // messages. A failed load throws before the cache is filled, so a later map tries the file
  // again.
  std::shared_ptr<TileSet> LoadExternal(const std::string& path, const std::string& source) {
    if (options_.cache)
      if (auto it = options_.cache->find(path); it != options_.cache->end()) return it->second;
    std::shared_ptr<TileSet> set;
    try {
      set = LoadTilesetFile(path, file_, options_);
    } catch (LoadError& e) {
      // An error charged to the map lacks the set's name, and one charged to the set lacks the
      // map's, so the missing half is added. The plain throw passes on the same object with its
      // changed text.
      if (e.file == file_)
        e.what = fmt::format("tile set '{}': {}", source, e.what);
      else
        e.what += fmt::format(" (tile set of {})", file_);
      throw;
    }
    if (options_.cache) (*options_.cache)[path] = set;
    return set;
  }

  // Finds the last set that starts at or below the gid. With sets starting at 1 and 101, gid 105
  // belongs to the second and has the local id 4. Null means that the gid is 0, lies before the
  // first set, or has no tile in its set.
  const TileBase* Resolve(uint32_t gid) const {
    gid &= kGidMask;
    auto it = std::upper_bound(map_.tilesets.begin(), map_.tilesets.end(), gid,
                               [](uint32_t g, const TiledTilesetRef& t) { return g < uint32_t(t.firstGid); });
    if (it == map_.tilesets.begin()) return nullptr;
    --it;
    return it->tileset->Find(static_cast<int>(gid - uint32_t(it->firstGid)));
  }

  // Walks the layers in file order and calls itself for groups, joining names with a slash: layer
  // Ore in group Mine becomes Mine/Ore. Image layers are passed over; an unknown type is an error.
  void ReadLayers(const json& list, const std::string& prefix) {
    for (const json& l : list) {
      // This first Reader only fetches the name that the second one puts into its messages.
      Reader pre(l, file_, "a layer");
      std::string name = prefix + pre.String("name", "");
      Reader r(l, file_, fmt::format("layer '{}'", name));
      std::string type = r.String("type");
      if (type == "tilelayer")
        ReadTileLayer(r, name);
      else if (type == "objectgroup")
        ReadObjectLayer(r, name);
      else if (type == "group")
        ReadLayers(r.Array("layers"), name + "/");
      else if (type != "imagelayer")
        r.Error(fmt::format("unknown layer type '{}'", type));
    }
  }

  // A layer offset in pixels, as whole tiles.
  int TileOffset(const Reader& r, const char* key, int tileSize) const {
    // Cells have whole positions only: with 16-pixel tiles an offset of 32 gives 2, while 24 gives
    // 1.5 and is an error. The limit also keeps the cast to int in range.
    double px = r.Number(key, 0);
    double tiles = px / tileSize;
    if (tiles != std::floor(tiles) || std::fabs(tiles) > kMaxCells)
      r.Error(fmt::format("{} {} is not a whole number of tiles", key, px));
    return static_cast<int>(tiles);
  }

  void ReadTileLayer(const Reader& r, const std::string& name) {
    TiledLayer layer;
    layer.id = r.Int("id", 0);
    layer.name = name;
    layer.visible = r.Bool("visible", true);
    layer.opacity = static_cast<float>(r.Number("opacity", 1));
    layer.tint = ReadColor(r, "tintcolor", Color::White());
    layer.properties = ReadProperties(r);
    layer.tilesets = shared_;
    std::string encoding = r.String("encoding", "csv");
    std::string compression = r.String("compression", "");
    if (encoding != "csv" && encoding != "base64")
      r.Error(fmt::format("encoding '{}' is not supported", encoding));
    if (!compression.empty())
      r.Error(fmt::format("compression '{}' is not supported; save the layer as CSV or uncompressed Base64",
                          compression));
    int dx = TileOffset(r, "offsetx", map_.tileWidth);
    int dy = TileOffset(r, "offsety", map_.tileHeight);

    if (map_.infinite) {
      for (const json& chunk : r.Array("chunks")) {
        Reader pre(chunk, file_, r.where() + ": a chunk");
        Reader cr(chunk, file_, fmt::format("{}: chunk at ({}, {})", r.where(), pre.Int("x"), pre.Int("y")));
        int w = cr.Int("width"), h = cr.Int("height");
        CheckSize(cr, w, h, "the chunk");
        CountCells(cr, w, h);
        Place(cr, layer, ReadGids(cr, encoding, static_cast<long long>(w) * h), w, cr.Int("x") + dx,
              cr.Int("y") + dy);
      }
    } else {
      int w = r.Int("width"), h = r.Int("height");
      CheckSize(r, w, h, "the layer");
      CountCells(r, w, h);
      Place(r, layer, ReadGids(r, encoding, static_cast<long long>(w) * h), w, r.Int("x", 0) + dx,
            r.Int("y", 0) + dy);
    }
    map_.layers.push_back(std::move(layer));
  }

  // Appends the filled cells of a block stored row by row: with a width of 4, index 6 is column 2,
  // row 1. cells and tiles grow together, so equal indexes belong to the same cell.
  void Place(const Reader& r, TiledLayer& layer, const std::vector<uint32_t>& gids, int width, int col0,
             int row0) {
    layer.cells.reserve(layer.cells.size() + gids.size());
    layer.tiles.reserve(layer.tiles.size() + gids.size());
    for (size_t i = 0; i < gids.size(); ++i) {
      // Masked before the test, so an empty cell that has only flip bits set is skipped too.
      if ((gids[i] & kGidMask) == 0) continue;
      int col = col0 + static_cast<int>(i % width), row = row0 + static_cast<int>(i / width);
      const TileBase* tile = Resolve(gids[i]);
      if (!tile)
        r.Error(fmt::format("gid {} at column {}, row {} matches no tile", gids[i] & kGidMask, col, row));
      // The row is subtracted because the file counts down and the map up: with origin.y = 9, row
      // 2 lands in y = 7.
      layer.cells.push_back({map_.origin.x + col, map_.origin.y - row, 0});
      layer.tiles.push_back(tile);
    }
  }

  // Converts pixels to cell units. Row 0 covers origin.y to origin.y + 1 and pixel 0 is its top
  // edge, hence the + 1: with 16-pixel tiles and an origin of 0, pixel y 0 gives 1 and pixel y 16
  // gives 0.
  Vector2 ToMap(double px, double py) const {
    return {static_cast<float>(map_.origin.x + px / map_.tileWidth),
            static_cast<float>(map_.origin.y + 1 - py / map_.tileHeight)};
  }

  // Keeps the file's pixel values in x, y, width and height, which SaveTiledMap writes back, and
  // derives position, size and center in cell units. The layer's offset goes into position and
  // center only, and need not be whole tiles.
  void ReadObjectLayer(const Reader& r, const std::string& name) {
    double offX = r.Number("offsetx", 0), offY = r.Number("offsety", 0);
    const json* objects = r.OptionalArray("objects");
    if (!objects) return;
    for (const json& o : *objects) {
      Reader pre(o, file_, r.where() + ": an object");
      TiledObject obj;
      obj.id = pre.Int("id", 0);
      Reader or_(o, file_, fmt::format("{}: object {}", r.where(), obj.id));
      // A template keeps members in another file, so reading such an object alone would fill them
      // with defaults.
      if (or_.Find("template"))
        or_.Error("object templates are not supported; detach the object from its template");
      obj.layer = name;
      obj.name = or_.String("name", "");
      obj.type = or_.String("type", or_.String("class", ""));
      obj.x = static_cast<float>(or_.Number("x", 0));
      obj.y = static_cast<float>(or_.Number("y", 0));
      obj.width = static_cast<float>(or_.Number("width", 0));
      obj.height = static_cast<float>(or_.Number("height", 0));
      obj.rotation = static_cast<float>(or_.Number("rotation", 0));
      obj.visible = or_.Bool("visible", true);
      obj.properties = ReadProperties(or_);
      // Later tests override earlier ones, so an object with a gid ends up as a Tile whatever
      // other shape members it has.
      if (or_.Bool("point", false)) obj.shape = TiledShape::Point;
      if (or_.Bool("ellipse", false)) obj.shape = TiledShape::Ellipse;
      if (or_.Find("text")) obj.shape = TiledShape::Text;
      for (TiledShape shape : {TiledShape::Polygon, TiledShape::Polyline}) {
        const json* pts = or_.OptionalArray(shape == TiledShape::Polygon ? "polygon" : "polyline");
        if (!pts) continue;
        obj.shape = shape;
        for (const json& p : *pts) {
          Reader pr(p, file_, or_.where() + ": a point");
          // Points stay in pixels relative to the object's x and y.
          obj.points.push_back(
              {static_cast<float>(pr.Number("x", 0)), static_cast<float>(pr.Number("y", 0))});
        }
      }
      if (const json* gid = or_.Find("gid")) {
        if (!gid->is_number_unsigned() || gid->get<uint64_t>() > UINT32_MAX)
          or_.Error(fmt::format("gid {} is not a tile id", gid->dump()));
        // Resolve masks the flip bits, so a flipped object finds the same tile as an unflipped
        // one.
        obj.tile = Resolve(static_cast<uint32_t>(gid->get<uint64_t>()));
        if (!obj.tile) or_.Error(fmt::format("gid {} matches no tile", gid->get<uint64_t>() & kGidMask));
        obj.shape = TiledShape::Tile;
      }

      double x = obj.x + offX, y = obj.y + offY;
      obj.position = ToMap(x, y);
      obj.size = {obj.width / map_.tileWidth, obj.height / map_.tileHeight};
      // The centre is worked out in pixels, with y pointing down, and converted once at the end: x
      // = 32 with a width of 16 gives 40.
      double cx = x + obj.width / 2.0, cy = y + obj.height / 2.0;
      if (obj.shape == TiledShape::Tile) cy = y - obj.height / 2.0;  // anchored at its bottom-left
      // A shape with points takes the middle of their bounding box in place of width and height:
      // object x 16 with points from 0 to 32 gives 16 + 16 = 32.
      if (!obj.points.empty()) {
        auto [minX, maxX] = std::minmax_element(obj.points.begin(), obj.points.end(),
                                                [](Vector2 a, Vector2 b) { return a.x < b.x; });
        auto [minY, maxY] = std::minmax_element(obj.points.begin(), obj.points.end(),
                                                [](Vector2 a, Vector2 b) { return a.y < b.y; });
        cx = x + (minX->x + maxX->x) / 2.0;
        cy = y + (minY->y + maxY->y) / 2.0;
      }
      obj.center = ToMap(cx, cy);
      map_.objects.push_back(std::move(obj));
    }
  }

  const std::string& file_;
  const TiledLoadOptions& options_;
  TiledMap map_;
  std::vector<std::shared_ptr<const TileSet>> shared_;
  /// Cells of the tile layers read so far.
  long long cells_ = 0;
};

// Runs a load step and turns its failure into the one error line.
template <class Fn>
auto Guarded(const std::string& file, Fn&& fn) -> std::optional<decltype(fn())> {
  // LoadError is no std::exception and needs its own handler. json::exception derives from
  // std::exception, so it must be caught first or its message would keep the bracketed prefix.
  try {
    return fn();
  } catch (const LoadError& e) {
    // Logs the file stored in the error, which may be a tile set and not the map being loaded.
    LogError("{}: {}", e.file, e.what);
  } catch (const json::exception& e) {
    LogError("{}: {}", file, JsonMessage(e));
  } catch (const std::exception& e) {
    LogError("{}: {}", file, e.what());
  }
  return std::nullopt;
}

// Writing -------------------------------------------------------------------------------------

json PropertyJson(const std::string& name, const json& value) {
  json p = {{"name", name}};
  // Integers are tested before is_number, which holds for them too and would label them float.
  // Null, texts and arrays end up as string.
  if (value.is_boolean())
    p["type"] = "bool";
  else if (value.is_number_integer())
    p["type"] = "int";
  else if (value.is_number())
    p["type"] = "float";
  else if (value.is_object())
    p["type"] = "class";
  else
    p["type"] = "string";
  // ReadProperties stores null for a property without a value; it is written as an empty text to
  // agree with its string type.
  p["value"] = value.is_null() ? json("") : value;
  return p;
}

// types overrides the type deduced from the value, for meanings JSON cannot show: a colour is a
// plain text there and would be labelled string.
json PropertiesJson(const Properties& props, const std::map<std::string, std::string>& types = {}) {
  json out = json::array();
  for (auto& [name, value] : props) {
    json p = PropertyJson(name, value);
    if (auto t = types.find(name); t != types.end()) p["type"] = t->second;
    out.push_back(std::move(p));
  }
  return out;
}

// Writes a set as a standalone file; SaveTiledMap strips three members to embed it. Each tile's
// fields are compared with the defaults that ReadTile would give, and only the differing ones
// become properties.
json TilesetJson(const TileSet& set) {
  json j = {{"name", set.name},
            {"tilewidth", set.tileWidth},
            {"tileheight", set.tileHeight},
            {"columns", set.columns},
            {"margin", 0},
            {"spacing", 0},
            {"type", "tileset"},
            {"version", "1.10"},
            {"tiledversion", "1.10.2"}};
  int tileCount = set.tileCount();
  if (!set.image.empty()) {
    j["image"] = set.image;
    // Tiles are in id order, so the last one has the highest id. With ids 0 and 7 the count must
    // be 8, because ReadTileset refuses an id at or above tilecount.
    tileCount = set.tiles().empty() ? 0 : set.tiles().back()->id + 1;
  }
  j["tilecount"] = tileCount;
  if (!set.properties.empty()) j["properties"] = PropertiesJson(set.properties);
  TileColliderType colliderDefault = TileColliderType::Grid;
  // The text "none" or the value false on the set makes None the default that the tiles are
  // compared with below.
  if (GetStringProperty(set.properties, "collider") == "none" ||
      (FindProperty(set.properties, "collider") && !GetBoolProperty(set.properties, "collider", true)))
    colliderDefault = TileColliderType::None;

  json tiles = json::array();
  for (auto& t : set.tiles()) {
    // A copy, so that the set stays unchanged. The typed fields are the truth: each one overwrites
    // or erases its old property, so a field changed after loading is not undone by a stale value.
    Properties props = t->properties;
    std::map<std::string, std::string> types;
    if (auto* ore = dynamic_cast<const TileOre*>(t.get())) {
      props["health"] = ore->health;
      props["typeOre"] = ore->typeOre;
    }
    std::string defaultSprite = fmt::format("{}_{}", set.name, t->id);
    if (t->sprite != defaultSprite)
      props["sprite"] = t->sprite;
    else
      props.erase("sprite");
    // Compared with the sprite because that is ReadTile's default for the name.
    if (t->name != t->sprite)
      props["name"] = t->name;
    else
      props.erase("name");
    if (t->color != Color::White()) {
      props["color"] = FormatColor(t->color);
      types["color"] = "color";
    } else {
      props.erase("color");
    }
    if (t->colliderType != colliderDefault)
      props["collider"] = t->colliderType == TileColliderType::None ? "none" : "grid";
    else
      props.erase("collider");
    // An image collection must list every tile; a cut image only those with data.
    if (props.empty() && !set.image.empty()) continue;
    json tj = {{"id", t->id}};
    if (!props.empty()) tj["properties"] = PropertiesJson(props, types);
    tiles.push_back(std::move(tj));
  }
  if (!tiles.empty()) j["tiles"] = std::move(tiles);
  return j;
}

}  // namespace

// Layers inside groups are found by their full name, such as Mine/Ore; the first match wins. The
// pointer refers into layers and is lost when that vector grows.
const TiledLayer* TiledMap::FindLayer(std::string_view name) const {
  for (auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

const TiledObject* TiledMap::FindObject(std::string_view name) const {
  for (auto& o : objects)
    if (o.name == name) return &o;
  return nullptr;
}

// Returns matches in the order of objects. The pointers refer into that vector, so adding objects
// can invalidate them.
std::vector<const TiledObject*> TiledMap::ObjectsOfType(std::string_view type) const {
  std::vector<const TiledObject*> out;
  for (auto& o : objects)
    if (o.type == type) out.push_back(&o);
  return out;
}

// Picks the highest start at or below the gid, as Resolve does, but by looking at each set, so
// tilesets need not be sorted here. A set without a tileset gives null.
const TileBase* TiledMap::TileForGid(uint32_t gid) const {
  gid &= kGidMask;
  const TiledTilesetRef* best = nullptr;
  for (auto& t : tilesets)
    if (uint32_t(t.firstGid) <= gid && (!best || t.firstGid > best->firstGid)) best = &t;
  return best && best->tileset ? best->tileset->Find(static_cast<int>(gid - uint32_t(best->firstGid)))
                               : nullptr;
}

// Searches the sets in list order, so a name used in two of them gives the tile of the earlier
// one.
const TileBase* TiledMap::FindTile(std::string_view name) const {
  for (auto& t : tilesets)
    if (const TileBase* tile = t.tileset ? t.tileset->FindByName(name) : nullptr) return tile;
  return nullptr;
}

// path is not opened: it names the map in messages, and its folder is where external tile sets are
// looked for.
std::optional<TiledMap> ParseTiledMap(std::string_view text, const std::string& path,
                                      const TiledLoadOptions& options) {
  return Guarded(path, [&] { return MapReader(path, options).Read(ParseJsonText(text, path)); });
}

std::optional<TiledMap> LoadTiledMap(const std::string& path, const TiledLoadOptions& options) {
  return Guarded(path, [&] {
    // Read inside the guarded step, so that a missing file is logged like other failures.
    std::string text = ReadTextFile(path, path);
    return MapReader(path, options).Read(ParseJsonText(text, path));
  });
}

// Reads the file on each call; options.cache serves only the external sets of maps. A failure,
// already logged, becomes a null pointer.
std::shared_ptr<TileSet> LoadTiledTileset(const std::string& path, const TiledLoadOptions& options) {
  auto set = Guarded(path, [&] { return LoadTilesetFile(path, path, options); });
  return set ? *set : nullptr;
}

// KeepAlive comes before SetTiles, so the sets are handed over before the borrowed tile pointers.
// Opacity is folded into the tint's alpha: an alpha of 0.5 with an opacity of 0.5 gives 0.25. The
// visible flag is not applied here.
void ApplyLayer(const TiledLayer& layer, Tilemap& tilemap) {
  for (auto& set : layer.tilesets) tilemap.KeepAlive(set);
  Color tint = layer.tint;
  tint.a *= layer.opacity;
  tilemap.color = tint;
  tilemap.SetTiles(layer.cells, layer.tiles);
}

std::optional<std::string> SaveTiledMap(const TiledMap& map) {
  auto text = Guarded(map.path, [&]() -> std::string {
    if (map.infinite) Fail(map.path, "saving infinite maps is not supported");
    if (map.width <= 0 || map.height <= 0 || static_cast<long long>(map.width) * map.height > kMaxCells)
      Fail(map.path, fmt::format("cannot save a map of {} x {} tiles", map.width, map.height));
    json j = {{"type", "map"},
              {"version", "1.10"},
              {"tiledversion", "1.10.2"},
              {"orientation", "orthogonal"},
              {"renderorder", "right-down"},
              {"infinite", false},
              {"compressionlevel", -1},
              {"width", map.width},
              {"height", map.height},
              {"tilewidth", map.tileWidth},
              {"tileheight", map.tileHeight}};
    Properties props = map.properties;
    // Reading takes a missing origin as 0, so a 0 is written only to replace a property the map
    // already has.
    if (map.origin.x != 0 || props.count("originX")) props["originX"] = map.origin.x;
    if (map.origin.y != 0 || props.count("originY")) props["originY"] = map.origin.y;
    if (!props.empty()) j["properties"] = PropertiesJson(props);

    json sets = json::array();
    for (auto& ref : map.tilesets) {
      // Checked here so that gidOf below can use each set without a null test.
      if (!ref.tileset) Fail(map.path, fmt::format("tile set at gid {} is missing", ref.firstGid));
      // A set with a source is written as a reference only; its tiles stay in their own file.
      json s = ref.source.empty() ? TilesetJson(*ref.tileset) : json::object();
      if (ref.source.empty()) {
        s.erase("type");
        s.erase("version");
        s.erase("tiledversion");
      } else {
        s["source"] = ref.source;
      }
      s["firstgid"] = ref.firstGid;
      sets.push_back(std::move(s));
    }
    j["tilesets"] = std::move(sets);

    // Reverses Resolve: a set starting at 101 and a tile with id 4 give 105. Owns compares the
    // pointer itself, so a tile with the same id in another set does not match.
    auto gidOf = [&](const TileBase* tile) -> uint32_t {
      for (auto& ref : map.tilesets)
        if (ref.tileset->Owns(tile)) return uint32_t(ref.firstGid) + uint32_t(tile->id);
      Fail(map.path, fmt::format("tile '{}' belongs to none of the map's tile sets", tile ? tile->name : ""));
    };

    json layers = json::array();
    int nextId = 1;
    for (auto& l : map.layers) {
      // Starts as all zeros, the gid of an empty cell, since the layer lists only filled ones.
      std::vector<uint32_t> data(static_cast<size_t>(map.width) * map.height, 0);
      for (size_t i = 0; i < l.cells.size() && i < l.tiles.size(); ++i) {
        // Undoes the step in Place: with origin.y = 9, cell y 7 is row 2 again. Layer offsets are
        // already part of the cells, so none is written.
        int col = l.cells[i].x - map.origin.x, row = map.origin.y - l.cells[i].y;
        if (col < 0 || col >= map.width || row < 0 || row >= map.height)
          Fail(map.path, fmt::format("layer '{}': cell ({}, {}) lies outside the {} x {} map", l.name,
                                     l.cells[i].x, l.cells[i].y, map.width, map.height));
        if (l.tiles[i]) data[static_cast<size_t>(row) * map.width + col] = gidOf(l.tiles[i]);
      }
      // Keeps a layer's id unless it is too low, so that ids rise and stay unique: 0, 5, 3 become
      // 1, 5, 6.
      int id = std::max(l.id, nextId);
      nextId = id + 1;
      json lj = {{"id", id},
                 {"name", l.name},
                 {"type", "tilelayer"},
                 {"width", map.width},
                 {"height", map.height},
                 {"x", 0},
                 {"y", 0},
                 {"opacity", l.opacity},
                 {"visible", l.visible},
                 {"data", data}};
      if (l.tint != Color::White()) lj["tintcolor"] = FormatColor(l.tint);
      if (!l.properties.empty()) lj["properties"] = PropertiesJson(l.properties);
      layers.push_back(std::move(lj));
    }

    // Object layers are rebuilt from the layer names held by the objects, in order of first
    // appearance, and follow the tile layers.
    std::vector<std::string> groupNames;
    for (auto& o : map.objects)
      if (std::find(groupNames.begin(), groupNames.end(), o.layer) == groupNames.end())
        groupNames.push_back(o.layer);
    int nextObjectId = 1;
    // One above the highest object id in use, and at least 1.
    for (auto& o : map.objects) nextObjectId = std::max(nextObjectId, o.id + 1);
    for (auto& g : groupNames) {
      json objects = json::array();
      for (auto& o : map.objects) {
        if (o.layer != g) continue;
        // Only the pixel fields are written; ReadObjectLayer derives position, size and center
        // from them again.
        json oj = {{"id", o.id},
                   {"name", o.name},
                   {"type", o.type},
                   {"x", o.x},
                   {"y", o.y},
                   {"width", o.width},
                   {"height", o.height},
                   {"rotation", o.rotation},
                   {"visible", o.visible}};
        if (o.shape == TiledShape::Point) oj["point"] = true;
        if (o.shape == TiledShape::Ellipse) oj["ellipse"] = true;
        if (o.shape == TiledShape::Polygon || o.shape == TiledShape::Polyline) {
          json pts = json::array();
          for (Vector2 p : o.points) pts.push_back({{"x", p.x}, {"y", p.y}});
          oj[o.shape == TiledShape::Polygon ? "polygon" : "polyline"] = std::move(pts);
        }
        if (o.shape == TiledShape::Tile && o.tile) oj["gid"] = gidOf(o.tile);
        if (!o.properties.empty()) oj["properties"] = PropertiesJson(o.properties);
        objects.push_back(std::move(oj));
      }
      // Goes on counting after the tile layers, so nextId ends as the first free id for
      // nextlayerid.
      json lj = {{"id", nextId++},
                 {"name", g.empty() ? "Objects" : g},
                 {"type", "objectgroup"},
                 {"draworder", "topdown"},
                 {"opacity", 1},
                 {"visible", true},
                 {"x", 0},
                 {"y", 0},
                 {"objects", std::move(objects)}};
      layers.push_back(std::move(lj));
    }
    j["layers"] = std::move(layers);
    j["nextlayerid"] = nextId;
    j["nextobjectid"] = nextObjectId;
    // dump throws on text that is not valid UTF-8, which Guarded turns into a logged failure.
    return j.dump(1);
  });
  return text;
}

// Runs outside Guarded, so an exception from dump reaches the caller.
std::string SaveTiledTileset(const TileSet& set) {
  return TilesetJson(set).dump(1);
}

}  // namespace platform
