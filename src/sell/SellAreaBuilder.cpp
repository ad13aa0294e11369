/*
 * Assembles the sell area from code: walls, sale trigger, gates, collector, floor and the
 * interface bars. BuildSellArea sets up the physics layers first, because the sensor boxes take
 * their layer numbers from the result, then hangs the world parts under one root object. Small
 * helpers make pictures, labels and boxes; two larger ones build the canvas panels. The collector
 * component is created before those panels, since they write their texts, images and slider
 * straight into its fields. Pointers that other parts wire up go back in SellAreaObjects.
 */
#include "sell/SellAreaBuilder.h"

#include <algorithm>
#include <string>

#include "base/PhysicsLayers.h"
#include "base/Tags.h"
#include "base/UiKit.h"
#include "feedback/WorldText.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Assets.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "sell/CollectCoin.h"
#include "sell/LevelUpFlash.h"
#include "sell/MoneyMultiplier.h"
#include "sell/RotateMultiple.h"
#include "sell/SellAreaLayout.h"
#include "sell/SellOreToMoney.h"

namespace game {

using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using platform::Vector3;
namespace sl = sell_layout;

namespace {

constexpr platform::Color kInk = platform::Color::Hex(0x1a1423ff);

const platform::Sprite* Find(const std::string& name) {
  return platform::Assets::Get().GetSprite(name);
}

// The sprite gets a child object of its own, so its scale stretches the picture and leaves the
// parent's collider alone.
platform::SpriteRenderer* Picture(platform::Scene& scene, GameObject* parent, const char* name,
                                  const std::string& sprite, Vector3 local, Vector3 scale, int order) {
  GameObject* g = scene.CreateGameObject(name, &parent->transform);
  g->transform.localPosition = local;
  g->transform.localScale = scale;
  auto* r = g->AddComponent<platform::SpriteRenderer>();
  r->sprite = Find(sprite);
  r->sortingOrder = order;
  return r;
}

// World text drawn among the sprites, unlike ui::Label, which serves the canvas panels. Order 40
// keeps it above the pictures built here, the highest being the spinners at 11.
WorldText* Label(platform::Scene& scene, GameObject* parent, const platform::Message& text, float size,
                 platform::Color color) {
  GameObject* g = scene.CreateGameObject("Label", &parent->transform);
  auto* t = g->AddComponent<WorldText>();
  t->SetMessage(text);
  t->size = size;
  t->sortingOrder = sl::kOrderLabels;
  t->style.color = color;
  t->style.outlineWidth = 0.06f;
  t->style.outlineColor = kInk;
  return t;
}

/// A static box on a layer.
GameObject* Box(platform::Scene& scene, GameObject* parent, const char* name, Vector2 center, Vector2 size,
                int layer, bool trigger) {
  GameObject* g = scene.CreateGameObject(name, &parent->transform);
  g->transform.localPosition = Vector3(center.x, center.y, 0.f);
  // A negative number leaves the object on the layer it was created with; 0 is the Default layer,
  // used by the walls and the floor.
  if (layer >= 0) g->layer = layer;
  auto* box = g->AddComponent<platform::BoxCollider2D>();
  box->SetSize(size);
  box->SetIsTrigger(trigger);
  return g;
}

void Wall(platform::Scene& scene, GameObject* parent, const char* name, float x, const char* sprite) {
  const float height = sl::kWallTopY - sl::kWallBottomY;
  GameObject* wall = Box(scene, parent, name, Vector2(x, (sl::kWallTopY + sl::kWallBottomY) * 0.5f),
                         Vector2(sl::kWallThickness, height), 0, false);
  wall->tag = std::string(Tags::Wall);
  // One brick per unit, centred half a unit in: y runs from -52.5 to -35.5, 18 bricks. The wall's
  // own y of -44 is taken off because the bricks are its children, so the first sits at local
  // -8.5.
  for (float y = sl::kWallBottomY + 0.5f; y < sl::kWallTopY; y += 1.f) {
    Picture(scene, wall, "Brick", sprite, Vector3(0.f, y - wall->transform.localPosition.y, 0.f),
            Vector3(1.f, 1.f, 1.f), sl::kOrderBack);
  }
}

// One row of the gate table in BuildSellArea. Sliding and blinking are not part of it; they are
// set on the finished component.
struct GateSetup {
  const char* name;
  sl::GateSpot spot;
  TypeMultiplier type;
  int value;
  const char* sprite;
  bool spinners;
};

// The trigger and the MoneyMultiplier share one object, so the gate itself receives the trigger's
// callbacks; picture, label and stars are children and move with it.
MoneyMultiplier* Gate(platform::Scene& scene, GameObject* parent, int moneySensor, const GateSetup& s) {
  GameObject* g = Box(scene, parent, s.name, Vector2(s.spot.x, s.spot.y),
                      Vector2(s.spot.width, sl::kGateHeight), moneySensor, true);
  // The 12-pixel gate picture stretched over the band, on a child so that the trigger keeps its
  // own size; the gate finds it to blink it.
  const float unit = 12.f / 16.f;
  // The picture is 12 / 16 = 0.75 units wide, so a gate 3 wide needs an x scale of 3 / 0.75 = 4.
  Picture(scene, g, "GatePicture", s.sprite, Vector3(),
          Vector3(s.spot.width / unit, sl::kGateHeight / unit, 1.f), sl::kOrderGates);
  auto* gate = g->AddComponent<MoneyMultiplier>();
  gate->typeMultiplier = s.type;
  gate->value = s.value;
  gate->subtractionValueText = Label(scene, g, "", sl::kGateLabelSize, platform::Color::White());
  if (s.spinners) {
    // One star at each end: local x -1.5 and 1.5 on a gate 3 wide. The right one turns the other
    // way, so the pair mirrors.
    for (float side : {-1.f, 1.f}) {
      platform::SpriteRenderer* star =
          Picture(scene, g, "Spinner", "icon_star", Vector3(side * (s.spot.width * 0.5f), 0.f, 0.f),
                  Vector3(sl::kSpinnerScale, sl::kSpinnerScale, 1.f), sl::kOrderGates + 1);
      auto* spin = star->gameObject()->AddComponent<RotateMultiple>();
      spin->rotateAmount = Vector3(0.f, 0.f, sl::kSpinnerSpeed);
      spin->inverseRotate = side > 0.f;
    }
  }
  return gate;
}

/// Piles of the level's ore beside the collector: richer ore as the levels go on.
platform::Template DecorationTemplate(int index) {
  // The index is captured by value because the recipe is stored in the collector's lists and can
  // run long after this call.
  return [index](GameObject& root) {
    root.name = "SellBlock" + std::to_string(index);
    // Indexes past the last ore tag keep showing that last ore, so the lookup below stays inside
    // the array. The second world's list asks for indexes up to 14 + 4 = 18.
    const int ore = std::clamp(index, 0, static_cast<int>(Tags::OreTags.size()) - 1);
    const std::string sprite = "ore_" + std::string(Tags::OreTags[static_cast<size_t>(ore)]);
    const Vector2 pile[] = {{-0.5f, 0.f}, {0.5f, 0.f}, {0.f, 0.7f}};
    for (float side : {-1.f, 1.f}) {
      for (Vector2 p : pile) {
        GameObject* g = root.scene()->CreateGameObject("Ore", &root.transform);
        // A pile's middle lies 5.25 - 1 = 4.25 units from the centre, so its ores stand 3.75, 4.25
        // and 4.75 out, the one at 4.25 raised by 0.7.
        g->transform.localPosition = Vector3(side * (sl::kWallHalfGap - 1.f) + p.x, p.y, 0.f);
        g->transform.localScale = Vector3(2.f, 2.f, 1.f);
        auto* r = g->AddComponent<platform::SpriteRenderer>();
        r->sprite = Find(sprite);
        r->sortingOrder = sl::kOrderBack + 1;
      }
    }
  };
}

// Needs a collector that already exists, as its fields are filled in here. The rows are placed by
// hand: the first covers 14 to 104 below the panel's top, the second 112 to 196 of the 214
// available.
void BuildLevelPanel(platform::Scene& scene, platform::Transform* canvas, CollectCoin* collector,
                     SellAreaObjects& out) {
  // Anchored to both sides of the canvas, so the width is a difference: 16 on the left and 182 on
  // the right give -198, and a canvas 1080 wide gets a panel of 882.
  GameObject* panel =
      ui::Element(scene, "LevelProgressPanel", canvas, {0.f, 1.f}, {1.f, 1.f}, {0.f, 1.f},
                  {16.f, sl::kLevelPanelTop}, {-(16.f + sl::kLevelPanelRightInset), sl::kLevelPanelHeight});
  ui::Panel(panel, "panel");
  out.levelPanel = panel;

  // The level-up flash: over everything on this canvas, clear and hidden until a level rises.
  GameObject* flashObj = ui::Element(scene, "LevelUpFlash", canvas, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f},
                                     {0.f, 0.f}, {0.f, 0.f});
  auto* flashImg = flashObj->AddComponent<platform::Image>();
  flashImg->color = platform::Color(1.f, 1.f, 0.92f, 0.f);
  flashImg->raycastTarget = false;
  flashObj->SetActive(false);
  // The component sits on the panel and not on the flash object, which starts inactive; a
  // component there would be inactive with it.
  auto* levelUp = panel->AddComponent<LevelUpFlash>();
  levelUp->flash = flashImg;
  levelUp->punchTarget = panel;

