/*
 * Creates the merge board's panel, cells, red shade and drag layer, and wires them into one
 * GameController. The two item templates look their sprites up in advance and build an object
 * whenever they are run. BuildBoard fills parts.slots and the controller's slots in the same
 * order, and JoinCells appends to both, so a cell's place in the lists is its number. JoinCells
 * works on the BoardParts that BuildBoard returned, taking the item template, drag layer and
 * controller from it.
 */
#include "board/BoardBuilder.h"

#include <fmt/format.h>

#include <string>

#include "base/ItemIds.h"
#include "base/Tags.h"
#include "base/UiKit.h"
#include "base/WorldLayout.h"
#include "board/BoardLayout.h"
#include "board/GameController.h"
#include "board/Item.h"
#include "board/ItemInfo.h"
#include "board/MergePlace.h"
#include "board/Slot.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Color;
using platform::GameObject;
using platform::Vector2;

namespace {

const platform::Sprite* SpriteOf(const platform::SpriteAtlas* atlas, const std::string& name) {
  return atlas ? atlas->Get(name) : nullptr;
}

// The index in the list is the item id, so a missing sprite stays in as a null entry instead of
// shifting those after it. Without an atlas the list still has items::kCount entries, all null.
std::vector<const platform::Sprite*> PickSprites(const platform::SpriteAtlas* atlas) {
  std::vector<const platform::Sprite*> out;
  for (int id = 0; id < items::kCount; ++id) out.push_back(SpriteOf(atlas, fmt::format("pick_{}", id)));
  return out;
}

/// A centre-anchored element under `parent`.
constexpr auto Element = ui::Centered;

/// An image that never takes the pointer (pictures inside cells and the drag copy).
platform::Image* Picture(GameObject* g, const platform::Sprite* sprite) {
  auto* img = g->AddComponent<platform::Image>();
  img->sprite = sprite;
  img->preserveAspect = true;
  img->raycastTarget = false;
  return img;
}

/// Centre of board cell `i` (row by row from the top left) relative to the board's centre.
Vector2 BoardCellPosition(int i) {
  // Cells stand 160 + 14 = 174 apart. Cell 0 (column 0, row 0) lands at (-174, 87) and cell 5
  // (column 2, row 1) at (174, -87).
  const float step = layout::kBoardCellSize + layout::kBoardCellSpacing;
  const int column = i % layout::kBoardColumns, rowIndex = i / layout::kBoardColumns;
  return {(static_cast<float>(column) - (layout::kBoardColumns - 1) * 0.5f) * step,
          ((layout::kBoardRows - 1) * 0.5f - static_cast<float>(rowIndex)) * step};
}

}  // namespace

