/*
 * Lends out dirt puffs from a pool, so that hits reuse effects. Awake opens the pool and must run
 * before the first SpawnEffectPs, which takes an effect, places it and plays it. DestroyPs gives
 * it back.
 */
#include "economy/PoolObjectText.h"

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "base/StoredKeys.h"

namespace game {

using platform::GameObject;

namespace {
constexpr int kPoolCapacity = 30;
constexpr int kPoolMaxSize = 100;
}  // namespace

void PoolObjectText::Awake() {
  Instance = this;
  if (platform::KeyValueStore* store = platform::Engine::Get().store()) worldId = ReadInt(store, keys::World);
  // A parking place above the play area, whose top is at 25; effects wait here until they are
  // placed.
  tempPos = platform::Vector3(0.f, 30.f, 0.f);

  _poolText.Open(
      [this]() -> GameObject* {
        // World 0 takes the first template, any other index the second.
        const platform::Template& tmpl = worldId == 0 ? psEffectDirt : psEffectDirtWorld2;
        if (!tmpl) return nullptr;
        return platform::InstantiateIn(*gameObject()->scene(), tmpl, tempPos, 0.f, nullptr);
      },
      [this](GameObject* effect) { effect->transform.SetPosition(tempPos); }, kPoolCapacity, kPoolMaxSize);
}

void PoolObjectText::OnDestroy() {
  // The effects are objects of the scene, which frees them itself.
  _poolText.Close();
  // Cleared only if it still points here, so a newer instance is kept.
  if (Instance == this) Instance = nullptr;
}

void PoolObjectText::SpawnEffectPs(platform::Vector3 position) {
  GameObject* effect = _poolText.Get();
  if (!effect) return;
  effect->transform.SetPosition(position);
  if (platform::ParticleSystem* ps = effect->GetComponent<platform::ParticleSystem>()) ps->Play();
}

void PoolObjectText::DestroyPs(GameObject* effect) {
  _poolText.Release(effect);
}

void PoolObjectText::DestroyText(GameObject* effect) {
  DestroyPs(effect);
}

}  // namespace game
