#pragma once
// The game camera: frames the mine for the zone level (taking the pipe row and the ceiling along),
// scrolls between the mine and the sell area, and plays the small shake of blasts.

#include <functional>
#include <limits>

#include "base/SceneInstance.h"
#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"
#include "platform/tween/TweenHandle.h"

namespace game {

/// Sits on the camera's object.
class CameraController : public SceneInstance<CameraController> {
 public:
  static inline CameraController* Instance = nullptr;

  static constexpr float kSellAreaY = -41.5f;
  static constexpr float kSizeMine = 8.f;
  static constexpr float kSizeSell = 11.f;

  /// The camera of this object (taken at start).
  platform::Camera* m_Camera = nullptr;
  // Scene data: moved with the zone from level 2 on (levels 0 and 1 keep the scene's places).
  /// The pipe layer (the pipe row, whose pipe cells follow it).
  platform::Ref<platform::GameObject> canvasSlotSpawnPick;
  /// The picture of the pipe row.
  platform::Ref<platform::GameObject> spawnerPickImage;
  /// The ceiling above the mine.
  platform::Ref<platform::GameObject> upperCollider;

  /// Highest the pipe row may stand above the framed camera (the layout's top bar sits above it);
  /// the picture moves down with it. Unlimited unless the scene sets it.
  float pipeRowMaxAboveCamera = std::numeric_limits<float>::infinity();
  /// The zone level the camera is framed for.
  int lvlExpandZone = 0;
  /// Subtracted from every framed position.
  float offestCamera = 1.f;
  bool isShakeSmall = false;

  /// The collector rebuilds its sell block once the view is back at the mine (out of sight).
  std::function<void()> collectCoinUpdateLvlSellBlock;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, collectCoinUpdateLvlSellBlock);
  }
  void Start() override;

  /// Frames level `lvl` at once.
  void ExpandZoneZoomCamera(int lvl);
  /// Frames level `lvl`: the camera glides, the pipe row and the ceiling jump.
  void ExpandZoneZoomCameraAnim(int lvl);
  /// Glides back to the mine framing of lvlExpandZone.
  void ScrollUp();
  /// Glides down to the sell area.
  void ScrollDownSellOre();
  /// A short shake; ignored while one runs, while the camera glides, or while the view is at
  /// the sell area.
  void ShakeCameraSmall();

  static float GetMoveYPos(int lvl);
  static float GetMoveYPosSpawnerPick(int lvl);
  /// Framed y of the camera and of the three pipe objects at zone level `lvl`.
  float CameraY(int lvl) const { return GetMoveYPos(lvl) - offestCamera; }
  float PipeLayerY(int lvl) const { return 4.6f - (GetMoveYPosSpawnerPick(lvl) + offestCamera); }
  float PipePictureY(int lvl) const { return 4.f - (GetMoveYPosSpawnerPick(lvl) + offestCamera); }
  float CeilingY(int lvl) const { return 8.f - (GetMoveYPosSpawnerPick(lvl) + offestCamera); }

 private:
  void PlacePipeObjects(int lvl);
  /// Starts a glide of the camera to `y`, replacing the last glide.
  platform::TweenHandle& Glide(float y, float seconds, platform::Ease ease);
  void ZoomTo(float size);
  /// Ends a running shake where it stands, back on its rest x; the glide that follows owns y.
  void StopShake();
  platform::TweenHandle move_;
  platform::TweenHandle zoom_;
  platform::SequenceHandle shake_;
  platform::TweenHandle shakeBack_;
  float shakeRestX_ = 0.f;
};

}  // namespace game
