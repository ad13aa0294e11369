/*
 * Fills a scene with a moving showcase of the look: a camera, rock, ore tiles and rows of picks
 * and money in world space, then a canvas with bars, buttons, a merge board, a scrolling shop and
 * particle effects. One short-lived builder does the work, world first and canvas second, and
 * looks most pictures up by name, falling back to a tinted built-in shape when one is missing.
 * Some canvas steps leave pointers to the coin icon, the balance text and the Sell button, which
 * the coin effect built later depends on. After that nothing here runs per frame: looping tweens,
 * particle systems and one arrival callback keep the scene alive, holding Ref handles that they
 * check before use.
 */
#include "app/UiGallery.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleAttractor.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Assets.h"
#include "platform/render/BuiltinSprites.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tilemap/Grid.h"
#include "platform/tilemap/Tile.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

namespace {

// Tints for the built-in stand-ins when the art is missing, from the look's palette.
constexpr Color kBuy = Color::Hex(0x5DBB3FFF);
constexpr Color kUpgrade = Color::Hex(0x3F8FD8FF);
constexpr Color kSell = Color::Hex(0xF08A24FF);
constexpr Color kPanel = Color::Hex(0x5A6A8CFF);
constexpr Color kPanelDark = Color::Hex(0x2A3148FF);
constexpr Color kPanelLight = Color::Hex(0xE8DDC0FF);
constexpr Color kGold = Color::Hex(0xFFC93CFF);
constexpr Color kShaft = Color::Hex(0x26304AFF);
constexpr Color kInk = Color::Hex(0x1A1423FF);

// Price colours of the rich text.
constexpr const char* kPriceOk = "#7CFC5A";
constexpr const char* kPriceNo = "#FF5A4A";

// World: the camera frames the mine's seven columns (cells x -3..3) between two walls, at 64
// screen pixels per unit in the 540 x 960 window (4 per art pixel; 8 at full size).
constexpr float kCameraX = 0.5f;
// Half the view's height in world units: 2 x 7.5 = 15 units over 960 pixels gives the 64 pixels
// per unit. The width is then 540 / 64, about 8.4 units, so around x = 0.5 the view runs from
// about -3.7 to 4.7 and cuts slightly into each wall.
constexpr float kCameraSize = 7.5f;
// Cell row of the topmost ores; the three ore rows sit at y = 2, 1 and 0. The money and pick rows
// below are world heights chosen to clear the top edge of this row at y = 3.
constexpr int kOreTopRow = 2;
constexpr float kMoneyRowY = 3.5f;
constexpr float kPickRowY = 4.4f;

// One cell of the ore table. The sprite name doubles as the tile's name in the tile set, so two
// cells with the same name share one tile and the fallback colour of the first.
struct OreTileSpec {
  const char* sprite;
  Color fallback;
};

// Holds what the building steps share and is gone once Build returns. Callbacks that run later
// must therefore not capture `this`; they take Ref handles by value and use the static constants.
class Gallery {
 public:
  // The built-in shapes are added only if the atlas lacks them, so building a second gallery on
  // the same atlas does not add them again. They have to be there before any Art call, which may
  // return one of them.
  explicit Gallery(Scene& scene) : scene_(scene), assets_(Assets::Get()), atlas_(assets_.atlas()) {
    if (!atlas_.Find(BuiltinSprite::kPanel)) AddBuiltinSprites(atlas_);
    // With the game's art loaded, a name it lacks is a mistake worth a warning; without it (tests
    // that load no art) the stand-ins are expected.
    haveArt_ = atlas_.Find("panel") != nullptr;
  }

  void Build() {
    BuildWorld();
    BuildCanvas();
  }

 private:
  // --- art ------------------------------------------------------------------------------------

  /// The named sprite, or the built-in stand-in (and then the colour it gets) when it is missing.
  const Sprite* Art(const char* name, const char* standIn, Color tint, Color& drawColor) const {
    // Without the art GetSprite is not even called, which avoids a warning for each expected gap.
    // A found sprite is drawn in white so that its own colours show unchanged.
    if (const Sprite* s = haveArt_ ? assets_.GetSprite(name) : nullptr) {
      drawColor = Color::White();
      return s;
    }
    // The built-in shapes carry no colour of their own here, so the caller's tint makes them
    // recognisable. Both paths write drawColor, so callers may pass a variable that is not
    // initialised.
    drawColor = tint;
    return atlas_.Find(standIn);
  }
  /// A particle sprite name that resolves: the art's, else the built-in disc.
  std::string ParticleArt(const char* name) const {
    // Hands back a name instead of a sprite, since a particle system is given its sprite by name.
    // No tint comes with it: callers that need a coloured disc set startColor themselves.
    return haveArt_ && assets_.GetSprite(name) ? name : BuiltinSprite::kCircle;
  }

  // --- world ----------------------------------------------------------------------------------

  /// A world sprite; without the art a tinted unit square, or a tinted disc `discSize` across.
  SpriteRenderer* WorldSprite(const char* name, Transform* parent, Vector2 at, const char* sprite,
                              Color fallback, int order, float discSize = 0.f) {
    // The position is local to the parent. The containers made in BuildWorld are left at their
    // default place, so there the numbers can be read as world positions.
    GameObject* g = scene_.CreateGameObject(name, parent);
    g->transform.localPosition = at;
    auto* r = g->AddComponent<SpriteRenderer>();
    Color c;
    r->sprite = Art(sprite, discSize > 0.f ? BuiltinSprite::kCircle : BuiltinSprite::kWhite, fallback, c);
    r->color = c;
    // The test is on the sprite actually chosen, not on haveArt_, because one picture can be
    // missing while the rest of the art is loaded. Example: discSize 0.8 scales the two-unit disc
    // by 0.4, giving a disc 0.8 units across.
    if (r->sprite && r->sprite->name == BuiltinSprite::kWhite)
      g->transform.localScale = {4, 4, 1};  // 4 pixels: one unit
    else if (r->sprite && r->sprite->name == BuiltinSprite::kCircle)
      g->transform.localScale = {discSize / 2, discSize / 2, 1};  // 32 pixels: two units
    r->sortingOrder = order;
    return r;
  }

