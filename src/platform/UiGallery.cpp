/*
 * Assembles a fixed showcase scene in code: world tiles under a camera first, then a canvas filled
 * roughly from top to bottom. A small Builder turns anchors, pivot, position and size into
 * objects, and its larger helpers are built from its smaller ones. Sprites are looked up while the
 * objects are made, so the built-in set has to be in the atlas before the first lookup. Layout
 * groups arrange the row of buttons and the board's slots, while the other interface elements
 * carry explicit rectangles.
 */
#include "platform/UiGallery.h"

#include <string>

#include "platform/BuiltinSprites.h"
#include "platform/Button.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/GridLayoutGroup.h"
#include "platform/Image.h"
#include "platform/LayoutGroup.h"
#include "platform/RectTransform.h"
#include "platform/Scene.h"
#include "platform/Slider.h"
#include "platform/SpriteAtlas.h"
#include "platform/SpriteRenderer.h"
#include "platform/Text.h"

namespace platform {

namespace {

// The look's palette.
constexpr Color kBuy = Color::Hex(0x5DBB3FFF);
constexpr Color kUpgrade = Color::Hex(0x3F8FD8FF);
constexpr Color kSell = Color::Hex(0xF08A24FF);
constexpr Color kPanel = Color::Hex(0x8A5A3CFF);
constexpr Color kPanelDark = Color::Hex(0x5C3A28FF);
constexpr Color kCell = Color::Hex(0xD9B98CFF);
constexpr Color kGold = Color::Hex(0xFFC93CFF);
constexpr Color kShaft = Color::Hex(0x2E3A4FFF);

// Borrows the scene and atlas for the length of one BuildUiGallery call and keeps no other state
// between helpers.
struct Builder {
  Scene& scene;
  SpriteAtlas& atlas;

  // Where the two anchors differ along an axis, the size is added to the parent's extent, so a
  // negative value insets; where they are equal, it is the extent itself. Anchors {0, 1} to {1, 1}
  // with size {-48, 170} give the parent's width less 48 and a height of 170.
  GameObject* Element(const char* name, Transform* parent, Vector2 aMin, Vector2 aMax, Vector2 pivot,
                      Vector2 pos, Vector2 size) {
    GameObject* g = scene.CreateGameObject(name, parent);
    g->AddComponent<RectTransform>()->Set(aMin, aMax, pivot, pos, size);
    return g;
  }
  GameObject* Centered(const char* name, Transform* parent, Vector2 pos, Vector2 size) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
  }
  Image* Panel(GameObject* g, Color c, const char* sprite = BuiltinSprite::kPanel) {
    auto* img = g->AddComponent<Image>();
    img->sprite = atlas.Find(sprite);
    img->type = Image::Type::Sliced;
    img->color = c;
    return img;
  }
  // The label first fills its parent with a margin of 12; a caller wanting another rectangle sets
  // it afterwards, as the title does. The text takes no raycasts, so a press on a button's label
  // is left to the button's own image.
  Text* Label(Transform* parent, const std::string& text, float size,
              TextAnchor align = TextAnchor::MiddleCenter, float outline = 4.f) {
    GameObject* g = scene.CreateGameObject("Label", parent);
    g->AddComponent<RectTransform>()->StretchToParent(12);
    auto* t = g->AddComponent<Text>(text);
    t->fontSize = size;
    t->alignment = align;
    t->outlineWidth = outline;
    t->raycastTarget = false;
    t->bestFit = true;
    return t;
  }
  Button* LabelledButton(const char* name, Transform* parent, Vector2 pos, Vector2 size, Color c,
                         const std::string& text) {
    GameObject* g = Centered(name, parent, pos, size);
    Panel(g, c);
    auto* b = g->AddComponent<Button>();
    Label(&g->transform, text, 56);
    return b;
  }
  // The fill is inset by 8 on each side, 624 x 40 inside the 640 x 56 back, which leaves a dark
  // rim. The shown fraction comes from fillAmount, not from resizing the rectangle.
  Image* Bar(Transform* parent, Vector2 pos, float amount, Color c) {
    GameObject* back = Centered("Bar", parent, pos, {640, 56});
    Panel(back, kPanelDark);
    GameObject* fill = Element("Fill", &back->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-16, -16});
    auto* img = fill->AddComponent<Image>();
    img->sprite = atlas.Find(BuiltinSprite::kWhite);
    img->type = Image::Type::Filled;
    img->fillAmount = amount;
    img->color = c;
    return img;
  }
};

}  // namespace