  // First row: the level, its bar, the prize with a coin.
  GameObject* levelArea = ui::Element(scene, "Level", &panel->transform, {0.f, 1.f}, {0.f, 1.f}, {0.f, 1.f},
                                      {28.f, -14.f}, {230.f, 90.f});
  collector->levelText = ui::Label(scene, &levelArea->transform, platform::Message("Level {0}").Args(1), 56,
                                   platform::TextAnchor::MiddleLeft, 0);

  GameObject* prizeArea = ui::Element(scene, "Prize", &panel->transform, {1.f, 1.f}, {1.f, 1.f}, {1.f, 1.f},
                                      {-28.f, -14.f}, {220.f, 90.f});
  GameObject* coin = ui::Element(scene, "CoinIcon", &prizeArea->transform, {1.f, 0.5f}, {1.f, 0.5f},
                                 {1.f, 0.5f}, {0.f, 0.f}, {76.f, 76.f});
  ui::Icon(coin, "icon_coin");
  // Stretched over the prize area but 86 narrower and kept to the left: 220 - 86 = 134 for the
  // number, then a gap of 10 and the coin's 76.
  GameObject* prizeText = ui::Element(scene, "PrizeText", &prizeArea->transform, {0.f, 0.f}, {1.f, 1.f},
                                      {0.f, 0.5f}, {0.f, 0.f}, {-86.f, 0.f});
  collector->prizeMoneyText =
      ui::Label(scene, &prizeText->transform, "0", 56, platform::TextAnchor::MiddleRight, 0);
  collector->prizeMoneyText->color = ui::kGold;