  void BuildWorld() {
    GameObject* cam = scene_.CreateGameObject("Main Camera");
    cam->tag = "MainCamera";
    // Pulled back along z so that the sprites, which lie at z = 0, are in front of the camera. The
    // x offset centres the view on seven columns that span -3 to 4.
    cam->transform.localPosition = {kCameraX, 0, -10};
    auto* camera = cam->AddComponent<Camera>();
    camera->orthographicSize = kCameraSize;
    camera->backgroundColor = kShaft;

    // The rock behind everything, where the art has it.
    if (haveArt_) {
      // Nine by nine sprites cover x from -4 to 5 and y from -1 to 8, enough to reach past both
      // sides and the top of the view. Without the art the camera's background colour stands in
      // for the rock.
      GameObject* backdrop = scene_.CreateGameObject("Backdrop");
      for (int y = -1; y <= 7; ++y)
        for (int x = -4; x <= 4; ++x)
          WorldSprite("Rock", &backdrop->transform, {x + 0.5f, y + 0.5f}, "rock_bg", kShaft, -100);
    }

    // Leaves the ores in a tilemap under a grid; the walls and rows that follow are placed by
    // numbers that assume its one-unit cells.
    BuildTileMap();

    // Shaft walls on both sides of the mine.
    GameObject* walls = scene_.CreateGameObject("Walls");
    // Cells -3 to 3 occupy x from -3 to 4, so wall centres at -3.5 and 4.5 touch the ore field on
    // either side without covering a cell.
    for (int y = -1; y <= 6; ++y) {
      WorldSprite("Wall", &walls->transform, {-3.5f, y + 0.5f}, "shaft_wall_left", kPanelDark, -10);
      WorldSprite("Wall", &walls->transform, {4.5f, y + 0.5f}, "shaft_wall_right", kPanelDark, -10);
    }

    // A row of picks by level, bobbing one after the other; the dynamite and the fire ball last.
    const char* picks[] = {"pick_0", "pick_3", "pick_6", "pick_10", "pick_14", "pick_17", "pick_18"};
    GameObject* pickRow = scene_.CreateGameObject("Picks");
    // x = i - 2.5 runs from -2.5 to 3.5, the centres of columns -3 to 3, so each pick hangs above
    // its own ore column. The loop bound must match the length of the name list.
    for (int i = 0; i < 7; ++i) {
      SpriteRenderer* r = WorldSprite(picks[i], &pickRow->transform, {i - 2.5f, kPickRowY}, picks[i],
                                      Color::Hex(0xB07A4AFF), 5, 0.8f);
      // Each pick starts 0.09 s after the one before it, which turns the row into a wave. The last
      // waits 0.54 s, almost one whole leg of 0.55 s, so it sets off as the first begins to come
      // down.
      Tweens::DOMoveY(r->transform(), kPickRowY + 0.22f, 0.55f)
          .SetEase(Ease::InOutSine)
          .SetDelay(0.09f * i)
          .SetLoops(-1, LoopType::Yoyo);
    }

    // Money by rank: brighter and bigger as it is worth more.
    const char* money[] = {"Money1", "Money5", "Money10", "Money25", "Money50", "Money100", "Money200"};
    GameObject* moneyRow = scene_.CreateGameObject("Money");
    for (int i = 0; i < 7; ++i)
      WorldSprite(money[i], &moneyRow->transform, {i - 2.5f, kMoneyRowY}, money[i], kGold, 5,
                  0.3f + 0.07f * i);
  }

