#pragma once
// Templates: factory functions that build an object tree, instantiated like prefabs.

#include <functional>
#include <string>

#include "platform/core/GameObject.h"

namespace platform {

class Scene;

/// Fills a fresh root object (its name, components, children). Runs inside a scene build, so the
/// tree's components wake only after the template has set their fields.
using Template = std::function<void(GameObject& root)>;

/// Builds `tmpl` under `parent` (or at the root of the active scene) at a world position and
/// rotation; the new tree is awake when this returns.
GameObject* Instantiate(const Template& tmpl, Vector3 position = {}, float rotation = 0.f,
                        Transform* parent = nullptr);
/// Builds `tmpl` into a given scene.
GameObject* InstantiateIn(Scene& scene, const Template& tmpl, Vector3 position = {}, float rotation = 0.f,
                          Transform* parent = nullptr);
/// Keeps the object's root alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace platform
