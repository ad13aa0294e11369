/*
 * Places the camera by zone level and moves it between the mine and the sell area. Level formulas
 * give a target y for the camera and the pipe objects, and framing either jumps there or glides.
 * Glides share one tween handle, and a new one first kills the old glide and a running shake, so
 * that two tweens don't fight over the position. The size change runs beside the glide on its own
 * handle.
 */
#include "mine/CameraController.h"

#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"

namespace game {

namespace {

void SetY(platform::GameObject* g, float y) {
  if (!g) return;
  platform::Vector3 p = g->transform.position();
  p.y = y;
  g->transform.SetPosition(p);
}

}  // namespace

void CameraController::Start() {
  m_Camera = gameObject()->GetComponent<platform::Camera>();
  lvlExpandZone = ReadLevel(keys::ExpandZone);
  ExpandZoneZoomCamera(lvlExpandZone);
  isShakeSmall = false;
}

// Goes down one unit per level from 2 to 25 and then stops: level 2 gives -1, level 25 gives -24,
// level 26 and beyond -25. With the default offset of 1, CameraY(5) is -4 - 1 = -5.
float CameraController::GetMoveYPos(int lvl) {
  if (lvl < 1) return 0.f;
  if (lvl == 1) return -0.5f;
  if (lvl <= 25) return -static_cast<float>(lvl - 1);
  return -25.f;
}

// A distance downwards, which the callers subtract: level 4 gives 1.5, so with an offset of 1
// PipeLayerY is 4.6 - 2.5 = 2.1. From level 22 it stays at 19.5.
float CameraController::GetMoveYPosSpawnerPick(int lvl) {
  if (lvl <= 2) return 0.f;
  if (lvl == 3) return 0.75f;
  if (lvl <= 21) return static_cast<float>(lvl) - 2.5f;
  return 19.5f;
}

void CameraController::PlacePipeObjects(int lvl) {
  // Levels 0 and 1 keep the scene's own places.
  if (lvl >= 2) {
    SetY(canvasSlotSpawnPick.Get(), PipeLayerY(lvl));
    SetY(spawnerPickImage.Get(), PipePictureY(lvl));
    SetY(upperCollider.Get(), CeilingY(lvl));
  }
  // Never so high that the top bar hides the nozzles and the pipe cells.
  platform::GameObject* row = canvasSlotSpawnPick.Get();
  if (!row) return;
  // Measured against the target camera y, not the present one, since during a glide the camera has
  // not arrived yet. An unlimited cap makes this minus infinity, and nothing moves.
  const float over = row->transform.position().y - (CameraY(lvl) + pipeRowMaxAboveCamera);
  if (over <= 0.f) return;
  SetY(row, row->transform.position().y - over);
  if (platform::GameObject* picture = spawnerPickImage.Get())
    SetY(picture, picture->transform.position().y - over);
}

void CameraController::ExpandZoneZoomCamera(int lvl) {
  move_.Kill();
  SetY(gameObject(), CameraY(lvl));
  PlacePipeObjects(lvl);
}

void CameraController::ExpandZoneZoomCameraAnim(int lvl) {
  lvlExpandZone = lvl;
  Glide(CameraY(lvl), 0.5f, platform::Ease::InOutBack);
  PlacePipeObjects(lvl);
}

platform::TweenHandle& CameraController::Glide(float y, float seconds, platform::Ease ease) {
  move_.Kill();
  StopShake();
  move_ = platform::Tweens::DOMoveY(transform(), y, seconds);
  move_.SetEase(ease);
  return move_;
}

void CameraController::ZoomTo(float size) {
  platform::Camera* cam = m_Camera;
  if (!cam) return;
  zoom_.Kill();
  zoom_ = platform::Tweens::To<float>([cam] { return cam->orthographicSize; },
                                      [cam](float v) { cam->orthographicSize = v; }, size, 0.5f, cam);
  zoom_.SetEase(platform::Ease::OutSine);
}

void CameraController::ScrollUp() {
  platform::Ref<CameraController> self(this);
  Glide(CameraY(lvlExpandZone), 1.f, platform::Ease::OutSine).OnComplete([self] {
    // Looked up again on completion, because the controller may be gone by then.
    CameraController* c = self.Get();
    if (c && c->collectCoinUpdateLvlSellBlock) c->collectCoinUpdateLvlSellBlock();
  });
  ZoomTo(kSizeMine);
}

void CameraController::ScrollDownSellOre() {
  Glide(kSellAreaY, 1.f, platform::Ease::OutSine);
  ZoomTo(kSizeSell);
}

void CameraController::ShakeCameraSmall() {
  if (isShakeSmall || move_.IsActive() || (GameManager::Instance && GameManager::Instance->isMoveDown)) return;
  isShakeSmall = true;
  platform::Transform* t = transform();
  const platform::Vector3 p = t->position();
  // StopShake restores this x, because killing the sequence midway leaves the camera pushed
  // sideways by up to 0.3.
  shakeRestX_ = p.x;
  const float f = platform::Engine::Get().random.Value() > 0.5f ? -0.3f : 0.3f;
  platform::Ref<CameraController> self(this);
  shake_ = platform::Tweens::Sequence()
               .Append(platform::Tweens::DOMoveY(t, p.y + 0.1f, 0.05f))
               .Append(platform::Tweens::DOMoveX(t, p.x - f, 0.05f))
               .AppendCallback([self, p] {
                 CameraController* c = self.Get();
                 if (!c) return;
                 // The way back runs on its own, so a new shake may start while it does.
                 c->shakeBack_ = platform::Tweens::DOMove(c->transform(), p, 0.025f);
                 c->isShakeSmall = false;
               })
               .SetTarget(gameObject());
}

void CameraController::StopShake() {
  // A shake's way back goes to where it started; under a glide that place is left behind, and
  // the camera would stop between the mine and the sell area.
  if (!shake_.IsActive() && !shakeBack_.IsActive()) return;
  shake_.Kill();
  shakeBack_.Kill();
  // The killed sequence no longer reaches the callback that clears this flag, and a set flag would
  // block later shakes.
  isShakeSmall = false;
  platform::Vector3 p = transform()->position();
  p.x = shakeRestX_;
  transform()->SetPosition(p);
}

}  // namespace game