  // Lays out the ores in two steps: the table is turned into parallel lists of cells and tiles,
  // then handed to the tilemap in one call. Drawing differs by case: a tilemap renderer with the
  // art, single tinted sprites without it.
  void BuildTileMap() {
    // The first row is the top one on screen and the first column is cell x = -3. The third row
    // mostly repeats earlier ores, so the 21 cells need only 15 distinct tiles.
    const OreTileSpec rows[3][7] = {
        {{"tile_Dirt", Color::Hex(0x7B5234FF)},
         {"tile_Stone", Color::Hex(0x8E8E8EFF)},
         {"tile_Coal", Color::Hex(0x2A2A2AFF)},
         {"tile_Iron", Color::Hex(0xD8C3A0FF)},
         {"tile_Gold", Color::Hex(0xF2C230FF)},
         {"tile_Diamond", Color::Hex(0x46D7E8FF)},
         {"tile_RedStone", Color::Hex(0xC8402EFF)}},
        {{"tile_GreenStone", Color::Hex(0x3F9A3AFF)},
         {"tile_PinkDiamond", Color::Hex(0xF07AC8FF)},
         {"tile_BlueDiamond", Color::Hex(0x4A7AF0FF)},
         {"tile_GreenDiamond", Color::Hex(0x5AE05AFF)},
         {"tile_PurpleDiamond", Color::Hex(0x9A5AE0FF)},
         {"tile_BlueStone", Color::Hex(0x2A5AC8FF)},
         {"tile_OrangeStone", Color::Hex(0xE07A2AFF)}},
        {{"tile_Stone", Color::Hex(0x8E8E8EFF)},
         {"tile_Dirt", Color::Hex(0x7B5234FF)},
         {"tile_Dirt_world2", Color::Hex(0xC8A070FF)},
         {"tile_Coal", Color::Hex(0x2A2A2AFF)},
         {"tile_Dirt", Color::Hex(0x7B5234FF)},
         {"tile_Stone", Color::Hex(0x8E8E8EFF)},
         {"tile_Iron", Color::Hex(0xD8C3A0FF)}},
    };

    // The grid goes on the parent object and the tilemap on its child, so the map has a grid above
    // it to take its cell layout from.
    GameObject* gridObj = scene_.CreateGameObject("Grid");
    gridObj->AddComponent<Grid>();
    GameObject* mapObj = scene_.CreateGameObject("Ores", &gridObj->transform);
    auto* map = mapObj->AddComponent<Tilemap>();
    // Owns the tiles created below. The tile list holds plain pointers into it, so the set must
    // live as long as the map uses them.
    auto set = std::make_shared<TileSet>();
    set->name = "gallery";
    std::vector<Vector3Int> cells;
    std::vector<const TileBase*> tiles;
    std::vector<Color> standIn;  // by tile id: the colour of a tile whose art is missing
    for (int row = 0; row < 3; ++row)
      for (int x = 0; x < 7; ++x) {
        const OreTileSpec& spec = rows[row][x];
        // A name met before reuses its tile. The third row's tile_Stone, for example, finds the
        // tile made in the first row and adds nothing to the set.
        const TileBase* tile = set->FindByName(spec.sprite);
        if (!tile) {
          auto* ore = set->Create<TileOre>(static_cast<int>(standIn.size()), spec.sprite);
          ore->sprite = spec.sprite;
          ore->health = 3;
          standIn.push_back(spec.fallback);
          tile = ore;
        }
        // Table rows go down while cell y goes up, hence the subtraction. Row 0, column 0 becomes
        // cell (-3, 2) and row 2, column 6 becomes cell (3, 0).
        cells.push_back({x - 3, kOreTopRow - row, 0});
        tiles.push_back(tile);
      }
    // The two lists are matched by position, which is why the loop adds to both on each pass, even
    // for a reused tile.
    map->SetTiles(cells, tiles);
    // Shares ownership of the set with the map. Without this the local pointer would be the last
    // owner, and the map's tiles would be destroyed when this method returns.
    map->KeepAlive(set);

    if (haveArt_) {
      mapObj->AddComponent<TilemapRenderer>()->atlas = &Assets::Get().atlas();
    } else {
      // Without the art, one tinted stand-in sprite per cell.
      map->ForEachTile([&](Vector3Int cell, const TileBase* tile, Color color) {
        // The cell's centre is a world position but is used as a local one under the map object.
        // The two agree because neither the grid nor the map object is moved from its default
        // place.
        Vector3 at = map->GetCellCenterWorld(cell);
        SpriteRenderer* r = WorldSprite(tile->name.c_str(), &mapObj->transform, at, tile->sprite.c_str(),
                                        standIn[static_cast<size_t>(tile->id)], 0);
        r->color = r->color * tile->color * color * map->color;
      });
    }

    // Cracks on the bottom row show what a pick's hits do.
    for (int i = 1; haveArt_ && i <= 3; ++i)
      WorldSprite("Crack", &mapObj->transform, map->GetCellCenterWorld({i * 2 - 4, kOreTopRow - 2, 0}),
                  ("crack_" + std::to_string(i)).c_str(), kInk, 1);

    // Sparkles over the gems.
    Sparkle(map->GetCellCenterWorld({2, kOreTopRow, 0}), Color::Hex(0xBDF6FFFF));
    // Cell x is table column x + 3, so the sparkle above sits on the top row's diamond, this one
    // on its gold, and the next on the purple diamond one row down.
    Sparkle(map->GetCellCenterWorld({1, kOreTopRow, 0}), Color::Hex(0xFFF2A0FF));
    Sparkle(map->GetCellCenterWorld({1, kOreTopRow - 1, 0}), Color::Hex(0xE6C8FFFF));
  }

  // A faint, steady twinkle around one cell. At 6 particles a second living 0.5 to 0.9 s, roughly
  // three to five are visible at a time.
  void Sparkle(Vector3 at, Color tint) {
    GameObject* g = scene_.CreateGameObject("Sparkle");
    g->transform.localPosition = at;
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->sprite = ParticleArt("particle_star");
    ps->sortingOrder = 10;
    ps->duration = 1.f;
    ps->rateOverTime = 6.f;
    ps->startLifetime = {0.5f, 0.9f};
    ps->startSpeed = {0.1f, 0.4f};
    ps->startSize = {0.3f, 0.5f};
    ps->startColor = {Color::White(), tint};
    // Negative gravity lets the stars drift slowly upwards instead of falling.
    ps->gravityModifier = -0.03f;
    ps->shape.type = ParticleShapeType::Circle;
    ps->shape.radius = 0.42f;
    // Keys pair a fraction of the particle's life with a size factor: a star swells from 0.2 to
    // full size in the first 30 percent, then shrinks to nothing, so it neither pops in nor out.
    ps->sizeOverLifetime.keys = {{0.f, 0.2f}, {0.3f, 1.f}, {1.f, 0.f}};
    ps->colorOverLifetime.keys = {{0.f, Color::White()}, {0.7f, Color::White()}, {1.f, Color(1, 1, 1, 0)}};
  }

  // --- canvas ---------------------------------------------------------------------------------

