/*
 * Builds the row of pipes in the world, the interface cells and buy buttons that follow it on the
 * canvas, and the panel that sells further pipes. The order matters: cells follow pipes that must
 * already exist, each buy entry refers to a finished cell, and the panel's parts are passed to
 * SpawnerPickMain at the end. At run time FollowWorldTransform keeps the interface over the world
 * objects, PipeCellTouch decides which cell gets a touch, and each Slot reports its state changes
 * to the SpawnerController of its pipe. The returned PipeRowParts holds plain pointers to the
 * objects made here.
 */
#include "picks/PipeBuilder.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

#include "balance/AffordPulse.h"
#include "base/FollowWorldTransform.h"
#include "base/Tags.h"
#include "base/UiKit.h"
#include "base/WorldLayout.h"
#include "board/Slot.h"
#include "picks/PickTemplates.h"
#include "picks/PicksLayout.h"
#include "picks/SpawnerController.h"
#include "picks/SpawnerPickMain.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Color;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

// Null without an atlas, so the row can still be built, with no pictures.
const platform::Sprite* SpriteOf(const platform::SpriteAtlas* atlas, const char* name) {
  return atlas ? atlas->Get(name) : nullptr;
}

/// A centre-anchored element under `parent`.
constexpr auto Element = ui::Centered;

// Returns the image so that callers can switch off its raycast target or change its type straight
// away.
platform::Image* AddImage(GameObject* g, const platform::Sprite* sprite, Color colour, bool sliced = false) {
  auto* img = g->AddComponent<platform::Image>();
  img->sprite = sprite;
  img->color = colour;
  if (sliced) img->type = platform::Image::Type::Sliced;
  return img;
}

/// A pipe cell's touch area, drawn by nothing: wider and taller than the cell, so a finger a
/// little off the cell still lands on it. The pipes stand closer than the area is wide; where the
/// areas of two shown cells overlap, the cell whose centre is nearer takes the point.
class PipeCellTouch : public platform::Graphic {
 public:
  // Nothing to draw: the class is a Graphic for the sake of Raycast.
  void DrawUi(platform::RenderContext&, const platform::UiDrawState&) override {}
  // Takes the point only if no other active cell that reaches it is nearer. With pipes 120 apart
  // and areas 150 wide, each area reaches 75 from its centre, so neighbours share a strip of 30. A
  // touch 50 right of one centre is 70 left of the next: 2500 against 4900, so the first cell
  // accepts and the second refuses.
  bool Raycast(const RaycastPoint& point) override {
    const Vector2 worldPoint = point.world;
    float mine = 0.f;
    if (!Reaches(worldPoint, mine)) return false;
    platform::Transform* parent = transform()->parent();
    if (!parent) return true;
    for (platform::Transform* sibling : parent->children()) {
      // A hidden cell must not claim touches from its shown neighbour. The cell's own flag is
      // enough, because siblings share the state of their parents.
      auto* other =
          sibling->gameObject->activeSelf() ? sibling->gameObject->GetComponent<PipeCellTouch>() : nullptr;
      float theirs = 0.f;
      // Buy buttons are siblings too; they have no PipeCellTouch and are passed over here.
      if (!other || other == this || !other->Reaches(worldPoint, theirs)) continue;
      // At exactly equal distances, 60 from both centres for example, both cells would otherwise
      // accept; the lower instance id settles it the same way from either side.
      if (theirs < mine || (theirs == mine && other->GetInstanceID() < GetInstanceID())) return false;
    }
    return true;
  }

 private:
  /// Whether the point is inside the area; `distance` is its squared distance from the centre.
  bool Reaches(Vector2 worldPoint, float& distance) {
    platform::RectTransform* rt = rectTransform();
    // Here the distance is left as the caller set it, so it means something only when the answer
    // is true.
    if (!rt) return false;
    // Measured in the cell's own space, so the limits in reference pixels hold at any canvas
    // scale. Distances of two cells can be compared as long as the cells are scaled alike.
    const Vector3 local = transform()->InverseTransformPoint({worldPoint.x, worldPoint.y, 0});
    const Vector2 d = Vector2{local.x, local.y} - rt->rect().center();
    distance = d.x * d.x + d.y * d.y;
    // The limits come from the layout constants, not from the cell's smaller rect: 75 to each side
    // and 90 up and down, edges included.
    return std::abs(d.x) <= layout::kPipeCellTouchWidth * 0.5f &&
           std::abs(d.y) <= layout::kPipeCellTouchHeight * 0.5f;
  }
};

