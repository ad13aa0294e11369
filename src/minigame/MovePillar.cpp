/*
 * Moves the pillar under the player's finger and launches the picks. ResourceCollect drives it in
 * steps: OnStartMove lets the player drag during the countdown, OnStartGame begins the launches,
 * and OnStopGame ends both. Every launch goes through SpawnPick, whether the timer in Update or a
 * lost pick asked for it, so one counter limits them all. The launched picks are remembered, so
 * that the end of a game can destroy those still flying.
 */
#include "minigame/MovePillar.h"

#include <algorithm>
#include <cmath>

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "feedback/AudioManager.h"
#include "minigame/MiniPickController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Vector2;
using platform::Vector3;

void MovePillar::Awake() {
  Instance = this;
  for (size_t i = 0; i < Tags::Shovels.size(); ++i) listShovelTags[i] = std::string(Tags::Shovels[i]);
}

void MovePillar::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

void MovePillar::Start() {
  isStarMove = false;
  countPick = 0;
  maxCount = 3;
  timerSpawn = 0.f;
  currentLvl = ReadLevel(keys::MiniGameLevel);
}

void MovePillar::Update() {
  platform::Engine& engine = platform::Engine::Get();
  if (isStart) {
    // The timer starts at 0, so the first pick leaves on the first Update after OnStartGame and
    // the next ones follow 5 seconds apart.
    if (timerSpawn > 0.f) {
      timerSpawn -= engine.time.deltaTime;
    } else {
      timerSpawn = kLaunchEvery;
      SpawnPick(currentLvl);
    }
  }
  const platform::Input& input = engine.input;
  if (isStarMove && input.GetMouseButton(0) && !input.pressStartedOverUI()) {
    platform::Camera* cam = cameraMiniGame.Get();
    if (!cam) cam = platform::Camera::main();
    if (cam) {
      const Vector2 screen = input.mousePosition();
      MoveTo(cam->ScreenToWorldPoint(Vector3(screen.x, screen.y, 0.f)).x);
    }
  }
}

void MovePillar::MoveTo(float worldX) {
  // std::clamp would pass a NaN through and the pillar would lose its place.
  if (std::isnan(worldX)) return;
  Vector3 p = transform()->position();
  // Keeps the current y, so dragging doesn't cancel a dip in progress.
  transform()->SetPosition(Vector3(std::clamp(worldX, kMinX, kMaxX), p.y, 0.f));
}

void MovePillar::SpawnPick(int id) {
  if (countPick < maxCount && templatePick) {
    const Vector3 at = transform()->position() + Vector3(0.f, 0.5f, 0.f);
    platform::GameObject* pick = platform::InstantiateIn(*gameObject()->scene(), templatePick, at, 0.f);
    // Level 0 takes the second shovel tag, and high levels stay on the last one. The tag must not
    // be "Untagged", or ResourceCollect::Catch wouldn't count the pick as lost.
    const size_t tagIndex = std::min(static_cast<size_t>(std::max(id + 1, 0)), listShovelTags.size() - 1);
    pick->tag = listShovelTags[tagIndex];
    pick->transform.localScale = Vector3(1.f, 1.f, 1.f);
    if (id >= 0 && static_cast<size_t>(id + 1) < listSpritePick.size() && listSpritePick[id + 1])
      if (auto* r = pick->GetComponentInChildren<platform::SpriteRenderer>())
        r->sprite = listSpritePick[id + 1];
    auto* collider = pick->AddComponent<platform::PolygonCollider2D>();
    if (!pickOutline.empty()) collider->SetPoints(pickOutline);
    collider->SetSharedMaterial(physicMaterialPick);
    if (auto* rb = pick->GetComponent<platform::Rigidbody2D>()) {
      rb->SetDrag(0.f);
      rb->SetGravityScale(0.f);
      // Sideways speed lies between -2.5 and 2.5 with 5 upwards, so a pick starts at 5 to about
      // 5.6 units a second, not below MiniPickController::kMinSpeed.
      const float u = platform::Engine::Get().random.Range(-0.5f, 0.5f);
      rb->SetVelocity(Vector2(u * kLaunchSpeed, kLaunchSpeed));
    }
    picks_.emplace_back(pick);
  }
  // Counts the attempt even when no pick was made.
  ++countPick;
}

void MovePillar::ForceSpawnPick() {
  timerSpawn = kLaunchEvery;
  SpawnPick(currentLvl);
}

void MovePillar::OnStopGame() {
  isStart = false;
  isStarMove = false;
}

std::vector<platform::GameObject*> MovePillar::LivePicks() const {
  std::vector<platform::GameObject*> out;
  for (const auto& r : picks_)
    if (platform::GameObject* g = r.Get(); g && !g->pendingDestroy()) out.push_back(g);
  return out;
}

void MovePillar::DestroyPicks() {
  for (platform::GameObject* g : LivePicks()) platform::Destroy(g);
  picks_.clear();
}

void MovePillar::OnCollisionEnter2D(const platform::Collision2D&) {
  // One dip at a time: a second one begun halfway would take the lowered y as its rest height, and
  // the pillar would sink a little with each such hit. The sound still plays for every contact.
  if (!isAnim) {
    isAnim = true;
    platform::Ref<MovePillar> self(this);
    const float y = transform()->localPosition.y;
    platform::Tweens::DOLocalMoveY(transform(), y - 0.25f, 0.1f)
        .SetEase(platform::Ease::OutSine)
        .SetLoops(2, platform::LoopType::Yoyo)
        .OnComplete([self] {
          if (MovePillar* p = self.Get()) p->isAnim = false;
        });
  }
  PlaySound(Sound::WoodPillar);
}

}  // namespace game