  // The level area ends at 28 + 230 = 258 and the prize begins 28 + 220 = 248 from the right. The
  // shift of 5 evens out that difference: the bar starts at 270 and stops 260 from the right, 12
  // clear of both.
  GameObject* levelBar = ui::Element(scene, "LevelBar", &panel->transform, {0.f, 1.f}, {1.f, 1.f},
                                     {0.5f, 1.f}, {5.f, -18.f}, {-530.f, 82.f});
  ui::Panel(levelBar, "progress_frame");
  GameObject* fill = ui::Element(scene, "Fill", &levelBar->transform, {0.f, 0.f}, {1.f, 1.f}, {0.5f, 0.5f},
                                 {0.f, 0.f}, {-20.f, -20.f});
  auto* fillImg = fill->AddComponent<platform::Image>();
  fillImg->sprite = Find("progress_fill");
  // A filled image shows the share of its sprite given by fillAmount, so this bar grows by
  // revealing the picture; the world bar below goes through a Slider instead.
  fillImg->type = platform::Image::Type::Filled;
  fillImg->fillMethod = platform::Image::FillMethod::Horizontal;
  fillImg->fillAmount = 0.f;
  fillImg->raycastTarget = false;
  collector->progressImg = fillImg;
  collector->progressText = ui::Label(scene, &levelBar->transform, "0/0", 46);

