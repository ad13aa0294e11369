/*
 * Polls the pointer every frame and turns presses and ticks into work for the picks or the
 * spawners. A press acts at once, then after a short delay Update repeats OnClickUser for as long
 * as the finger is held or auto-tap is on. Each tick boosts the picks in play, or taps the active
 * spawners when there are none. Sparks and ore gathering belong to the finger alone, so auto-tap
 * by itself does neither, and both stop at the sell area.
 */
#include "picks/ClickerController.h"

#include "base/Tags.h"
#include "economy/ResourceStorage.h"
#include "feedback/AudioManager.h"
#include "hub/GameManager.h"
#include "picks/PickController.h"
#include "picks/SpawnerController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

namespace {

bool AtSellArea() {
  const GameManager* hub = GameManager::Instance;
  return hub && hub->isMoveDown;
}

bool IsOreTag(const std::array<std::string_view, 14>& tags, std::string_view tag) {
  for (std::string_view t : tags)
    if (t == tag) return true;
  return false;
}

/// The body a hit collider belongs to (the ore body, even for a collider on a child).
}  // namespace

void ClickerController::Awake() {
  Instance = this;
  timerDelay = kTimerDelay;
  tickSpeedTime = 0.f;
  isAutoTap = false;
  isPointerDown = false;
  listTagsCheck = Tags::OreTags;
  // A mask set in the scene is kept. If the layer name is unknown the index is negative and must
  // not be shifted, so the search stays on all layers.
  if (layerMaskOre == platform::PhysicsWorld::kAllLayers) {
    const int layer = platform::LayerMask::NameToLayer(Tags::OreLayer);
    if (layer >= 0) layerMaskOre = 1 << layer;
  }
}

void ClickerController::OnDestroy() {
  // Clears the pointer only if it is still this one, so a newer instance is not lost.
  if (Instance == this) Instance = nullptr;
}

void ClickerController::Update() {
  platform::Engine& engine = platform::Engine::Get();
  const platform::Input& input = engine.input;
  // A press the interface took is not a press on the tap area.
  if (input.GetMouseButtonDown(0) && !input.pressStartedOverUI()) {
    // Remembers whose press it is: the release then ends it wherever the finger lifts, and the
    // release of a press the interface took is ignored.
    pressTaken_ = true;
    OnPointerDownArea();
  }
  if (input.GetMouseButtonUp(0) && pressTaken_) {
    pressTaken_ = false;
    OnPointerUpArea();
  }

  if (!isPointerDown && !isAutoTap) return;
  const float dt = engine.time.deltaTime;
  if (timerDelay > 0.f) {
    timerDelay -= kDelayRate * dt;
    // The frame that uses up the delay returns too, so the first tick comes on a later frame.
    return;
  }
  if (tickSpeedTime <= 0.f) {
    OnClickUser();
    if (isPointerDown) {
      OnSetEffectClick();
      // "Tap and hold!" means it: a held finger gathers the ore it rests on, tick by tick.
      if (!AtSellArea()) CheckNearBoardsUI();
    }
    tickSpeedTime = 1.f;
  } else {
    // The remainder survives a release. With 0.5 left, the next hold waits another 0.125 s after
    // its delay before it ticks.
    tickSpeedTime -= kTickRate * dt;
  }
}

void ClickerController::OnPointerDownArea() {
  // Under auto-tap the delay is left alone, so a tap does not interrupt the running ticks.
  if (!isAutoTap) timerDelay = kTimerDelay;
  // With no pick in play, a press is a single spawner click and is not marked as held, so keeping
  // the finger down does not repeat it.
  if (!PickController::All().empty()) {
    isPointerDown = true;
  } else {
    OnClickSpawnPick();
  }
  OnSetEffectClick(/*press=*/true);
  if (!AtSellArea()) CheckNearBoardsUI();
}

void ClickerController::OnPointerUpArea() {
  isPointerDown = false;
  // Auto-tap goes on boosting after the finger lifts, so the picks keep their speed effect.
  if (!isAutoTap) {
    timerDelay = kTimerDelay;
    OnStopEffectSpeedPick();
  }
}