platform::Text* AddLabel(GameObject* g, const platform::Message& text, float size) {
  auto* label = g->AddComponent<platform::Text>();
  label->SetMessage(text);
  label->fontSize = size;
  label->alignment = platform::TextAnchor::MiddleCenter;
  label->outlineWidth = 3.f;
  // Labels sit on buttons, and must let the press through to them.
  label->raycastTarget = false;
  return label;
}

/// A world sprite child of `parent` at a local position.
void WorldSprite(platform::Scene& scene, const char* name, GameObject* parent, Vector3 local,
                 const platform::Sprite* sprite, int order) {
  GameObject* g = scene.CreateGameObject(name, &parent->transform);
  g->transform.localPosition = local;
  auto* sr = g->AddComponent<platform::SpriteRenderer>();
  sr->sprite = sprite;
  sr->sortingOrder = order;
}

/// Local x of pipe i while all four stand: where the hidden ones wait until they are shown.
constexpr float kPipeStartX[layout::kPipeCount] = {-0.5f, -0.5f, 0.5f, 1.5f};

// Fills the panel fields of the parts, which BuildPipes then hands to SpawnerPickMain. Shade and
// panel are separate children of one overlay canvas, the shade made first so that the panel lies
// over it. Both start hidden and have to be shown and hidden together, or the shade would go on
// blocking presses with no panel in sight.
void BuildBuyPanel(platform::Scene& scene, const platform::Canvas& mainCanvas,
                   const platform::SpriteAtlas* atlas, PipeRowParts& parts) {
  GameObject* root = ui::OverlayCanvas(scene, "BuySlotCanvas", mainCanvas, CanvasOrder::BuySlotPanel);

  // The dark background takes every press, so nothing under the panel reacts while it is open.
  GameObject* bg =
      ui::DimLayer(scene, &root->transform, Color(0.02f, 0.03f, 0.06f, 0.65f), "BuySlotShade")->gameObject();
  bg->SetActive(false);

  GameObject* panel = ui::Window(scene, "BuySlotPanel", &root->transform, {0, 60},
                                 {layout::kBuyPanelWidth, layout::kBuyPanelHeight});

  GameObject* title = Element(scene, "Title", &panel->transform, {0, 190}, {640, 90});
  AddLabel(title, platform::Message("New pipe"), 72.f);

  GameObject* pipeIcon = Element(scene, "PipeIcon", &panel->transform, {-150, 40}, {120, 120});
  AddImage(pipeIcon, SpriteOf(atlas, "pipe_mouth"), Color::White())->raycastTarget = false;
  // Same centre as the pipe icon and created after it, so the plus lies on top.
  GameObject* plus = Element(scene, "Plus", &panel->transform, {-150, 40}, {60, 60});
  AddImage(plus, SpriteOf(atlas, "icon_plus"), Color::White())->raycastTarget = false;

  // The coin icon as beside every amount, with a clear gap before the price.
  GameObject* coin = Element(scene, "Coin", &panel->transform, {20, 40}, {80, 80});
  AddImage(coin, SpriteOf(atlas, "icon_coin"), Color::White())->raycastTarget = false;
  GameObject* price = Element(scene, "Price", &panel->transform, {190, 40}, {240, 90});
  parts.priceBuySlotText = AddLabel(price, "", 64.f);
  parts.priceBuySlotText->SetText("0");
  // Overrides the centring of AddLabel: a longer price grows to the right, away from the coin. The
  // coin ends at 20 + 40 = 60 and the price box starts at 190 - 120 = 70.
  parts.priceBuySlotText->alignment = platform::TextAnchor::MiddleLeft;

  GameObject* confirm = Element(scene, "BuyButton", &panel->transform, {0, -170},
                                {layout::kBuyPanelButtonWidth, layout::kBuyPanelButtonHeight});
  AddImage(confirm, SpriteOf(atlas, "button_green"), Color::White(), true);
  parts.btnPanelBuySlot = confirm->AddComponent<platform::Button>();
  // The price reads green or red like every price; the button beats when the coins arrive.
  auto* afford = confirm->AddComponent<AffordPulse>();
  afford->priceText = parts.priceBuySlotText;
  // A Ref instead of the raw pointer, since the function below is kept by another component and
  // may be asked after the button is gone; it then answers false.
  platform::Ref<platform::Button> confirmRef(parts.btnPanelBuySlot);
  // Affordable means that the button can be pressed, so whoever sets interactable also decides the
  // colour of the price and the beat.
  afford->affordable = [confirmRef] {
    const platform::Button* b = confirmRef.Get();
    return b && b->interactable;
  };
  GameObject* confirmLabel = Element(scene, "Label", &confirm->transform, {0, 4}, {380, 110});
  AddLabel(confirmLabel, platform::Message("Buy"), 64.f);

  // A player who cannot pay needs a way out of the panel.
  parts.btnClosePanelBuySlot = ui::CloseCross(scene, &panel->transform, {40, 40}, 144, 72, 0, "CloseButton");
  panel->SetActive(false);

  platform::Ref<GameObject> panelRef(panel), bgRef(bg);
  // Closing only hides the two objects, so the same panel can be opened again. Each is checked on
  // its own, as either may have been destroyed by the time of the click.
  parts.btnClosePanelBuySlot->onClick.Add([panelRef, bgRef] {
    if (panelRef) panelRef->SetActive(false);
    if (bgRef) bgRef->SetActive(false);
  });
  parts.panelBuySlot = panel;
  parts.bgBlackPanelBuySlot = bg;
}

}  // namespace