  // Second row: the world's title and its slider.
  GameObject* worldTitle = ui::Element(scene, "WorldTitle", &panel->transform, {0.f, 1.f}, {0.f, 1.f},
                                       {0.f, 1.f}, {28.f, -112.f}, {230.f, 84.f});
  collector->progressWorldTitleText =
      ui::Label(scene, &worldTitle->transform, platform::Message("World {0}").Args(1), 52,
                platform::TextAnchor::MiddleLeft, 0);
  // Pinned 28 from the right edge and 286 narrower than the panel, so its left edge lands at 286 -
  // 28 = 258, where the title area ends.
  GameObject* worldBar = ui::Element(scene, "WorldBar", &panel->transform, {0.f, 1.f}, {1.f, 1.f}, {1.f, 1.f},
                                     {-28.f, -114.f}, {-286.f, 78.f});
  ui::Panel(worldBar, "progress_frame");
  GameObject* worldFill = ui::Element(scene, "Fill", &worldBar->transform, {0.f, 0.f}, {1.f, 1.f},
                                      {0.f, 0.5f}, {0.f, 0.f}, {0.f, 0.f});
  ui::Panel(worldFill, "progress_fill_blue")->raycastTarget = false;
  auto* slider = worldBar->AddComponent<platform::Slider>();
  slider->fillRect = worldFill->GetComponent<platform::RectTransform>();
  slider->interactable = false;
  collector->progressWorldSlider = slider;
  collector->progressWorldText = ui::Label(scene, &worldBar->transform, "0 / 1000", 44);
}

// Builds the window once and leaves it switched off. The Continue button gets no action here; it
// goes out through SellAreaObjects for the caller to wire.
void BuildWorldCompletedPanel(platform::Scene& scene, platform::Transform* canvas, CollectCoin* collector,
                              SellAreaObjects& out) {
  // Its own canvas over every other panel and button: nothing may cover or pre-empt Continue
  // while the world stands still.
  Transform* parent = canvas;
  // Without a Canvas component on the given object there is nothing to model the overlay on, so
  // the panel goes directly under that object.
  if (const auto* like = canvas->gameObject->GetComponent<platform::Canvas>())
    parent =
        &ui::OverlayCanvas(scene, "World Completed Canvas", *like, CanvasOrder::WorldCompletedPanel)->transform;
  GameObject* shade = ui::Fill(scene, "WorldCompletedPanel", parent);
  ui::Dim(shade, platform::Color(0.f, 0.f, 0.f, 0.7f));
  GameObject* box = ui::Window(scene, "Box", &shade->transform, {0.f, 0.f}, {900.f, 760.f});
  // The two headers take turns: the second after every world is done.
  auto title = [&](const char* name, const platform::Message& text, float size) {
    // The title's parent object is handed back, not the text, so switching a header off takes
    // everything under that parent with it.
    return ui::WindowTitle(scene, &box->transform, text, size, ui::kGold, 60, 150, 40, name)->transform()->parent()
        ->gameObject;
  };
  GameObject* header = title("Header", platform::Message("World complete!"), 92);
  GameObject* headerNew = title("HeaderNew", platform::Message("Every world done! Once more?"), 80);
  headerNew->SetActive(false);
  GameObject* body = ui::Centered(scene, "Text", &box->transform, {0.f, 30.f}, {780.f, 260.f});
  platform::Text* text = ui::Label(scene, &body->transform,
                                   platform::Message("Your coins and tickets stay.\nA new mine awaits."), 56);
  text->wrap = true;
  out.worldCompletedContinue =
      ui::LabelButton(scene, "Continue", &box->transform, {0.f, -250.f}, {520.f, 170.f}, "button_green",
                      platform::Message("Continue"), 72);
  // Box, headers and button all hang under the shade, so this one switch shows or hides the whole
  // window.
  shade->SetActive(false);
  collector->panelWorldCompleted = shade;
  collector->panelWorldCompletedHeader = header;
  collector->panelWorldCompletedHeaderNew = headerNew;
  out.worldCompletedPanel = shade;
  out.worldCompletedBox = box;
}

}  // namespace