  GameObject* Element(const char* name, Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot,
                      Vector2 pos, Vector2 size) {
    GameObject* g = scene_.CreateGameObject(name, parent);
    // Where the two anchors differ on an axis, size is added to the stretched length; where they
    // coincide it is the length itself. The bottom panel's {-32, 910} thus means 32 less than the
    // canvas width and 910 high.
    g->AddComponent<RectTransform>()->Set(aMin, aMax, pivot, pos, size);
    return g;
  }
  // Also used for children of layout groups. There the position is left empty, because the group
  // places the child itself.
  GameObject* Centered(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  }
  /// A 9-sliced panel or button over the whole object.
  Image* Panel(GameObject* g, const char* sprite, Color fallback) {
    // Art writes straight into the image's colour, so sprite and tint are set together. Pointer
    // targeting is left untouched, unlike in Icon, because buttons rely on this image to be hit.
    auto* img = g->AddComponent<Image>();
    img->sprite = Art(sprite, BuiltinSprite::kPanel, fallback, img->color);
    img->type = Image::Type::Sliced;
    return img;
  }
  /// A picture kept in proportion inside the object; not a pointer target.
  Image* Icon(GameObject* g, const char* sprite, Color fallback) {
    auto* img = g->AddComponent<Image>();
    img->sprite = Art(sprite, BuiltinSprite::kCircle, fallback, img->color);
    img->preserveAspect = true;
    // Icons lie on top of buttons; as targets they would take the press meant for the button's own
    // panel.
    img->raycastTarget = false;
    return img;
  }
  /// Outlined text over its parent, inset on every side.
  Text* Label(Transform* parent, const std::string& text, float size,
              TextAnchor align = TextAnchor::MiddleCenter, float inset = 8.f) {
    GameObject* g = scene_.CreateGameObject("Label", parent);
    g->AddComponent<RectTransform>()->StretchToParent(inset);
    auto* t = g->AddComponent<Text>(text);
    t->fontSize = size;
    t->alignment = align;
    t->outlineWidth = 4.f;
    t->raycastTarget = false;
    t->wrap = false;
    // The text shrinks to fit its box, down to 28 at the least, so the given size is an upper
    // limit. That suits buttons whose width is decided by a layout. TextAt does not do this, so
    // its boxes must be large enough for their text.
    t->bestFit = true;
    t->minSize = 28.f;
    return t;
  }
  /// An outlined text in a rectangle of its own.
  Text* TextAt(const char* name, Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot, Vector2 pos,
               Vector2 size, const std::string& text, float fontSize, TextAnchor align) {
    GameObject* g = Element(name, parent, aMin, aMax, pivot, pos, size);
    auto* t = g->AddComponent<Text>(text);
    t->fontSize = fontSize;
    t->alignment = align;
    t->outlineWidth = 4.f;
    t->raycastTarget = false;
    t->wrap = false;
    return t;
  }

  // The order of calls matters twice. Later siblings are drawn over earlier ones, and BuildTopBar
  // and BuildButtons must run before BuildCoinFlight, which uses the coin icon, the balance and
  // the Sell button they store.
  void BuildCanvas() {
    GameObject* root = scene_.CreateGameObject("Canvas");
    auto* canvas = root->AddComponent<Canvas>();
    // Halfway between scaling by width and by height, so a window of another shape changes the
    // layout's scale by a blend of both.
    canvas->matchWidthOrHeight = 0.5f;
    Transform* c = &root->transform;

    BuildTopBar(c);
    BuildSideColumn(c);
    GameObject* bottom = Element("Bottom Panel", c, {0, 0}, {1, 0}, {0.5f, 0}, {0, 16}, {-32, 910});
    Panel(bottom, "panel", kPanel);
    BuildButtons(&bottom->transform);
    BuildBars(&bottom->transform);
    BuildTimer(&bottom->transform);
    BuildBoard(&bottom->transform);
    BuildShop(&bottom->transform);
    // Effects last: they fly over every panel.
    BuildCoinFlight(c);
    BuildConfetti(c);
  }

  void BuildTopBar(Transform* c) {
    GameObject* top = Element("Top Bar", c, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, 170});
    Panel(top, "panel", kPanel);