void ClickerController::OnClickUser() {
  // Copies: a boost never adds or removes picks, but a spawner tap may fire one.
  const std::vector<PickController*> picks = PickController::All();
  if (!picks.empty()) {
    for (PickController* pick : picks) pick->AddForceSpeed();
  } else {
    OnClickSpawnPick();
  }
}

void ClickerController::OnClickSpawnPick() {
  for (SpawnerController* spawner : ActiveSpawners()) spawner->AddClick();
}

void ClickerController::OnSetEffectClick(bool press) {
  platform::ParticleSystem* ps = psClick.Get();
  GameManager* hub = GameManager::Instance;
  if (!ps || !hub || AtSellArea()) return;
  const Vector2 at = PointerWorld();
  // Only x and y follow the finger; the particle system keeps its own depth.
  ps->transform()->SetPosition(Vector3(at.x, at.y, ps->transform()->position().z));
  const bool effects = hub->showEffectTextDollar != 0;
  ps->Emit(effects ? (press ? burstOnPress : burstOnTick) : 1);
  if (press && effects)
    PlaySound(Sound::Pop);
}

void ClickerController::CheckNearBoardsUI() {
  const Vector2 p = PointerWorld();
  // The tag check below is still needed, as the mask may cover all layers.
  const std::vector<platform::Collider2D*> hits =
      platform::Engine::Get().physics.OverlapCircleAll(p, kCollectRadius, layerMaskOre);
  for (platform::Collider2D* hit : hits) {
    GameObject* body = hit->bodyObject();
    if (!IsOreTag(listTagsCheck, body->tag)) return;
    ResourceStorage* storage = ResourceStorage::Instance;
    if (!storage) continue;
    // Asked again before each body, because every AddOre can fill the storage; the ore not yet
    // reached stays where it lies.
    if (storage->IsMaxOre()) {
      ShowWarningFull(p);
      storage->ShowWarningFull();
      break;
    }
    storage->AddOre(body);
  }
  if (hits.empty()) return;
  if (AudioManager* audio = AudioManager::Instance) audio->PlayGiveOre();
  if (GameManager* hub = GameManager::Instance) hub->SetCompletedTutorDynamite();
}

void ClickerController::OnStopEffectSpeedPick() {
  const std::vector<PickController*> picks = PickController::All();
  for (PickController* pick : picks) pick->StopEffectFireSpeed();
}

void ClickerController::OnDisableAutoTap() {
  isAutoTap = false;
  // Runs even with a finger down; AddForceSpeed starts the effect again on that finger's next
  // tick.
  OnStopEffectSpeedPick();
}

std::vector<SpawnerController*> ClickerController::ActiveSpawners() const {
  std::vector<SpawnerController*> out;
  for (const platform::Ref<SpawnerController>& ref : listSpawnerController) {
    SpawnerController* spawner = ref.Get();
    if (spawner && spawner->gameObject()->activeInHierarchy()) out.push_back(spawner);
  }
  return out;
}

Vector2 ClickerController::PointerWorld() const {
  const Vector2 screen = platform::Engine::Get().input.mousePosition();
  platform::Camera* camera = platform::Camera::main();
  // Without a main camera the raw screen position is returned, in screen units instead of world
  // units.
  if (!camera) return screen;
  const Vector3 w = camera->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.f));
  return Vector2(w.x, w.y);
}

void ClickerController::ShowWarningFull(Vector2 at) {
  GameObject* text = warningFullText.Get();
  // Text that is already showing is left to finish, so held ticks on a full storage do not restart
  // its 0.75 s rise. The tween's end hides it, which allows the next warning. The Ref covers text
  // destroyed during the rise.
  if (!text || text->activeSelf()) return;
  text->SetActive(true);
  text->transform.SetPosition(Vector3(at.x, at.y, text->transform.position().z));
  platform::Ref<GameObject> ref(text);
  platform::Tweens::DOMoveY(&text->transform, at.y + 0.5f, 0.75f)
      .SetEase(platform::Ease::OutSine)
      .OnComplete([ref] {
        if (ref) ref->SetActive(false);
      });
}

}  // namespace game