SellAreaObjects BuildSellArea(platform::Scene& scene, platform::Transform* canvasParent) {
  const MainPhysicsLayers layers = SetupMainPhysicsLayers();
  SellAreaObjects out;
  platform::SceneBuild build(scene);

  // The layout's world coordinates are used as local positions under this root, so it has to stay
  // at the origin for the two to agree.
  GameObject* root = scene.CreateGameObject("SellArea");
  out.root = root;
  const float cx = sl::kCenterX;
  // Wall centres lie 5.25 + 0.5 = 5.75 from the middle, which puts the inner faces exactly 5.25
  // out.
  Wall(scene, root, "SellWallLeft", cx - sl::kWallHalfGap - sl::kWallThickness * 0.5f, "shaft_wall_left");
  Wall(scene, root, "SellWallRight", cx + sl::kWallHalfGap + sl::kWallThickness * 0.5f, "shaft_wall_right");

  // The sale point: ore only (OreSensor), under the machine's whole rail.
  GameObject* sale = Box(scene, root, "SalePoint", Vector2(cx, sl::kSalePointY),
                         Vector2(sl::kSaleTriggerWidth, sl::kSaleTriggerHeight), layers.oreSensor, true);
  // Scales of 6 and 1.5 make the 1.5 x 1 picture 9 x 1.5. Lowered by 0.6, it reaches from 0.15
  // above the trigger's centre to 1.35 below.
  Picture(scene, sale, "SalePicture", "sale_point", Vector3(0.f, sl::kSalePictureOffsetY, 0.f),
          Vector3(sl::kSalePictureScaleX, sl::kSalePictureScaleY, 1.f), sl::kOrderBack);
  out.salePoint = sale->AddComponent<SellOreToMoney>();
  WorldText* sellLabel = Label(scene, sale, platform::Message("Sell"), 0.8f, ui::kSell);
  sellLabel->transform()->localPosition = Vector3(0.f, sl::kSalePictureOffsetY, 0.f);
  out.salePoint->sellText = sellLabel;

  // The gates: money only (MoneySensor).
  const GateSetup gates[] = {
      {"GateMultiplier", sl::kMultiplierGate, TypeMultiplier::Multiplier, sl::kMultiplierValue,
       "gate_multiply", true},
      {"GateSubtraction", sl::kSubtractionGate, TypeMultiplier::Subtraction, sl::kSubtractionValue,
       "gate_swallow", false},
      {"GateSliding", sl::kSlidingGate, TypeMultiplier::Addition, sl::kSlidingValue, "gate_add", true},
  };
  // Gates are appended in table order and the next line takes the last one as the sliding gate; a
  // row added after it would receive the slide and blink settings instead.
  for (const GateSetup& g : gates) out.gates.push_back(Gate(scene, root, layers.moneySensor, g));
  MoneyMultiplier* sliding = out.gates.back();
  // The gate swings 3 units either side of its centre and is 3 wide, so its ends reach 4.5 out,
  // 0.75 short of the walls.
  sliding->isMove = true;
  sliding->centerXPos = sl::kSlidingGate.x;
  sliding->blink = true;
  sliding->timeDelayBlink = sl::kSlidingBlinkDelay;
  sliding->startTimeDelay = sl::kSlidingBlinkStart;

  // The collector across the bottom, the floor under it.
  GameObject* collectorObject =
      Box(scene, root, "Collector", Vector2(cx, sl::kCollectorY),
          Vector2(sl::kCollectorWidth, sl::kCollectorHeight), layers.moneySensor, true);
  Picture(scene, collectorObject, "CollectorPicture", "collector", Vector3(0.f, -0.3f, 0.f),
          Vector3(sl::kCollectorWidth / 1.5f, sl::kCollectorPictureScaleY, 1.f), sl::kOrderGates);
  // The floor's top is at -52.2 + 0.5 = -51.7, just under the trigger's lower edge at -51.5, so
  // falling money meets the collector first. The width of 12.5 reaches the outer faces of both
  // walls, leaving no gap in the corners.
  Box(scene, root, "SellFloor", Vector2(cx, sl::kFloorY), Vector2(sl::kCollectorWidth + 2.f, 1.f), 0, false);
  CollectCoin* collector = collectorObject->AddComponent<CollectCoin>();
  out.collector = collector;
  GameObject* decoration = scene.CreateGameObject("SellBlock", &root->transform);
  decoration->transform.localPosition = Vector3(cx, sl::kDecorationY, 0.f);
  collector->parentLvlSpawnTemplate = decoration;
  for (int i = 0; i < sl::kDecorationTemplates; ++i) {
    collector->listTemplatesLvl.push_back(DecorationTemplate(i));
    // The second world starts from richer ore.
    collector->listTemplatesLvlWorld2.push_back(DecorationTemplate(i + 4));
  }

  // Without a canvas the panel pointers in the result stay null and the collector's interface
  // fields are not set here.
  if (canvasParent) {
    BuildLevelPanel(scene, canvasParent, collector, out);
    BuildWorldCompletedPanel(scene, canvasParent, collector, out);
  }
  return out;
}

}  // namespace game
