/*
 * Builds an object tree by running a template function on a new root, in the parent's scene if
 * there is a parent and otherwise in the active scene.
 */
#include "platform/scene/Template.h"

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"

namespace platform {

GameObject* InstantiateIn(Scene& scene, const Template& tmpl, Vector3 position, float rotation, Transform* parent) {
  SceneBuild build(scene);
  GameObject* root = scene.CreateGameObject("Clone", parent);
  // An empty template leaves a bare object named "Clone".
  if (tmpl) tmpl(*root);
  // Placed after the template has run, so these values replace any position or rotation it gave
  // the root.
  root->transform.SetPosition(position);
  root->transform.SetRotation(rotation);
  return root;
}

GameObject* Instantiate(const Template& tmpl, Vector3 position, float rotation, Transform* parent) {
  Scene* scene = parent ? parent->gameObject->scene() : SceneManager::Get().GetActiveScene();
  if (!scene) {
    LogError("Instantiate: no active scene");
    return nullptr;
  }
  return InstantiateIn(*scene, tmpl, position, rotation, parent);
}

void DontDestroyOnLoad(GameObject* object) { SceneManager::Get().DontDestroyOnLoad(object); }

}  // namespace platform