    // Spans 24 to 494 from the bar's left edge; the ticket panel starts at 516. Widening one means
    // moving the other.
    GameObject* coins =
        Element("Coins", &top->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {470, 122});
    Panel(coins, "panel_dark", kPanelDark);
    // The pivot is in the middle so that the pulse below grows evenly around the centre. The
    // object is kept as the target of the flying coins.
    coinIcon_ =
        Element("Coin Icon", &coins->transform, {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {60, 0}, {96, 96});
    Icon(coinIcon_, "icon_coin", kGold);
    // The coin breathes: it is where the money goes.
    Tweens::DOScale(&coinIcon_->transform, 1.14f, 0.5f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
    // Starts 120 in, to the right of the coin, and is 136 narrower than its parent: 470 - 136 =
    // 334 wide, which leaves 16 free at the right end. The ticket count repeats the same insets.
    balance_ = TextAt("Balance", &coins->transform, {0, 0}, {1, 1}, {0, 0.5f}, {120, 0}, {-136, 0},
                      std::to_string(kStartBalance), 64, TextAnchor::MiddleLeft);

    GameObject* tickets =
        Element("Tickets", &top->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {516, 0}, {300, 122});
    Panel(tickets, "panel_dark", kPanelDark);
    GameObject* ticketIcon =
        Element("Ticket Icon", &tickets->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {96, 96});
    Icon(ticketIcon, "icon_ticket", Color::Hex(0xF07AC8FF));
    TextAt("Ticket Count", &tickets->transform, {0, 0}, {1, 1}, {0, 0.5f}, {120, 0}, {-136, 0}, "12", 64,
           TextAnchor::MiddleLeft);

    GameObject* gear =
        Element("Settings", &top->transform, {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-20, 0}, {130, 130});
    Panel(gear, "button_blue", kUpgrade);
    gear->AddComponent<Button>();
    Icon(Centered("Gear", &gear->transform, {0, 4}, {96, 96}), "icon_gear", Color::Hex(0xC8D0E0FF));
  }

  void BuildSideColumn(Transform* c) {
    Text* title = TextAt("Title", c, {0, 1}, {0, 1}, {0, 1}, {40, -200}, {620, 100},
                         "Orefall <color=#FFC93C>gallery</color>", 76, TextAnchor::MiddleLeft);
    title->outlineWidth = 5.f;

    // Under the bar on the right: the icons of the extras (a row here, to leave the mine free).
    GameObject* icons = Element("Icons", c, {1, 1}, {1, 1}, {1, 1}, {-28, -196}, {256, 110});
    // Two icons of 110 and a gap of 16 need 236 of the 256 units; aligned right, the spare 20
    // stays on the left.
    auto* layout = icons->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 16;
    layout->childAlignment = TextAnchor::MiddleRight;

    GameObject* noAds = Centered("No Ads", &icons->transform, {}, {110, 110});
    Panel(noAds, "panel_dark", kPanelDark);
    noAds->AddComponent<Button>();
    Icon(Centered("No Ads Icon", &noAds->transform, {0, 3}, {96, 96}), "icon_no_ads", kUpgrade);

    GameObject* wheelButton = Centered("Wheel", &icons->transform, {}, {110, 110});
    Panel(wheelButton, "panel_dark", kPanelDark);
    wheelButton->AddComponent<Button>();
    GameObject* wheel = Centered("Wheel Icon", &wheelButton->transform, {0, 3}, {96, 96});
    Icon(wheel, "icon_wheel", kSell);
    // FastBeyond360 is needed for a full turn, as the default mode takes the shortest way and -360
    // would be no turn at all. Restarting from 0 after -360 is invisible, and linear easing keeps
    // the speed even across the joint.
    Tweens::DORotate(&wheel->transform, -360.f, 3.f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .SetLoops(-1);
  }

  /// A button of the bottom panel: a big word over a line with an icon and a smaller text.
  Button* ShopButton(Transform* parent, const char* name, const char* sprite, Color fallback,
                     const char* word, const char* icon, Color iconFallback, const std::string& detail) {
    // The size given here is only a start: the row in BuildButtons controls width and height and
    // stretches its buttons to equal shares.
    GameObject* g = Centered(name, parent, {}, {230, 170});
    Panel(g, sprite, fallback);
    auto* b = g->AddComponent<Button>();
    GameObject* top = Element("Word", &g->transform, {0, 0.5f}, {1, 1}, {0.5f, 0.5f}, {0, -6}, {-16, -8});
    Label(&top->transform, word, 54, TextAnchor::MiddleCenter, 0);
    GameObject* line = Element("Detail", &g->transform, {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 14}, {-16, -10});
    // Without an icon the detail text gets the whole line and is centred on the button, as on
    // Sell.
    if (icon) {
      GameObject* i = Element("Icon", &line->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {64, 64});
      Icon(i, icon, iconFallback);
      // Being 76 narrower and shifted by 36, the text box starts 74 units in, about where the icon
      // ends (14 + 64 = 78), and stops 2 short of the right edge.
      GameObject* t = Element("Text", &line->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {36, 0}, {-76, 0});
      Label(&t->transform, detail, 46, TextAnchor::MiddleCenter, 0);
    } else {
      Label(&line->transform, detail, 46, TextAnchor::MiddleCenter, 0);
    }
    return b;
  }

  void BuildButtons(Transform* panel) {
    GameObject* row = Element("Buttons", panel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -28}, {-48, 170});
    auto* layout = row->AddComponent<HorizontalLayoutGroup>();
    layout->spacing = 16;
    // Control and expand are both on, so the four buttons split the row evenly: its width less
    // three gaps of 16, divided by four.
    layout->childControlWidth = layout->childForceExpandWidth = true;
    layout->childControlHeight = layout->childForceExpandHeight = true;
    std::string ok = std::string("<color=") + kPriceOk + ">120</color>";
    ShopButton(&row->transform, "Buy", "button_green", kBuy, "Buy", "icon_coin", kGold, ok);
    ShopButton(&row->transform, "Upgrade", "button_blue", kUpgrade, "Upgrade", "arrow_up", Color::White(),
               "Lv 5");
    // Kept for BuildCoinFlight, which punches this button and launches the coins from it.
    sell_ =
        ShopButton(&row->transform, "Sell", "button_orange", kSell, "Sell", nullptr, Color::White(), "12/30");
    Button* locked =
        ShopButton(&row->transform, "Locked", "button_green", kBuy, "Zone", "lock", kGold, "Lv 30");
    locked->interactable = false;  // drawn in grey, and it ignores the finger
  }

  // What a caller needs after building a bar: the track to hang a centred label on, and the fill
  // to animate.
  struct BarParts {
    Transform* track;
    RectTransform* fill;
  };
  /// A sunken track with a sliced fill over the first `amount` of it.
  BarParts Bar(Transform* parent, const char* name, Vector2 pos, Vector2 size, const char* fill,
               Color fallback, float amount) {
    GameObject* track = Element(name, parent, {0, 1}, {0, 1}, {0, 1}, pos, size);
    Panel(track, "progress_frame", kInk);
    // Inset by 6 on each side so the fill stays within the frame. It also gives the fill a parent
    // whose full width stands for 100 percent.
    GameObject* area =
        Element("Fill Area", &track->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12});
    // The filled share is the right anchor itself, with no size added. On a bar 420 wide the area
    // is 408, so 0.35 gives a fill of about 143. Stretching the rectangle keeps the sliced ends
    // intact, where cutting the image would not.
    GameObject* f = Element("Fill", &area->transform, {0, 0}, {amount, 1}, {0, 0.5f}, {0, 0}, {0, 0});
    Panel(f, fill, fallback);
    return {&track->transform, f->GetComponent<RectTransform>()};
  }

