#include "economy/SellMachine.h"

#include <cmath>

#include "base/Tags.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "feedback/AudioManager.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

namespace {

constexpr float kSmoothTime = 0.05f;
constexpr float kDragGain = 18.f;
constexpr float kMaxX = 4.f;
constexpr float kExportInterval = 0.1f;
constexpr float kDropBelow = 2.25f;
constexpr float kDropScale = 0.5f;
constexpr Vector2 kDropImpulse{0.f, -2.f};
/// Subtracting frame times from 0.1 leaves a rounding crumb where it should reach 0, which
/// would cost a whole extra frame per drop.
constexpr float kTimerSlack = 1e-4f;

}  // namespace

void SellMachine::Awake() {
  timerExport = 0.f;
  isActiveSell = false;
  isPointerDown = false;
  const int layer = platform::LayerMask::NameToLayer(Tags::OreLayer);
  if (layer >= 0) layerMaskOre = layer;
}

void SellMachine::Update() {
  platform::Engine& engine = platform::Engine::Get();
  punch_.Advance(engine.time.deltaTime);
  const platform::Input& input = engine.input;
  if (input.GetMouseButtonDown(0)) pressBegunInSellView = isActiveSell;
  if (!isActiveSell || engine.time.timeScale <= 0.f) return;
  const float screenWidth = static_cast<float>(platform::Screen::width());
  const Vector2 pointer = input.mousePosition();
  const float dt = engine.time.deltaTime;

  if (input.GetMouseButtonDown(0)) {
    startPos = Vector3(pointer.x / screenWidth, pointer.y / screenWidth, 0.f);
    _prevX = transform()->localPosition.x;
  }
  // A press on an on-screen control (the Mine button, a boost, the bars) is that control's.
  if (input.GetMouseButton(0) && pressBegunInSellView && !isPointerDown && !input.pressStartedOverUI()) {
    posX = platform::Mathf::SmoothDamp(posX, pointer.x / screenWidth - startPos.x, velocity, kSmoothTime, dt);
    newPosX = platform::Mathf::Clamp(_prevX + kDragGain * posX, -kMaxX, kMaxX);
    if (std::isnan(newPosX)) newPosX = 0.f;
    Vector3& local = transform()->localPosition;
    local = Vector3(newPosX, local.y, 0.f);

    // The frame's own time counts before the check, so drops come every 0.1 s rather than
    // every 0.1 s plus a frame.
    timerExport -= dt;
    if (timerExport <= kTimerSlack) {
      timerExport = kExportInterval;
      ExportOres();
    }
  }
  if (input.GetMouseButtonUp(0)) posX = 0.f;
}

void SellMachine::ExportOres() {
  if (const GameManager* hub = GameManager::Instance; hub && hub->isPauseScene) return;
  SpawnerOres* spawner = SpawnerOres::Instance;
  ResourceStorage* storage = ResourceStorage::Instance;
  if (!spawner || !storage) return;
  platform::GameObject* ore = storage->ExportOre();
  if (!ore) return;

  if (platform::GameObject* bottom = bottomMachinePart.Get()) {
    // The last squash is finished first so punches never pile up on a shifted scale.
    punch_.Play(&bottom->transform, Vector3(-0.2f, 0.2f, 0.f), 0.1f, 5, 0.5f, platform::Ease::OutBack);
  }

  // Placed before it is shown, so its body comes back at the drop point on the ore layer.
  ore->transform.SetPosition(transform()->position() - Vector3(0.f, kDropBelow, 0.f));
  ore->transform.localScale = Vector3(kDropScale, kDropScale, kDropScale);
  ore->layer = layerMaskOre;
  ore->SetActive(true);
  if (platform::Rigidbody2D* rb = ore->GetComponent<platform::Rigidbody2D>())
    rb->AddForce(kDropImpulse, platform::ForceMode2D::Impulse);

  PlaySound(Sound::GiveOre);
  // The player has found out how to pour: the first-visit hint has done its work.
  if (GameManager* hub = GameManager::Instance) hub->HideSellHint();
}

}  // namespace game
