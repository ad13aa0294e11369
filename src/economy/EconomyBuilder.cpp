/*
 * Assembles the economy's scene objects and hands back pointers for the caller to wire.
 * BuildEconomy sets up the physics layers, then makes the spawner, the dirt effect pool, the
 * storage trigger and the sell machine, and last the labels that need a canvas. The ore and dirt
 * templates are functions kept by the spawner and the pool, which run them later on each new root
 * object. BuildSellButton is a separate step that takes the storage BuildEconomy returned, so it
 * comes after it.
 */
#include "economy/EconomyBuilder.h"

#include <string>

#include "base/Bursts.h"
#include "base/Tags.h"
#include "base/UiKit.h"
#include "economy/EconomyLayout.h"
#include "economy/PoolObjectText.h"
#include "economy/PsStoppedScript.h"
#include "economy/ResourceStorage.h"
#include "economy/SellMachine.h"
#include "economy/SpawnerOres.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

/// Keeps a screen-canvas element over a point of the world (the machine's ore count).
class FollowWorldObject : public platform::Component {
 public:
  platform::Ref<GameObject> target;
  // World units, added before the projection to the screen, so the gap on screen follows the
  // camera's zoom.
  Vector3 offset;

  // Goes from the target's world position to a screen point and from there to the canvas position,
  // anew each frame, as both the target and the camera can move. With no target or no camera the
  // element stays where it last was.
  void LateUpdate() override {
    GameObject* followed = target.Get();
    platform::Camera* camera = platform::Camera::main();
    if (!followed || !camera) return;
    const Vector3 screen = camera->WorldToScreenPoint(followed->transform.position() + offset);
    transform()->SetPosition(platform::RectTransform::ScreenToWorldPoint(Vector2(screen.x, screen.y)));
  }
};

constexpr platform::Color kLabelColor{1.f, 1.f, 1.f, 1.f};
constexpr platform::Color kWarningColor = platform::Color::Hex(0xff5a4aff);

// The one anchor serves as both minimum and maximum, so `size` is the label's real size and
// `position` places its centre. Raycasts are off so that a label lying over a button does not take
// its presses.
platform::Text* MakeLabel(platform::Scene& scene, platform::Transform* parent, const char* name,
                          Vector2 anchor, Vector2 position, Vector2 size, float fontSize,
                          platform::Color color) {
  GameObject* object = scene.CreateGameObject(name, parent);
  auto* rect = object->AddComponent<platform::RectTransform>();
  rect->Set(anchor, anchor, Vector2(0.5f, 0.5f), position, size);
  auto* text = object->AddComponent<platform::Text>();
  text->fontSize = fontSize;
  text->alignment = platform::TextAnchor::MiddleCenter;
  text->outlineWidth = 4.f;
  text->color = color;
  text->wrap = false;
  text->bestFit = true;
  text->raycastTarget = false;
  return text;
}

const platform::Sprite* Find(const std::string& name) {
  return platform::Assets::Get().GetSprite(name);
}

}  // namespace

// Collider and picture are separate objects: the root's scale sizes the whole body, while the
// child's scale only fits the sprite to the collider. The renderer gets no sprite here, since the
// picture depends on which ore or money the body stands for.
platform::Template OreBodyTemplate() {
  return [](GameObject& root) {
    root.name = "Dirt_Ore";
    // Looked up when a body is made, not when the template is, so the layers must be set up by
    // then. A negative index means the name is unknown, and the body keeps its default layer.
    const int oreLayer = platform::LayerMask::NameToLayer(Tags::OreLayer);
    if (oreLayer >= 0) root.layer = oreLayer;
    const platform::PhysicsMaterial2D material{layout::kOreFriction, layout::kOreBounciness};
    auto* body = root.AddComponent<platform::Rigidbody2D>();
    body->SetAngularDrag(layout::kOreAngularDrag);
    body->SetSharedMaterial(material);
    auto* collider = root.AddComponent<platform::CircleCollider2D>();
    collider->SetRadius(layout::kOreColliderRadius);
    collider->SetSharedMaterial(material);
    GameObject* picture = root.scene()->CreateGameObject("Picture", &root.transform);
    picture->transform.localScale = Vector3(layout::kOreVisualScale, layout::kOreVisualScale, 1.f);
    auto* renderer = picture->AddComponent<platform::SpriteRenderer>();
    renderer->sortingOrder = layout::kOreSortingOrder;
  };
}

