/*
 * Builds the main camera object and, in a second step, attaches its controller and the ceiling
 * collider. The second call takes the camera object that the first returned, plus the pipe row and
 * picture to link. It stores these links without moving them; the controller's own Start then
 * places them for the saved zone level.
 */
#include "mine/CameraBuilder.h"

#include <string>

#include "base/Tags.h"
#include "base/UiKit.h"
#include "base/WorldLayout.h"
#include "mine/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"

namespace game {

platform::GameObject* BuildMainCamera(platform::Scene& scene) {
  platform::GameObject* cam = scene.CreateGameObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform.localPosition = {layout::kCameraX, layout::kCameraStartY, -10};
  auto* camera = cam->AddComponent<platform::Camera>();
  camera->orthographicSize = layout::kCameraSizeMine;
  camera->minViewAspect = layout::kMinViewAspect;
  camera->backgroundColor = ui::kShaft;
  return cam;
}

CameraController* BuildCameraController(platform::Scene& scene, platform::GameObject* cameraObject,
                                        platform::GameObject* pipeRow, platform::GameObject* pipeRowPicture) {
  if (!cameraObject) return nullptr;
  // The build scope lasts until the return, so the controller's links are filled in before its
  // Start places the ceiling and the pipe row.
  platform::SceneBuild build(scene);
  // A lid over the shaft so a pick thrown up never leaves the mine; it bounces like the walls.
  platform::GameObject* ceiling = scene.CreateGameObject("UpperCollider");
  ceiling->tag = std::string(Tags::Wall);
  ceiling->transform.localPosition = {layout::kMineCenterX, layout::kCeilingY, 0.f};
  auto* box = ceiling->AddComponent<platform::BoxCollider2D>();
  // One unit more than the distance between the two wall positions, so a box centred between them
  // reaches half a unit past each.
  box->SetSize({layout::kWallRightX - layout::kWallLeftX + 1.f, 1.f});

  auto* controller = cameraObject->AddComponent<CameraController>();
  controller->canvasSlotSpawnPick = pipeRow;
  controller->spawnerPickImage = pipeRowPicture;
  controller->upperCollider = ceiling;
  controller->pipeRowMaxAboveCamera = layout::kPipeRowMaxAboveCamera;
  return controller;
}

}  // namespace game