PipeRowParts BuildPipes(platform::Scene& scene, platform::Canvas& canvas,
                        const platform::SpriteAtlas* atlas) {
  // Lives until the function returns, so it spans the panel and the hiding of the unsold cells as
  // well.
  platform::SceneBuild build(scene);
  PipeRowParts parts;

  // World: the row, its pipes and the picture of the row.
  GameObject* row = scene.CreateGameObject("PipeRow");
  row->transform.localPosition = {layout::kMineCenterX, layout::kPipeRowY, 0.f};
  auto* rowSprite = row->AddComponent<platform::SpriteRenderer>();
  rowSprite->sprite = SpriteOf(atlas, "pipe_body");
  parts.row = row;
  parts.spawnerPickMain = row->AddComponent<SpawnerPickMain>();
  // One template per item id, in id order, so the list can be indexed by item.
  parts.spawnerPickMain->listTemplatePick = MakePickTemplates(atlas);
  parts.spawnerPickMain->maxLivePicks = layout::kMaxLivePicks;

  // A root object of its own, not a child of the row, so moving the row leaves it in place.
  GameObject* picture = scene.CreateGameObject("PipeRowPicture");
  picture->transform.localPosition = {layout::kMineCenterX, layout::kPipePictureY, 0.f};
  parts.rowPicture = picture;

  const platform::Sprite* body = SpriteOf(atlas, "pipe_body");
  const platform::Sprite* mouth = SpriteOf(atlas, "pipe_mouth");
  for (int i = 0; i < layout::kPipeCount; ++i) {
    GameObject* pipe = scene.CreateGameObject(fmt::format("Pipe_{}", i), &row->transform);
    pipe->transform.localPosition = {kPipeStartX[i], 0.f, 0.f};
    // Drawn one order above the body pieces, so the mouth covers the joint.
    WorldSprite(scene, "Mouth", pipe, {0, 0, 0}, mouth, 6);
    // Two body pieces reach past the top of the view.
    WorldSprite(scene, "Body", pipe, {0, layout::kPipeBodyOffsetY, 0}, body, 5);
    // The pieces stand at heights 1 and 2 above the pipe's origin.
    WorldSprite(scene, "BodyTop", pipe, {0, 2.f * layout::kPipeBodyOffsetY, 0}, body, 5);
    parts.pipes.push_back(pipe);
    parts.spawnerPickMain->listPipes.emplace_back(pipe);
  }

  // Interface: a cell and a timer bar over every pipe.
  GameObject* cellLayer = Element(scene, "PipeCells", &canvas.gameObject()->transform, {0, 0}, {0, 0});
  cellLayer->GetComponent<platform::RectTransform>()->StretchToParent();
  parts.pipeCellLayer = cellLayer;

  for (int i = 0; i < layout::kPipeCount; ++i) {
    // The position is only a start; the follower below places the cell over its pipe.
    GameObject* cell = Element(scene, fmt::format("PipeCell_{}", i), &cellLayer->transform, {0, 0},
                               {layout::kPipeCellWidth, layout::kPipeCellHeight});
    cell->tag = std::string(Tags::Slot);
    // The picture takes no touches itself, or its rect would accept points that PipeCellTouch
    // gives to a neighbour.
    AddImage(cell, SpriteOf(atlas, "pipe_cell"), Color::White(), true)->raycastTarget = false;
    cell->AddComponent<PipeCellTouch>();
    auto* follow = cell->AddComponent<FollowWorldTransform>();
    follow->target = parts.pipes[static_cast<size_t>(i)];
    follow->worldOffset = {0.f, layout::kPipeCellOffsetY, 0.f};

    // Centre of the bar below the cell's centre: 70 for half the cell, 6 for the gap and 11 for
    // half the bar give -87. The frame is 8 larger than the bar, so its top edge is at -72, 2
    // under the cell.
    const float barY =
        -(layout::kPipeCellHeight * 0.5f + layout::kProgressGap + layout::kProgressHeight * 0.5f);
    GameObject* frame = Element(scene, "ProgressFrame", &cell->transform, {0, barY},
                                {layout::kProgressWidth + 8.f, layout::kProgressHeight + 8.f});
    AddImage(frame, SpriteOf(atlas, "progress_frame"), Color::White(), true)->raycastTarget = false;
    GameObject* fill = Element(scene, "Progress", &frame->transform, {0, 0},
                               {layout::kProgressWidth, layout::kProgressHeight});
    platform::Image* bar = AddImage(fill, SpriteOf(atlas, "progress_fill"), Color::White());
    bar->type = platform::Image::Type::Filled;
    bar->fillMethod = platform::Image::FillMethod::Horizontal;
    // Empty at first; the spawner holds this image as imgProgress.
    bar->fillAmount = 0.f;
    bar->raycastTarget = false;

    auto* slot = cell->AddComponent<Slot>();
    // Pipe slots are numbered on from kBoardCells, while idPipe below stays the plain pipe number
    // from 0 to 3.
    slot->id = layout::kBoardCells + i;
    auto* spawner = cell->AddComponent<SpawnerController>();
    spawner->slot = slot;
    spawner->imgProgress = bar;
    spawner->idPipe = i;
    // The slot calls this on a change of state, which ties the cell's content to its spawner.
    // Through the Ref it does nothing once the spawner is destroyed.
    slot->onStateChanged = [pipe = platform::Ref<SpawnerController>(spawner)](bool empty) {
      if (SpawnerController* p = pipe.Get()) p->UpdateSlot(empty);
    };

    // These three lists and parts.pipes run in step: index i is the same pipe in each.
    parts.pipeCells.push_back(slot);
    parts.spawners.push_back(spawner);
    parts.progressImages.push_back(bar);
  }

  // The extra slots for sale: each buy button waits right of the last pipe shown until then.
  for (int k = 0; k < layout::kBuyableSlots; ++k) {
    // A follower needs a world object to follow, and a slot for sale has no shown pipe yet. As a
    // child of the row, the anchor moves with it.
    GameObject* anchor = scene.CreateGameObject(fmt::format("BuySlotAnchor_{}", k), &row->transform);
    anchor->transform.localPosition = {layout::kBuySlotButtonX[k], 0.f, 0.f};
    // The follower moves this group and the button rests at its centre, so hiding the group takes
    // the button with it.
    GameObject* group = Element(scene, fmt::format("BuySlot_{}", k), &cellLayer->transform, {0, 0},
                                {layout::kBuySlotButtonSize, layout::kBuySlotButtonSize});
    auto* follow = group->AddComponent<FollowWorldTransform>();
    follow->target = anchor;
    follow->worldOffset = {0.f, layout::kPipeCellOffsetY, 0.f};
    GameObject* buttonObj = Element(scene, "Button", &group->transform, {0, 0},
                                    {layout::kBuySlotButtonSize, layout::kBuySlotButtonSize});
    AddImage(buttonObj, SpriteOf(atlas, "button_green"), Color::White(), true);
    auto* button = buttonObj->AddComponent<platform::Button>();
    GameObject* icon = Element(scene, "Plus", &buttonObj->transform, {0, 0}, {64, 64});
    AddImage(icon, SpriteOf(atlas, "icon_plus"), Color::White())->raycastTarget = false;

    SlotBuyItem item;
    item.parentObj = group;
    // Cell 0 belongs to the base pipe and is not for sale, so button k opens cell k + 1: button 0
    // cell 1, button 2 cell 3. There must be at least one more pipe than buyable slots, or the
    // index runs past the list.
    item.slot = parts.pipeCells[static_cast<size_t>(k) + 1]->gameObject();
    item.btnBuy = button;
    parts.spawnerPickMain->listBtnBuySlot.push_back(item);
    parts.buySlotButtons.push_back(button);
  }
  // Pipe cells of slots not bought yet stay unborn until the row shows them.
  for (size_t i = 1; i < parts.pipeCells.size(); ++i) parts.pipeCells[i]->gameObject()->SetActive(false);

  // Has to come before the lines below, which copy the panel, shade, price and button it puts into
  // the parts.
  BuildBuyPanel(scene, canvas, atlas, parts);
  SpawnerPickMain* main = parts.spawnerPickMain;
  main->panelBuySlot = parts.panelBuySlot;
  main->bgBlackpanelBuySlot = parts.bgBlackPanelBuySlot;
  main->priceBuySlotText = parts.priceBuySlotText;
  main->btnPanelBuySlot = parts.btnPanelBuySlot;
  return parts;
}

}  // namespace game
