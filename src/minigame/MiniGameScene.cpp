/*
 * Assembles the mini-game scene in code: BuildMiniGameScene sets up the camera, the field and the
 * pillar, then the catch zone, the canvas and the scene switch, with small helpers for the
 * repeated pieces. ResourceCollect on the catch zone is the hub: it exists before the interface,
 * so that each label, bar and panel can be handed to it as it is made. The start button calls its
 * OnStartGame, and the finish panel's button asks SceneController to go back to the main scene.
 * The bricks come from a Tiled map on disk; when it can't be used, an error is logged and the
 * scene is still built with an empty field.
 */
#include "minigame/MiniGameScene.h"

#include <string>
#include <vector>

#include "base/CanvasOrder.h"
#include "base/Tags.h"
#include "base/UiKit.h"
#include "economy/EconomyBuilder.h"
#include "minigame/MiniGameLayout.h"
#include "minigame/MiniPickController.h"
#include "minigame/MovePillar.h"
#include "minigame/ResourceCollect.h"
#include "minigame/SceneController.h"
#include "minigame/TileMapHealth.h"
#include "minigame/TutorMiniGame.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tilemap/Grid.h"
#include "platform/tilemap/TiledLoader.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/tilemap/TilemapCollider2D.h"
#include "platform/tilemap/TilemapRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

namespace fs = std::filesystem;
namespace mg = minigame_layout;
using namespace platform;

