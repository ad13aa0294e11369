/*
 * Projects the target's world point to the screen and from there into interface space, repeating
 * it in LateUpdate to track movement made during Update.
 */
#include "base/FollowWorldTransform.h"

#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace game {

bool FollowWorldTransform::Follow() {
  platform::GameObject* followed = target.Get();
  platform::Camera* camera = platform::Camera::main();
  if (!followed || !camera) return false;
  const platform::Vector3 screen = camera->WorldToScreenPoint(followed->transform.position() + worldOffset);
  const platform::Vector3 ui = platform::RectTransform::ScreenToWorldPoint({screen.x, screen.y});
  // Keeps the element's own z, so following never changes its depth.
  transform()->SetPosition({ui.x, ui.y, transform()->position().z});
  return true;
}

}  // namespace game
