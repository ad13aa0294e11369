#include "economy/PoolObjectText.h"

#include <utility>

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

PoolObjectText::~PoolObjectText() {
  tearingDown_ = true;
  _poolText.reset();
}

void PoolObjectText::Awake() {
  Instance = this;
  if (platform::KeyValueStore* store = platform::Engine::Get().store()) worldId = ReadInt(store, keys::World);
  tempPos = platform::Vector3(0.f, 30.f, 0.f);

  platform::ObjectPoolConfig<GameObject> config;
  config.create = [this]() -> GameObject* {
    const platform::Template& tmpl = worldId == 0 ? psEffectDirt : psEffectDirtWorld2;
    if (!tmpl) return nullptr;
    return platform::InstantiateIn(*gameObject()->scene(), tmpl, tempPos, 0.f, nullptr);
  };
  config.onGet = [](GameObject* effect) { effect->SetActive(true); };
  config.onRelease = [this](GameObject* effect) {
    effect->transform.SetPosition(tempPos);
    effect->SetActive(false);
  };
  config.onDestroy = [this](GameObject* effect) {
    if (!tearingDown_) platform::Destroy(effect);
  };
  config.collectionCheck = true;
  config.defaultCapacity = kPoolCapacity;
  config.maxSize = kPoolMaxSize;
  _poolText = std::make_unique<platform::ObjectPool<GameObject>>(std::move(config));
}

void PoolObjectText::OnDestroy() {
  // The effects are objects of the scene, which frees them itself.
  tearingDown_ = true;
  _poolText.reset();
  if (Instance == this) Instance = nullptr;
}

void PoolObjectText::SpawnEffectPs(platform::Vector3 position) {
  GameObject* effect = _poolText ? _poolText->Get() : nullptr;
  if (!effect) return;
  effect->transform.SetPosition(position);
  if (platform::ParticleSystem* ps = effect->GetComponent<platform::ParticleSystem>()) ps->Play();
}

void PoolObjectText::DestroyPs(GameObject* effect) {
  if (!effect || !_poolText) return;
  _poolText->Release(effect);
}

void PoolObjectText::DestroyText(GameObject* effect) {
  DestroyPs(effect);
}

}  // namespace game