  void BuildBars(Transform* panel) {
    constexpr float kLeft = 24, kTop = -222, kWidth = 620;
    TextAt("Level", panel, {0, 1}, {0, 1}, {0, 1}, {kLeft, kTop}, {200, 64}, "Level 7", 46,
           TextAnchor::MiddleLeft);
    BarParts level =
        Bar(panel, "Level Bar", {kLeft + 200, kTop - 2}, {kWidth - 200, 60}, "progress_fill", kBuy, 0.35f);
    // Hung on the track rather than the fill, so the number stays centred while the fill moves
    // under it.
    Text* percent = TextAt("Percent", level.track, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}, "35%", 40,
                           TextAnchor::MiddleCenter);
    // The endless tween may still run when the objects are gone, so it holds Refs and checks each
    // one on every step instead of keeping plain pointers.
    Ref<RectTransform> levelRef = level.fill;
    Ref<Text> percentRef = percent;
    DOVirtual::Float(0.35f, 0.9f, 1.6f,
                     [levelRef, percentRef](float v) {
                       if (RectTransform* r = levelRef.Get()) r->anchorMax.x = v;
                       // The cast drops the fraction, so 0.627 reads "62%".
                       if (Text* t = percentRef.Get())
                         t->SetText(std::to_string(static_cast<int>(v * 100)) + "%");
                     })
        .SetEase(Ease::InOutSine)
        .SetLoops(-1, LoopType::Yoyo)
        .SetTarget(level.fill);

    GameObject* cart = Element("Cart", panel, {0, 1}, {0, 1}, {0, 1}, {kLeft + 60, kTop - 82}, {72, 72});
    Icon(cart, "icon_cart", kGold);
    // The fixed fill of 0.4 is 12 / 30, matching the label below and the one on the Sell button.
    // These are separate literals and have to be changed together.
    BarParts storage = Bar(panel, "Storage Bar", {kLeft + 200, kTop - 86}, {kWidth - 200, 60},
                           "progress_fill_gold", kGold, 0.4f);
    TextAt("Storage", storage.track, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {0, 0}, "12/30", 40,
           TextAnchor::MiddleCenter);

    GameObject* sound = Element("Sound", panel, {0, 1}, {0, 1}, {0, 1}, {kLeft + 60, kTop - 168}, {72, 72});
    Icon(sound, "icon_sound_on", Color::White());
    GameObject* sliderObj =
        Element("Volume", panel, {0, 1}, {0, 1}, {0, 1}, {kLeft + 200, kTop - 174}, {kWidth - 200, 60});
    Panel(sliderObj, "progress_frame", kInk);
    auto* slider = sliderObj->AddComponent<Slider>();
    GameObject* area =
        Element("Fill Area", &sliderObj->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12});
    GameObject* fill = Element("Fill", &area->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Panel(fill, "progress_fill_blue", kUpgrade);
    // Stretched over the area's height plus 36: the area is 60 - 12 = 48 high, so the knob is 84
    // and stands out 12 above and below the track. Its x anchor is the slider's to move.
    GameObject* handle = Element("Handle", &area->transform, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {60, 36});
    Image* knob = Panel(handle, "button_grey", Color::Hex(0xB4B4B4FF));
    slider->fillRect = fill->GetComponent<RectTransform>();
    slider->handleRect = handle->GetComponent<RectTransform>();
    slider->targetGraphic = knob;
    // Set last, once the fill and handle are assigned, and without raising the change event, since
    // this is a starting value and not a player's input.
    slider->SetValueWithoutNotify(0.7f);
  }

  void BuildTimer(Transform* panel) {
    // A round timer whose fill sweeps clockwise from the top, over the pick it will drop.
    GameObject* cell = Element("Timer", panel, {1, 1}, {1, 1}, {1, 1}, {-60, -212}, {250, 250});
    Panel(cell, "pipe_cell", kPanelDark);
    GameObject* back = Centered("Dial", &cell->transform, {0, 14}, {176, 176});
    auto* backImg = back->AddComponent<Image>();
    // Taken from the atlas directly, not through Art, so the dial looks the same with and without
    // the art.
    backImg->sprite = atlas_.Find(BuiltinSprite::kCircle);
    backImg->color = Color(0.10f, 0.08f, 0.14f, 0.75f);
    backImg->raycastTarget = false;
    // The sweep is 8 units smaller than the dial on each side, which leaves a dark rim. The pick
    // is added after it and so is drawn on top.
    GameObject* front = Centered("Sweep", &back->transform, {0, 0}, {160, 160});
    auto* sweep = front->AddComponent<Image>();
    sweep->sprite = atlas_.Find(BuiltinSprite::kCircle);
    sweep->color = Color(kBuy.r, kBuy.g, kBuy.b, 0.85f);
    sweep->type = Image::Type::Filled;
    sweep->fillMethod = Image::FillMethod::Radial360;
    sweep->fillOrigin = Image::FillOrigin::Top;
    sweep->fillAmount = 0.f;
    sweep->raycastTarget = false;
    Icon(Centered("Pick", &back->transform, {0, 0}, {96, 96}), "pick_6", Color::Hex(0xB07A4AFF));

    // The same time as a flat bar under it (a filled image cut along its width).
    GameObject* track = Element("Timer Bar", &cell->transform, {0, 0}, {1, 0}, {0.5f, 0}, {0, 22}, {-44, 28});
    Panel(track, "progress_frame", kInk);
    GameObject* fillObj =
        Element("Fill", &track->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12});
    auto* flat = fillObj->AddComponent<Image>();
    // A plain white sprite can be cut at any width without a visible seam, and the colour comes
    // from the tint alone.
    flat->sprite = atlas_.Find(BuiltinSprite::kWhite);
    flat->color = kGold;
    flat->type = Image::Type::Filled;
    flat->fillMethod = Image::FillMethod::Horizontal;
    flat->fillAmount = 0.f;
    flat->raycastTarget = false;