namespace {

constexpr Color kBackground = Color::Hex(0x141826FF);

// The position is local to the parent, so a group of pictures moves with its root. The renderer is
// returned for callers that still need to reach the picture's object, as BuildPillar does.
SpriteRenderer* Picture(Scene& scene, Transform* parent, const char* name, const char* sprite, Vector3 at,
                        int order) {
  GameObject* g = scene.CreateGameObject(name, parent);
  g->transform.localPosition = at;
  auto* r = g->AddComponent<SpriteRenderer>();
  r->sprite = Assets::Get().GetSprite(sprite);
  r->sortingOrder = order;
  return r;
}

/// A solid box of wall tiles (Default layer: picks and money bounce off it), tagged Wall.
GameObject* Solid(Scene& scene, const char* name, float cx, float cy, int w, int h, const char* sprite) {
  GameObject* g = scene.CreateGameObject(name);
  g->tag = std::string(Tags::Wall);
  g->transform.localPosition = {cx, cy, 0};
  // The tiles are centred on the object: w = 10 gives x offsets from -4.5 to 4.5, and h = 1 gives
  // a y offset of 0.
  for (int x = 0; x < w; ++x)
    for (int y = 0; y < h; ++y)
      Picture(scene, &g->transform, "Tile", sprite, {x - (w - 1) * 0.5f, y - (h - 1) * 0.5f, 0},
              mg::kOrderWalls);
  // One box covers all the tiles, so there are no seams between colliders for a pick to catch on
  // as it slides along.
  auto* box = g->AddComponent<BoxCollider2D>();
  box->SetSize({static_cast<float>(w), static_cast<float>(h)});
  return g;
}

// Adding 0.5 puts each picture in the middle of its cell, so the rock covers x from -56 to -44 and
// y from -12 to 10. That is more than the camera shows in height (-10.5 to 7.5). Widen these
// ranges if the camera's size or position changes.
void BuildBackdrop(Scene& scene) {
  GameObject* root = scene.CreateGameObject("MiniGame Backdrop");
  for (int y = -12; y <= 9; ++y)
    for (int x = -56; x <= -45; ++x)
      Picture(scene, &root->transform, "Rock", "rock_bg", {x + 0.5f, y + 0.5f, 0}, mg::kOrderBackdrop);
}

// Gives back a map only if it holds the brick layer; BuildBricks relies on that and dereferences
// FindLayer without a check of its own. An absent map, a failed load and a map without the layer
// all end in nullopt.
std::optional<TiledMap> LoadBricks() {
  std::optional<fs::path> path = FindBrickMap();
  if (!path) {
    LogError("MiniGame: no brick map '{}' in {}; the field is empty", mg::kBrickMapFile, Assets::Dir().string());
    return std::nullopt;
  }
  TiledLoadOptions options;
  // The order matters, since a name is known by its place in the list: the ores keep the order of
  // Tags::OreTags and "None" comes right after the last of them.
  options.typeOreNames.assign(Tags::OreTags.begin(), Tags::OreTags.end());
  options.typeOreNames.emplace_back("None");
  std::optional<TiledMap> map = LoadTiledMap(path->string(), options);  // logs its error
  if (map && !map->FindLayer(mg::kBrickLayer)) {
    LogError("{}: no tile layer '{}'; the field is empty", path->string(), mg::kBrickLayer);
    return std::nullopt;
  }
  return map;
}

TileMapHealth* BuildBricks(Scene& scene, int tilesLayer) {
  GameObject* grid = scene.CreateGameObject("MiniGame Grid");
  grid->AddComponent<Grid>();
  GameObject* o = scene.CreateGameObject("Bricks", &grid->transform);
  o->tag = std::string(Tags::Wall);
  o->layer = tilesLayer;
  auto* map = o->AddComponent<Tilemap>();
  auto* renderer = o->AddComponent<TilemapRenderer>();
  renderer->sortingOrder = mg::kOrderBricks;
  renderer->atlas = &Assets::Get().atlas();
  // The tiles go in before the collider and the health component are attached, so both are added
  // to a map that is already filled. Without a usable map the same components are attached to an
  // empty one.
  if (std::optional<TiledMap> tiled = LoadBricks()) ApplyLayer(*tiled->FindLayer(mg::kBrickLayer), *map);
  o->AddComponent<TilemapCollider2D>();
  return o->AddComponent<TileMapHealth>();
}

// Returns a recipe that MovePillar::SpawnPick runs for every launch, long after this function has
// ended, so it captures the layer by value. The recipe leaves the pick unfinished: the tag, the
// collider and the velocity are added by SpawnPick.
Template PickTemplate(int pickLayer) {
  return [pickLayer](GameObject& root) {
    root.name = "MiniPick";
    root.layer = pickLayer;
    auto* rb = root.AddComponent<Rigidbody2D>();
    rb->SetGravityScale(0.f);
    rb->SetAngularDrag(mg::kPickAngularDrag);
    // Continuous detection sweeps the body between physics steps; with discrete steps a small fast
    // pick could pass through a thin collider such as the half-unit pillar.
    rb->SetCollisionDetectionMode(CollisionDetectionMode2D::Continuous);
    root.AddComponent<MiniPickController>();
    // The picture is a child so that its 0.8 scale shrinks only the sprite; on the root it would
    // shrink the collider as well.
    GameObject* picture = root.scene()->CreateGameObject("Picture", &root.transform);
    picture->transform.localScale = {0.8f, 0.8f, 1.f};
    auto* r = picture->AddComponent<SpriteRenderer>();
    // A default picture: SpawnPick replaces it when its list has a sprite for the level.
    r->sprite = Assets::Get().GetSprite("pick_1");
    r->sortingOrder = mg::kOrderPicks;
  };
}

MovePillar* BuildPillar(Scene& scene, int pickLayer, Camera* camera) {
  GameObject* g = scene.CreateGameObject("Pillar");
  g->layer = pickLayer;  // picks bounce off it; falling money passes it on to the catch zone
  g->transform.localPosition = {mg::kFieldCenterX, mg::kPillarY, 0};
  SpriteRenderer* r = Picture(scene, &g->transform, "Picture", "pillar", {}, mg::kOrderPillar);
  r->gameObject()->transform.localScale = {1.f, 1.f, 1.f};
  auto* rb = g->AddComponent<Rigidbody2D>();
  // A kinematic body isn't pushed by the picks that hit it, so its place is decided only by MoveTo
  // and the dip tween, while contacts with the dynamic picks are still reported.
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  auto* box = g->AddComponent<BoxCollider2D>();
  box->SetSize({mg::kPillarWidth, mg::kPillarHeight});
  auto* pillar = g->AddComponent<MovePillar>();
  pillar->templatePick = PickTemplate(pickLayer);
  // Loads pick_0 to pick_16. SpawnPick looks up level + 1, so the order here must stay that of the
  // sprite numbers.
  for (int i = 0; i < 17; ++i)
    pillar->listSpritePick.push_back(Assets::Get().GetSprite("pick_" + std::to_string(i)));
  pillar->physicMaterialPick = PhysicsMaterial2D{mg::kPickFriction, mg::kPickBounciness};
  // With h = 0.3 the outline runs counter-clockwise through (-0.3, -0.3), (0, -0.36), (0.36, 0),
  // (0.3, 0.3), (0, 0.36) and (-0.36, 0): a convex shape about 0.85 long on the rising diagonal
  // and 0.51 across it.
  const float h = mg::kPickHalf;
  pillar->pickOutline = {{-h, -h}, {0, -h * 1.2f}, {h * 1.2f, 0}, {h, h}, {0, h * 1.2f}, {-h * 1.2f, 0}};
  pillar->cameraMiniGame = camera;
  return pillar;
}

/// A label of the top bar with an icon on its left.
Text* IconLabel(Scene& scene, Transform* parent, const char* name, const char* icon, Vector2 anchor,
                Vector2 pos, Vector2 size, const std::string& text) {
  GameObject* box = ui::Element(scene, name, parent, anchor, anchor, anchor, pos, size);
  ui::Panel(box, "panel_dark");
  GameObject* ic =
      ui::Element(scene, "Icon", &box->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, {84, 84});
  ui::Icon(ic, icon);
  // Stretched over the box: the text starts at 104, 8 pixels past the icon's right edge (12 + 84 =
  // 96), and being 116 narrower than the box it ends 12 short of the right side. In the 400-wide
  // purse that is 104 to 388.
  GameObject* label =
      ui::Element(scene, "Text", &box->transform, {0, 0}, {1, 1}, {0, 0.5f}, {104, 0}, {-116, 0});
  return ui::Label(scene, &label->transform, text, 58, TextAnchor::MiddleLeft, 0);
}

}  // namespace

