#pragma once
// The main camera, and its controller with the ceiling above the mine it moves.

#include "platform/Forward.h"

namespace game {

class CameraController;

/// The main camera (tag MainCamera), framing the mine at zone level 0.
platform::GameObject* BuildMainCamera(platform::Scene& scene);

/// Adds the controller to `cameraObject` (the main camera), builds the ceiling above the mine and
/// links the pipe row and its picture, which the camera takes along.
CameraController* BuildCameraController(platform::Scene& scene, platform::GameObject* cameraObject,
                                        platform::GameObject* pipeRow, platform::GameObject* pipeRowPicture);

}  // namespace game
