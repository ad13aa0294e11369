#pragma once
// The camera's controller on the main camera, with the ceiling above the mine it moves.

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace game {

class CameraController;
struct PipeRowParts;

/// Adds the controller to `cameraObject` (the "Main Camera" with its Camera), builds the ceiling
/// above the mine and links the pipe row and its picture, which the camera takes along.
CameraController* BuildCameraController(platform::Scene& scene, platform::GameObject* cameraObject,
                                        const PipeRowParts& pipes);

}  // namespace game