// The error_code overload turns a file system error into "not found" instead of an exception, so
// the result is either a regular file or nullopt.
std::optional<fs::path> FindBrickMap() {
  const fs::path relative(mg::kBrickMapFile);
  const fs::path p = Assets::Dir() / relative;
  std::error_code ec;
  if (fs::is_regular_file(p, ec)) return p;
  return std::nullopt;
}

// The order of the steps carries the wiring: the camera comes before the pillar that aims through
// it, the pillar before the catch zone that drives it, and the catch zone before the widgets it
// updates.
void BuildMiniGameScene(Scene& scene) {
  const MainPhysicsLayers layers = SetupMainPhysicsLayers();
  SceneBuild build(scene);

  GameObject* camObj = scene.CreateGameObject("MiniGame Camera");
  camObj->transform.localPosition = {mg::kFieldCenterX, mg::kCameraY, -10};
  auto* camera = camObj->AddComponent<Camera>();
  // Half the visible height: 9 shows 18 units, and on a 9:16 screen 18 * 9 / 16 = 10.125 units
  // across, just over the 10 units between the outer faces of the walls.
  camera->orthographicSize = mg::kCameraSize;
  camera->backgroundColor = kBackground;
  camera->depth = 1.f;

  BuildBackdrop(scene);
  // Solid takes whole tiles, so 5.5 - (-10) = 15.5 is cut to 15.
  const int wallHeight = static_cast<int>(mg::kCeilingY - mg::kWallBottomY);
  const float wallMidY = (mg::kCeilingY + mg::kWallBottomY) * 0.5f;
  Solid(scene, "Wall Left", mg::kWallLeftX, wallMidY, 1, wallHeight, "shaft_wall_left");
  Solid(scene, "Wall Right", mg::kWallRightX, wallMidY, 1, wallHeight, "shaft_wall_right");
  // Ten units around x = -50 reach from -55 to -45, the outer faces of both walls. The half unit
  // up puts the ceiling's lower face at kCeilingY, and the half unit down in the next call puts
  // the floor's upper face at kFloorY.
  Solid(scene, "Ceiling", mg::kFieldCenterX, mg::kCeilingY + 0.5f, 10, 1, "shaft_wall");
  Solid(scene, "Floor", mg::kFieldCenterX, mg::kFloorY - 0.5f, 10, 1, "shaft_wall");
  // A negative layer means that it isn't defined; the object then goes on layer 0 rather than on
  // an invalid index.
  BuildBricks(scene, layers.mineTiles >= 0 ? layers.mineTiles : 0);
  MovePillar* pillar = BuildPillar(scene, layers.pick >= 0 ? layers.pick : 0, camera);

  GameObject* zone = scene.CreateGameObject("Catch Zone");
  zone->transform.localPosition = {mg::kFieldCenterX, mg::kCatchZoneY, 0};
  auto* trigger = zone->AddComponent<BoxCollider2D>();
  // Eight units fill the gap between the inner faces of the walls (-54 to -46), so nothing can
  // fall past the side of the zone. In height it covers -9.5 to -8.5, directly on top of the
  // floor.
  trigger->SetSize({8.f, mg::kCatchZoneHeight});
  // As a trigger it lets bodies in and reports them to ResourceCollect::OnTriggerEnter2D; a solid
  // box would bounce the picks back up.
  trigger->SetIsTrigger(true);
  auto* collect = zone->AddComponent<ResourceCollect>();
  collect->movePillar = pillar;
  collect->fieldCenter = {mg::kFieldCenterX, mg::kFieldMiddleY};
  collect->fieldRadius = mg::kFieldRadius;
  // ResourceCollect::Awake falls back to its own table only when this list is empty, so these
  // times take precedence.
  collect->listTimer.assign(mg::kGameSeconds.begin(), mg::kGameSeconds.end());

  // The interface.
  GameObject* canvasObj = scene.CreateGameObject("MiniGame Canvas");
  auto* canvas = canvasObj->AddComponent<Canvas>();
  canvas->matchWidthOrHeight = 0.5f;
  canvas->sortingOrder = SortingOrder(CanvasOrder::MiniGame);
  Transform* root = &canvasObj->transform;

  GameObject* top =
      ui::Element(scene, "Top Bar", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, -16}, {-32, mg::kTopBarHeight});
  ui::Panel(top, "panel");
  collect->balanceText =
      IconLabel(scene, &top->transform, "Purse", "icon_coin", {0, 1}, {24, -16}, {400, 110}, "0");
  GameObject* timerBox =
      ui::Element(scene, "Timer", &top->transform, {1, 1}, {1, 1}, {1, 1}, {-24, -16}, {300, 110});
  ui::Panel(timerBox, "panel_dark");
  // The 40 here, like the other numbers written into the labels below, stands only until
  // ResourceCollect::Start fills in the real values.
  collect->timerText = ui::Label(scene, &timerBox->transform, Message("{0} sec").Args(40), 62);
  collect->timerText->color = ui::kGold;
  GameObject* levelBox =
      ui::Element(scene, "Level", &top->transform, {0, 0}, {0, 0}, {0, 0}, {28, 14}, {240, 90});
  collect->levelText =
      ui::Label(scene, &levelBox->transform, ResourceCollect::LevelText(1), 54, TextAnchor::MiddleLeft, 0);
  // Anchored to both sides with its pivot at the right: in a bar 1048 wide it is 748 wide and runs
  // from 276 to 1024, which leaves 8 pixels after the level label's end at 268. Change the two
  // together.
  GameObject* bar =
      ui::Element(scene, "Progress", &top->transform, {0, 0}, {1, 0}, {1, 0}, {-24, 18}, {-300, 80});
  ui::Panel(bar, "progress_frame");
  GameObject* fill = ui::Element(scene, "Fill", &bar->transform, {0, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0});
  ui::Panel(fill, "progress_fill_gold")->raycastTarget = false;
  auto* slider = bar->AddComponent<Slider>();
  slider->fillRect = fill->GetComponent<RectTransform>();
  // The bar only displays: UpdateUIProgress sets its value, and the player can't drag it.
  slider->interactable = false;
  collect->progressSlider = slider;
  collect->progressText = ui::Label(scene, &bar->transform, "0/2.5", 44);

  GameObject* countdown = ui::Centered(scene, "Countdown", root, {0, -100}, {700, 320});
  collect->timerToStart = ui::Label(scene, &countdown->transform, "3", mg::kCountdownSize);
  collect->timerToStart->color = ui::kGold;
  // MovePillar::Update ignores a press that began over the interface, so a large label that caught
  // touches would keep the player from grabbing the pillar through it. The hint's text and hand
  // are let through for the same reason.
  collect->timerToStart->raycastTarget = false;
  // The label is what the start shows and hides: its box stays up, or the 3-2-1 never draws.
  collect->timerToStart->gameObject()->SetActive(false);

  // The hint: a hand sweeping over the pillar.
  GameObject* hint = ui::Element(scene, "Hint", root, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 230}, {800, 300});
  GameObject* hintText =
      ui::Element(scene, "Hint Text", &hint->transform, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 100});
  ui::Label(scene, &hintText->transform, Message("Drag to move the pillar!"), 56)->raycastTarget = false;
  GameObject* hand = ui::Centered(scene, "Hand", &hint->transform, {-160, -40}, {150, 150});
  ui::Icon(hand, "icon_hand")->raycastTarget = false;
  hint->AddComponent<TutorMiniGame>()->pointer = hand;
  // Stays hidden until ResourceCollect::OnStartGame shows it.
  hint->SetActive(false);
  collect->panelTutor = hint;

  Button* start = ui::LabelButton(scene, "Start Mini Game", root, {0, -150}, {520, 200}, "button_green",
                                  Message("Start"), 96);
  // The handlers hold Refs instead of raw pointers and check them on each press, so a target that
  // has been destroyed is skipped.
  Ref<ResourceCollect> collectRef(collect);
  Ref<GameObject> startRef(start->gameObject());
  start->onClick.Add([collectRef, startRef] {
    if (GameObject* s = startRef.Get()) s->SetActive(false);
    if (ResourceCollect* c = collectRef.Get()) c->OnStartGame();
  });

  // The finish panel: the purse, already paid, and the way back.
  GameObject* finish = ui::Element(scene, "Finish Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // A white sprite tinted dark at 60 percent opacity, stretched over the canvas, dims the field
  // behind the card.
  auto* dim = finish->AddComponent<Image>();
  dim->sprite = Assets::Get().GetSprite("builtin/white");
  dim->color = Color(0.05f, 0.06f, 0.1f, 0.6f);
  GameObject* card = ui::Centered(scene, "Card", &finish->transform, {0, 60}, {860, 760});
  ui::Panel(card, "panel");
  GameObject* title =
      ui::Element(scene, "Title", &card->transform, {0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-60, 130});
  // A starting title; StopGame chooses the final one by how the game ended.
  collect->finishTitle = ui::Label(scene, &title->transform, collect->titleTimeUp, 100);
  collect->finishTitle->color = ui::kGold;
  GameObject* art = ui::Centered(scene, "Art", &card->transform, {0, 110}, {200, 200});
  ui::Icon(art, "icon_breakout");
  GameObject* reward = ui::Centered(scene, "Reward", &card->transform, {0, -100}, {520, 130});
  ui::Panel(reward, "panel_dark");
  GameObject* coin =
      ui::Element(scene, "Coin", &reward->transform, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {18, 0}, {100, 100});
  ui::Icon(coin, "icon_coin");
  GameObject* rewardText =
      ui::Element(scene, "Reward Text", &reward->transform, {0, 0}, {1, 1}, {0, 0.5f}, {130, 0}, {-150, 0});
  collect->rewardTotalMoney = ui::Label(scene, &rewardText->transform, "0", 80, TextAnchor::MiddleLeft, 0);
  Button* collectButton = ui::LabelButton(scene, "Collect Mini Game", &card->transform, {0, -290}, {460, 170},
                                          "button_green", Message("Collect"), 80);
  finish->SetActive(false);
  collect->panelFinishGame = finish;

  GameObject* switcher = scene.CreateGameObject("MiniGame Scene Controller");
  auto* sceneController = switcher->AddComponent<SceneController>();
  // The controller gets whole objects, the canvas and the camera's, and not their components.
  sceneController->canvasMiniGame = canvasObj;
  sceneController->cameraMiniGame = camObj;
  Ref<SceneController> switchRef(sceneController);
  collectButton->onClick.Add([switchRef] {
    if (SceneController* c = switchRef.Get()) c->ChangeSceneToMain();
  });
}

}  // namespace game