void BuildUiGallery(Scene& scene, SpriteAtlas& atlas) {
  // The panel sprite stands for the whole built-in set: an atlas that has it is taken to hold the
  // disc and white sprites too.
  if (!atlas.Find(BuiltinSprite::kPanel)) AddBuiltinSprites(atlas);
  Builder b{scene, atlas};

  // World: the shaft background and a strip of tiles under an orthographic camera.
  GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 8;
  camera->backgroundColor = kShaft;
  // Indexed by the tile loop up to 6 and by the board's even slots up to 4, so it needs at least
  // seven entries.
  const Color ores[] = {Color::Hex(0x7B5234FF), Color::Hex(0x8E8E8EFF), Color::Hex(0x2A2A2AFF),
                        Color::Hex(0xD8C3A0FF), Color::Hex(0xF2C230FF), Color::Hex(0x46D7E8FF),
                        Color::Hex(0xC8402EFF)};
  for (int x = 0; x < 7; ++x) {
    GameObject* tile = scene.CreateGameObject("Tile");
    // Subtracting 3 centres the seven tiles on x = 0, from -3 to 3.
    tile->transform.localPosition = {x - 3.f, -1.1f, 0};
    tile->transform.localScale = {0.5f, 0.5f, 1};  // the 32-pixel disc as one unit
    tile->transform.localRotation = 15.f * x;
    auto* r = tile->AddComponent<SpriteRenderer>();
    r->sprite = atlas.Find(BuiltinSprite::kCircle);
    r->color = ores[x];
  }

  // Interface.
  GameObject* root = scene.CreateGameObject("Canvas");
  root->AddComponent<Canvas>();
  Transform* canvas = &root->transform;

  GameObject* top = b.Element("Top Bar", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -24}, {-48, 170});
  b.Panel(top, kPanel);
  GameObject* coins =
      b.Element("Coins", &top->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {24, 0}, {460, 120});
  b.Panel(coins, kPanelDark);
  GameObject* coin = b.Element("Coin", &coins->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {14, 0}, {92, 92});
  auto* coinImg = coin->AddComponent<Image>();
  coinImg->sprite = atlas.Find(BuiltinSprite::kCircle);
  coinImg->color = kGold;
  // Leaves room for the coin: 460 - 140 is 320 wide, and the shift of 60 puts the left edge at
  // 130, clear of the coin's right edge at 106.
  GameObject* amount =
      b.Element("Amount", &coins->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {60, 0}, {-140, -10});
  auto* amountText = amount->AddComponent<Text>("1234.5");
  amountText->fontSize = 72;
  amountText->alignment = TextAnchor::MiddleLeft;
  amountText->outlineWidth = 5;
  b.LabelledButton("Settings", &top->transform, {400, 0}, {120, 120}, kUpgrade, "||");

  Text* title = b.Label(canvas, "Orefall <color=#FFC93C>gallery</color>", 96);
  // The strips below the top bar are stacked by hand from the canvas top: the title covers 220 to
  // 350, the buttons 380 to 570 and the prices 600 to 820. Making one taller means moving those
  // under it.
  title->rectTransform()->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -220}, {0, 130});

  GameObject* row = b.Element("Buttons", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -380}, {-80, 190});
  auto* rowLayout = row->AddComponent<HorizontalLayoutGroup>();
  rowLayout->spacing = 24;
  rowLayout->childAlignment = TextAnchor::MiddleCenter;
  // The group controls and expands both dimensions, so the buttons share the row and their own
  // position and 200 x 170 size are only starting values.
  rowLayout->childControlWidth = rowLayout->childForceExpandWidth = true;
  rowLayout->childControlHeight = rowLayout->childForceExpandHeight = true;
  b.LabelledButton("Buy", &row->transform, {}, {200, 170}, kBuy, "Buy");
  b.LabelledButton("Upgrade", &row->transform, {}, {200, 170}, kUpgrade, "Upgrade");
  b.LabelledButton("Sell", &row->transform, {}, {200, 170}, kSell, "Sell 12/30");
  b.LabelledButton("Locked", &row->transform, {}, {200, 170}, kBuy, "Locked")->interactable = false;

  GameObject* prices = b.Element("Prices", canvas, {0, 1}, {1, 1}, {0.5f, 1}, {0, -600}, {-80, 220});
  b.Panel(prices, kPanel);
  Text* priceText = b.Label(&prices->transform,
                            "Speed  <color=#ADFF53>120</color>    Zone  <color=#FF535C>4.5K</color>\n"
                            "Capacity <color=#ffffff>Lv 7</color> <color=#FFC93C>Max</color>",
                            64, TextAnchor::MiddleCenter, 4);
  priceText->lineSpacing = 1.1f;

  // The bars and the slider sit 70 apart around the canvas centre; at 56 high, the two bars have a
  // gap of 14 between them.
  b.Bar(canvas, {0, 100}, 0.65f, kBuy);
  b.Bar(canvas, {0, 30}, 0.3f, kSell);

  GameObject* sliderObj = b.Centered("Slider", canvas, {0, -40}, {640, 40});
  b.Panel(sliderObj, kPanelDark);
  auto* slider = sliderObj->AddComponent<Slider>();
  GameObject* fillArea =
      b.Element("Fill Area", &sliderObj->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12});
  GameObject* fill = b.Element("Fill", &fillArea->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  fill->AddComponent<Image>()->color = kUpgrade;
  // Anchored to the left edge at full height, so 50 is added to the fill area's height: 40 - 12 +
  // 50 makes the handle 78 tall, standing out above and below the track.
  GameObject* handle =
      b.Element("Handle", &fillArea->transform, {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {70, 50});
  auto* handleImg = handle->AddComponent<Image>();
  handleImg->sprite = atlas.Find(BuiltinSprite::kCircle);
  // Both rectangles are connected before the value is set, so the slider already knows them when
  // 0.4 arrives.
  slider->fillRect = fill->GetComponent<RectTransform>();
  slider->handleRect = handle->GetComponent<RectTransform>();
  slider->targetGraphic = handleImg;
  slider->SetValueWithoutNotify(0.4f);

  GameObject* board = b.Element("Board", canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {1000, 700});
  b.Panel(board, kPanel);
  auto* grid = board->AddComponent<GridLayoutGroup>();
  // Three columns take 3 x 300 + 2 x 30 = 960 of the board's 1000, and two rows take 630 of its
  // 700. Larger cells or gaps would spill over the panel.
  grid->cellSize = {300, 300};
  grid->spacing = {30, 30};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 3;
  grid->childAlignment = TextAnchor::MiddleCenter;
  for (int i = 0; i < 6; ++i) {
    // A slot gets a bare RectTransform because the grid decides its place and size.
    GameObject* cell = scene.CreateGameObject("Slot", &board->transform);
    cell->tag = "Slot";
    cell->AddComponent<RectTransform>();
    b.Panel(cell, kCell);
    if (i % 2 == 0) {
      GameObject* item = b.Centered("Item", &cell->transform, {0, 10}, {170, 170});
      auto* img = item->AddComponent<Image>();
      img->sprite = atlas.Find(BuiltinSprite::kCircle);
      img->color = ores[i];
      GameObject* lvl = b.Element("Level", &cell->transform, {0, 0}, {1, 0}, {0.5f, 0}, {0, 16}, {-20, 70});
      auto* t = lvl->AddComponent<Text>(std::to_string(i + 1));
      t->fontSize = 60;
      t->alignment = TextAnchor::LowerRight;
      t->outlineWidth = 4;
    } else {
      // Dials: radial fills from the top, clockwise.
      GameObject* dial = b.Centered("Dial", &cell->transform, {0, 0}, {200, 200});
      auto* back = dial->AddComponent<Image>();
      back->sprite = atlas.Find(BuiltinSprite::kCircle);
      back->color = kPanelDark;
      GameObject* front =
          b.Element("Fill", &dial->transform, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -24});
      auto* img = front->AddComponent<Image>();
      img->sprite = atlas.Find(BuiltinSprite::kCircle);
      img->type = Image::Type::Filled;
      img->fillMethod = Image::FillMethod::Radial360;
      img->fillOrigin = Image::FillOrigin::Top;
      // The integer division is intended to step once per dial: i = 1, 3, 5 gives 0, 1, 2, and so
      // fills of 0.25, 0.55 and 0.85.
      img->fillAmount = 0.25f + 0.3f * (i / 2);
      img->color = i == 1 ? kSell : i == 3 ? kGold : kBuy;
    }
  }
}

}  // namespace platform