// The flag is captured by value because the function outlives this call. It changes only the
// object's name and the sprite; both worlds share the same motion.
platform::Template DirtEffectTemplate(bool laterWorld) {
  return [laterWorld](GameObject& root) {
    root.name = laterWorld ? "DirtEffectWorld2" : "DirtEffect";
    platform::ParticleSystem* ps =
        AddBurst(&root, {.sprite = laterWorld ? "particle_dirt_world2" : "particle_dirt",
                         .lifetime = {0.25f, 0.5f}, .speed = {1.5f, 3.5f}, .size = {0.15f, 0.3f},
                         .rotation = {0.f, 360.f}, .gravity = 0.6f,
                         .shape = platform::ParticleShapeType::Cone, .angle = 70.f, .radius = 0.15f,
                         .fadeFrom = 0.7f});
    ps->duration = 0.3f;
    ps->maxParticles = 24;
    ps->bursts.push_back(platform::ParticleBurst{0.f, 6, 10, 1, 0.1f, 1.f});
    // A particle shrinks to half its size over its life: one born at 0.3 ends at 0.15.
    ps->sizeOverLifetime.keys = {{0.f, 1.f}, {1.f, 0.5f}};
    ps->sortingOrder = layout::kDirtEffectSortingOrder;
    root.AddComponent<PsStoppedScript>();
  };
}

EconomyObjects BuildEconomy(platform::Scene& scene, platform::Transform* canvasParent) {
  // First, because the storage below takes its layer from the result and the ore template later
  // finds its own by name.
  const MainPhysicsLayers layers = SetupMainPhysicsLayers();
  EconomyObjects out;
  platform::SceneBuild build(scene);

  // Bodies and their pictures.
  GameObject* spawnerObject = scene.CreateGameObject("SpawnerOres");
  SpawnerOres* spawner = spawnerObject->AddComponent<SpawnerOres>();
  spawner->templateOre = OreBodyTemplate();
  spawner->oreVisualScale = layout::kOreVisualScale;
  spawner->moneyVisualScale = layout::kMoneyVisualScale;
  spawner->maxLooseOre = layout::kMaxLooseOre;
  // A single area, 16 units wide around the mine's centre and 81 tall, from -56 to 25.
  spawner->playAreas = {
      platform::Rect::MinMax(layout::kMineCenterX - layout::kPlayAreaHalfWidth, layout::kPlayAreaBottomY,
                             layout::kMineCenterX + layout::kPlayAreaHalfWidth, layout::kPlayAreaTopY)};
  // Filled in the order of Tags::OreTags, so an index in the list matches the same index in the
  // tags. Each sprite is named "ore_" plus the tag; the std::string is needed because a
  // string_view cannot be joined to a literal with +.
  for (std::string_view ore : Tags::OreTags)
    spawner->listOreSprite.push_back(Find("ore_" + std::string(ore)));
  spawner->world2DirtSprite = Find("ore_Dirt_world2");
  // Money sprites carry the bare tag as their name, without a prefix, and follow the order of
  // Tags::MoneyTags, which is also that of kMoneyValues.
  for (std::string_view money : Tags::MoneyTags) spawner->listMoneySprite.push_back(Find(std::string(money)));
  out.spawner = spawner;

  GameObject* poolObject = scene.CreateGameObject("PoolObjectText");
  PoolObjectText* dirtPool = poolObject->AddComponent<PoolObjectText>();
  // Both variants are given, since the pool picks between them by the stored world, which it reads
  // in its own Awake.
  dirtPool->psEffectDirt = DirtEffectTemplate(false);
  dirtPool->psEffectDirtWorld2 = DirtEffectTemplate(true);
  out.dirtPool = dirtPool;

  // The storage: a trigger band across the shaft below the mine.
  GameObject* storageObject = scene.CreateGameObject("ResourceStorage");
  storageObject->transform.localPosition = Vector3(layout::kStorageTriggerX, layout::kStorageTriggerY, 0.f);
  if (layers.oreSensor >= 0) storageObject->layer = layers.oreSensor;
  auto* trigger = storageObject->AddComponent<platform::BoxCollider2D>();
  trigger->SetSize(Vector2(layout::kStorageTriggerWidth, layout::kStorageTriggerHeight));
  // As a trigger the band reports the ore that enters it without stopping its fall.
  trigger->SetIsTrigger(true);
  ResourceStorage* storage = storageObject->AddComponent<ResourceStorage>();
  out.storage = storage;

  // The sell machine on its rail above the sale point.
  GameObject* rail = scene.CreateGameObject("SellMachineRail");
  // The rail alone holds the place in the world. The machine is its child and starts at local
  // zero, so its sliding stays independent of where the rail stands.
  rail->transform.localPosition = Vector3(layout::kSellMachineX, layout::kSellMachineY, 0.f);
  GameObject* machineObject = scene.CreateGameObject("SellMachine", &rail->transform);
  GameObject* machinePicture = scene.CreateGameObject("MachineBody", &machineObject->transform);
  // The scale sits on a child so that it enlarges the picture and leaves the machine's own object
  // at scale 1.
  machinePicture->transform.localScale = Vector3(layout::kSellMachineScale, layout::kSellMachineScale, 1.f);
  auto* machineRenderer = machinePicture->AddComponent<platform::SpriteRenderer>();
  machineRenderer->sprite = Find("sell_machine");
  // One above the ore, 21 against 20, so the machine is drawn over the bodies.
  machineRenderer->sortingOrder = layout::kOreSortingOrder + 1;
  SellMachine* machine = machineObject->AddComponent<SellMachine>();
  machine->bottomMachinePart = machinePicture;
  out.sellMachine = machine;
  out.sellMachineRail = rail;

  // Without a canvas the label pointers stay null both in the result and in the storage.
  if (canvasParent) {
    out.sellMachineCounterText = MakeLabel(scene, canvasParent, "SellMachineCounterText", Vector2(0.5f, 0.5f),
                                           Vector2(), Vector2(200.f, 80.f), 56.f, kLabelColor);
    auto* follow = out.sellMachineCounterText->gameObject()->AddComponent<FollowWorldObject>();
    // Follows the machine and not the rail, so the count moves along as the machine slides. The
    // position given to the label above is therefore only a starting value.
    follow->target = machineObject;
    follow->offset = Vector3(0.f, layout::kSellMachineCounterOffsetY, 0.f);
    out.warningFullText = MakeLabel(scene, canvasParent, "WarningFullText", Vector2(0.5f, 0.5f),
                                    Vector2(0.f, 200.f), Vector2(900.f, 160.f), 96.f, kWarningColor);
    out.warningFullText->SetMessage(platform::Message("Storage full!"));
    // Hidden from the start; the storage gets the reference below.
    out.warningFullText->gameObject()->SetActive(false);
    storage->sellMachineCounterOreText = out.sellMachineCounterText;
    storage->warningUIFullText = out.warningFullText;
  }
  return out;
}