    Ref<Image> sweepRef = sweep, flatRef = flat;
    // One value drives both images, so the dial and the bar cannot drift apart. It rises evenly
    // for 2.5 s and then jumps back to 0.
    DOVirtual::Float(0.f, 1.f, 2.5f,
                     [sweepRef, flatRef](float v) {
                       if (Image* i = sweepRef.Get()) i->fillAmount = v;
                       if (Image* i = flatRef.Get()) i->fillAmount = v;
                     })
        .SetEase(Ease::Linear)
        .SetLoops(-1)
        .SetTarget(sweep);
  }

  void BuildBoard(Transform* panel) {
    // The merge board: six cells of 160 units (5 screen pixels per art pixel at the window size).
    GameObject* board = Element("Board", panel, {0, 0}, {0, 0}, {0, 0}, {24, 28}, {544, 376});
    Panel(board, "panel_dark", kPanelDark);
    auto* grid = board->AddComponent<GridLayoutGroup>();
    // Three columns need 3 x 160 + 2 x 12 = 504 of the 544 units, two rows 2 x 160 + 12 = 332 of
    // 376, so centring leaves a margin of 20 at the sides and 22 above and below.
    grid->cellSize = {160, 160};
    grid->spacing = {12, 12};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->childAlignment = TextAnchor::MiddleCenter;
    // Each number picks the sprite, and 0 marks an empty cell, so pick_0 cannot be shown on this
    // board. The first two are equal, with the second cell highlighted, to show a pair ready to
    // merge.
    const int levels[6] = {2, 2, 5, 0, 9, 12};
    for (int i = 0; i < 6; ++i) {
      GameObject* cell = scene_.CreateGameObject("Slot", &board->transform);
      cell->tag = "Slot";
      cell->AddComponent<RectTransform>();
      auto* img = cell->AddComponent<Image>();
      img->sprite =
          Art(i == 1 ? "merge_cell_highlight" : "merge_cell", BuiltinSprite::kPanel, kPanelLight, img->color);
      if (img->sprite && img->sprite->name == BuiltinSprite::kPanel) img->type = Image::Type::Sliced;
      if (levels[i] == 0) continue;  // an empty cell
      std::string pick = "pick_" + std::to_string(levels[i]);
      Icon(Centered("Item", &cell->transform, {0, 4}, {128, 128}), pick.c_str(), Color::Hex(0xB07A4AFF));
      GameObject* lvl = Element("Level", &cell->transform, {0, 0}, {1, 0}, {0.5f, 0}, {-6, 4}, {-12, 56});
      // Sprites are numbered from 0 but levels are shown from 1: pick_2 carries the label "3".
      auto* t = lvl->AddComponent<Text>(std::to_string(levels[i] + 1));
      t->fontSize = 48;
      t->alignment = TextAnchor::LowerRight;
      t->outlineWidth = 4;
      t->raycastTarget = false;
    }
  }

  void BuildShop(Transform* panel) {
    GameObject* view = Element("Shop", panel, {1, 0}, {1, 0}, {1, 0}, {-24, 28}, {456, 376});
    Panel(view, "panel_dark", kPanelDark);
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* viewport =
        Element("Viewport", &view->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 2}, {-28, -32});
    // Clips the rows to the viewport; the list is taller than it and would otherwise be drawn over
    // the rest of the panel.
    viewport->AddComponent<RectMask2D>();
    auto* hit = viewport->AddComponent<Image>();  // catches drags between the rows
    hit->color = Color::Clear();

    struct Row {
      const char* icon;
      const char* name;
      const char* price;
      bool affordable;
    };
    const Row rows[] = {
        {"ore_Coal", "Coal", "2", true},
        {"ore_Iron", "Iron", "15", true},
        {"ore_Gold", "Gold", "120", true},
        {"ore_Diamond", "Diamond", "900", true},
        {"ore_RedStone", "Ruby", "2.5K", false},
        {"ore_BlueDiamond", "Sapphire", "18K", false},
        {"ore_PurpleDiamond", "Amethyst", "140K", false},
    };
    constexpr float kRowHeight = 96, kSpacing = 10;
    const int count = static_cast<int>(std::size(rows));
    // The height is worked out by hand so the scroll view knows how far it can go: 7 x 96 + 6 x 10
    // = 732 against a viewport of 376 - 32 = 344, leaving 388 to scroll. The top pivot makes the
    // list open on its first row.
    GameObject* content = Element("Content", &viewport->transform, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0},
                                  {0, count * kRowHeight + (count - 1) * kSpacing});
    auto* list = content->AddComponent<VerticalLayoutGroup>();
    list->spacing = kSpacing;
    // Only the width is controlled, so the 100 passed for each row is replaced by the list's width
    // while the row height stays at kRowHeight, as the content height assumes.
    list->childControlWidth = list->childForceExpandWidth = true;
    for (const Row& r : rows) {
      GameObject* row = Centered("Row", &content->transform, {}, {100, kRowHeight});
      Panel(row, "panel", kPanel);
      GameObject* icon = Element("Icon", &row->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {16, 2}, {64, 64});
      Icon(icon, r.icon, kGold);
      TextAt("Name", &row->transform, {0, 0}, {1, 1}, {0, 0.5f}, {96, 2}, {-110, 0}, r.name, 44,
             TextAnchor::MiddleLeft);
      // Whether a price is green or red comes from the table's flag alone; it is not compared with
      // the balance shown in the top bar.
      std::string price =
          std::string("<color=") + (r.affordable ? kPriceOk : kPriceNo) + ">" + r.price + "</color>";
      TextAt("Price", &row->transform, {0, 0}, {1, 1}, {1, 0.5f}, {-20, 2}, {-110, 0}, price, 44,
             TextAnchor::MiddleRight);
    }
    scroll->content = content->GetComponent<RectTransform>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
  }

  void BuildCoinFlight(Transform* c) {
    // Every second the Sell button punches and pays: coins burst from it and fly to the balance,
    // which counts each one that lands.
    GameObject* g = Element("Coin Flight", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->onCanvas = true;
    ps->canvasScale = 100.f;
    // The system never emits by itself: it does not start on its own and its rate is zero. Coins
    // come only from the EmitAt call in the sequence below.
    ps->playOnAwake = false;
    ps->rateOverTime = 0.f;
    ps->sprite = ParticleArt("icon_coin");
    if (!haveArt_) ps->startColor = kGold;
    ps->startLifetime = {0.9f, 1.2f};
    ps->startSpeed = {3.f, 6.f};
    ps->startSize = 0.64f;
    ps->shape.type = ParticleShapeType::Cone;
    ps->shape.angle = 60.f;
    auto* attractor = g->AddComponent<ParticleAttractor>();
    attractor->target = coinIcon_;
    // The pull starts a moment after launch, so the coins first spread out in the cone and then
    // turn towards the coin icon.
    attractor->delay = 0.22f;
    attractor->arrivalRadius = 20.f;
    attractor->SetSystem(ps);
    Ref<Text> balance = balance_;
    Ref<ParticleAttractor> counter = attractor;
    // The total is worked out afresh from the arrival count rather than read back from the label.
    // After the first six coins it is 1250 + 5 x 6 = 1280.
    attractor->onParticleArrived.Add([balance, counter] {
      if (Text* t = balance.Get(); t && counter)
        t->SetText(std::to_string(kStartBalance + kCoinValue * counter->arrivedCount()));
    });

    Ref<ParticleSystem> coins = ps;
    Ref<Button> sell = sell_;
    // One round lasts 0.5 + 0.35 + 0.15 = 1 s. The callback takes no time, so the coins leave at
    // the very start of the punch.
    Tweens::Sequence()
        .AppendInterval(0.5f)
        .AppendCallback([coins, sell] {
          ParticleSystem* s = coins.Get();
          RectTransform* rt = sell ? sell->GetComponent<RectTransform>() : nullptr;
          // If the particles or the button are gone, this round is skipped.
          if (!s || !rt) return;
          // From the button's top edge, so the coins leave its label readable.
          Vector3 corners[4];
          // Read at every sale, not once while building, so the coins start from wherever the
          // layout has put the button. Corners 1 and 2 are the ends of the top edge, and their
          // midpoint is the launch point.
          rt->GetWorldCorners(corners);
          s->EmitAt((Vector2(corners[1]) + Vector2(corners[2])) * 0.5f, kCoinsPerSale);
        })
        .Append(Tweens::DOPunchScale(sell_->transform(), {0.14f, 0.14f, 0}, 0.35f, 8, 0.6f))
        .AppendInterval(0.15f)
        .SetLoops(-1)
        .SetTarget(g);
  }

  void BuildConfetti(Transform* c) {
    // One burst every two seconds over the mine; a system per colour of paper.
    GameObject* g = Element("Confetti", c, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 300}, {10, 10});
    // Indexed like the confetti sprites, so the two lists must keep the same length. Used only
    // when the art is missing and the paper is a plain disc.
    const Color standIns[6] = {kBuy, kUpgrade, kSell, kGold, Color::Hex(0xF07AC8FF), Color::Hex(0x9A5AE0FF)};
    for (int i = 0; i < 6; ++i) {
      auto* ps = Element("Paper", &g->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10})
                     ->AddComponent<ParticleSystem>();
      ps->onCanvas = true;
      ps->canvasScale = 100.f;
      ps->sprite = ParticleArt(("confetti_" + std::to_string(i)).c_str());
      if (!haveArt_) ps->startColor = standIns[i];  // the art's paper has its own colours
      ps->duration = 2.f;
      ps->rateOverTime = 0.f;
      // Late in the cycle, so a screenshot after two seconds catches the paper in the air.
      ps->bursts = {ParticleBurst{1.f, 7, 9, 1, 0.1f, 1.f}};
      // Released 1 s into a 2 s cycle and living up to 2.4 s, the last sheets are still falling
      // when the next burst goes off, so the air does not empty between bursts.
      ps->startLifetime = {1.8f, 2.4f};
      ps->startSpeed = {6.f, 11.f};
      ps->startSize = {0.26f, 0.38f};
      ps->startRotation = {0.f, 360.f};
      // The range spans both signs, so sheets turn either way; together with the random starting
      // angle this keeps them from moving in step.
      ps->rotationSpeed = {-420.f, 420.f};
      ps->gravityModifier = 1.1f;
      ps->shape.type = ParticleShapeType::Cone;
      ps->shape.angle = 60.f;
      ps->shape.radius = 0.3f;
      // Full opacity for three quarters of the life, then a fade: a sheet living 2 s starts to
      // vanish after 1.5 s.
      ps->colorOverLifetime.keys = {{0.f, Color::White()}, {0.75f, Color::White()}, {1.f, Color(1, 1, 1, 0)}};
    }
  }

  // Used both for the label's first text and as the base of the running total, so the first coin
  // to land does not make the number jump.
  static constexpr int kStartBalance = 1250;
  static constexpr int kCoinValue = 5;
  static constexpr int kCoinsPerSale = 6;

  Scene& scene_;
  Assets& assets_;
  SpriteAtlas& atlas_;
  bool haveArt_ = false;
  // These three stay null until BuildTopBar and BuildButtons fill them in. The scene owns the
  // objects; the pointers serve only while the gallery is being built.
  GameObject* coinIcon_ = nullptr;
  Text* balance_ = nullptr;
  Button* sell_ = nullptr;
};

}  // namespace

// The builder is a temporary that ends with this statement, while the objects it made live on in
// the scene.
void BuildUiGallery(Scene& scene) {
  Gallery(scene).Build();
}

}  // namespace game