platform::Template MakeItemTemplate(const platform::SpriteAtlas* atlas) {
  std::vector<const platform::Sprite*> sprites = PickSprites(atlas);
  // The lambda keeps its own copy of the list, so the atlas pointer is not used after this call,
  // but the sprites must outlive the template's use.
  return [sprites](GameObject& root) {
    root.name = "Item";
    auto* rt = root.AddComponent<platform::RectTransform>();
    rt->StretchToParent(4.f);
    auto* background = root.AddComponent<platform::Image>();
    background->type = platform::Image::Type::Sliced;
    background->raycastTarget = false;
    GameObject* visual = root.scene()->CreateGameObject("Visual", &root.transform);
    auto* vrt = visual->AddComponent<platform::RectTransform>();
    // A fraction of 0.8 leaves (1 - 0.8) / 2 = 0.1 on each side, so the anchors run from 0.1 to
    // 0.9 and the picture resizes with its parent.
    const float margin = (1.f - layout::kItemPictureFraction) * 0.5f;
    vrt->Set({margin, margin}, {1.f - margin, 1.f - margin}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    auto* item = root.AddComponent<Item>();
    item->listImg = sprites;
    item->background = background;
    item->visualRenderer = Picture(visual, nullptr);
  };
}

platform::Template MakeItemDragTemplate(const platform::SpriteAtlas* atlas) {
  std::vector<const platform::Sprite*> sprites = PickSprites(atlas);
  return [sprites](GameObject& root) {
    root.name = "ItemDrag";
    // 160 * 0.8 = 128; SendRayCast then scales the copy by 1.25, which brings it to a cell's full
    // 160.
    const float size = layout::kBoardCellSize * layout::kItemPictureFraction;
    root.AddComponent<platform::RectTransform>()->sizeDelta = {size, size};
    auto* info = root.AddComponent<ItemInfo>();
    info->listImg = sprites;
    info->visualRenderer = Picture(&root, nullptr);
  };
}

BoardParts BuildBoard(platform::Scene& scene, platform::Canvas& canvas, const platform::SpriteAtlas* atlas,
                      platform::Transform* parent) {
  platform::SceneBuild build(scene);
  BoardParts parts;
  const platform::Template itemTemplate = MakeItemTemplate(atlas);
  parts.itemTemplate = itemTemplate;
  if (!parent) parent = &canvas.gameObject()->transform;

  const float step = layout::kBoardCellSize + layout::kBoardCellSpacing;
  // The last column and row have no gap after them, so one spacing comes off: 3 * 174 - 14 + 2 *
  // 18 = 544 wide, 2 * 174 - 14 + 2 * 18 = 370 high.
  const Vector2 boardSize{
      layout::kBoardColumns * step - layout::kBoardCellSpacing + 2.f * layout::kBoardPadding,
      layout::kBoardRows * step - layout::kBoardCellSpacing + 2.f * layout::kBoardPadding};
  GameObject* panel = scene.CreateGameObject("MergeBoard", parent);
  auto* panelRect = panel->AddComponent<platform::RectTransform>();
  panelRect->Set({0.5f, 0.f}, {0.5f, 0.f}, {0.5f, 0.5f}, {0.f, layout::kBoardCenterY - ui::BottomEdgeOf(parent)},
                 boardSize);
  auto* panelImage = panel->AddComponent<platform::Image>();
  panelImage->sprite = SpriteOf(atlas, "panel_dark");
  panelImage->type = platform::Image::Type::Sliced;
  parts.boardPanel = panel;
  auto* board = panel->AddComponent<GameController>();
  parts.board = board;

  for (int i = 0; i < layout::kBoardCells; ++i) {
    GameObject* cell = Element(scene, fmt::format("Cell_{}", i), &panel->transform, BoardCellPosition(i),
                               {layout::kBoardCellSize, layout::kBoardCellSize});
    // SendRayCast finds a cell by this tag and then asks for its Slot, so a cell needs both to
    // take part in drags.
    cell->tag = std::string(Tags::Slot);
    auto* frame = cell->AddComponent<platform::Image>();
    frame->sprite = SpriteOf(atlas, "merge_cell");
    frame->type = platform::Image::Type::Sliced;
    auto* slot = cell->AddComponent<Slot>();
    slot->id = i;
    slot->templateSlot = itemTemplate;
    // The cell's own well shows behind its item.
    slot->img = nullptr;
    parts.slots.push_back(slot);
  }

  // Drawn over the cells and their items, under the drag copy.
  GameObject* shade = Element(scene, "SpecialPickShade", &panel->transform, {0, 0}, {0, 0});
  shade->GetComponent<platform::RectTransform>()->StretchToParent(-6.f);
  auto* shadeImage = shade->AddComponent<platform::Image>();
  shadeImage->color = Color(0.85f, 0.08f, 0.08f, 0.35f);
  shadeImage->raycastTarget = false;
  // Must start hidden: OnEndDrag reads the active state as the sign that a special pick was
  // carried.
  shade->SetActive(false);
  parts.shadowRedCanvasMini = shade;

  // The drag copy draws over every panel of the main canvas.
  GameObject* dragRoot = ui::OverlayCanvas(scene, "DragCanvas", canvas, CanvasOrder::DragLayer);
  GameObject* dragLayer = Element(scene, "DragLayer", &dragRoot->transform, {0, 0}, {0, 0});
  dragLayer->GetComponent<platform::RectTransform>()->StretchToParent();
  parts.dragLayer = dragLayer;

  board->itemDummy = MakeItemDragTemplate(atlas);
  board->parenDrag = dragLayer;
  board->shadowRedCanvasMini = shade;
  for (Slot* s : parts.slots) board->slots.emplace_back(s);
  return parts;
}

// Call it before the controller's Start, which enters the whole list in slotDictionary;
// GetSlotById does not find a cell added after that. The first joined cell has to follow the six
// board cells directly, since kFirstPipeCell is index 6. Without a surface the cells still join,
// but no MergePlace is made.
void JoinCells(BoardParts& board, const std::vector<Slot*>& cells, GameObject* surface) {
  for (Slot* slot : cells) {
    slot->templateSlot = board.itemTemplate;
    // The cell's own frame shows through behind its item.
    slot->img = nullptr;
    board.slots.push_back(slot);
    if (board.board) board.board->slots.emplace_back(slot);
  }
  if (surface && board.board) {
    auto* place = surface->AddComponent<MergePlace>();
    place->parenDrag = board.dragLayer;
    place->gameController = board.board;
    board.mergePlace = place;
  }
}

}  // namespace game