// Sets no click action itself: the caller gets the button in the result and attaches one.
SellButtonParts BuildSellButton(platform::Scene& scene, platform::Transform* bottomPanel, ResourceStorage* storage) {
  SellButtonParts parts;
  GameObject* plate = ui::Element(scene, "Sell", bottomPanel, {0, 0}, {0, 0}, {0.5f, 0.5f},
                                  {layout::kStoragePlateX, layout::kBoardCenterY}, {220, 250});
  ui::Panel(plate, "button_orange");
  parts.button = plate->AddComponent<platform::Button>();
  GameObject* icon = ui::Centered(scene, "Cart", &plate->transform, {0, 50}, {110, 110});
  ui::Icon(icon, "icon_cart");
  // The rectangle passed here does not last, as a width of -20 only makes sense with stretched
  // anchors. The Set call below anchors the label to both bottom corners, so -20 is taken off the
  // plate's width: 220 - 20 = 200 wide, 90 tall, starting 20 above the bottom edge.
  parts.capacityText = MakeLabel(scene, &plate->transform, "StorageCapacityText", Vector2(0.f, 0.f),
                                 Vector2(0.f, 20.f), Vector2(-20.f, 90.f), 58.f, kLabelColor);
  // Along the plate's bottom edge.
  parts.capacityText->rectTransform()->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 20}, {-20, 90});
  // With no storage the button is still built, but its label is connected to nothing.
  if (storage) storage->capacityOreText = parts.capacityText;
  return parts;
}

}  // namespace game
