/*
 * Builds the tap area object with a spark particle system as its child and joins them through a
 * ClickerController. The particle system is only configured here; the controller receives it with
 * the burst sizes, the full-storage text and the spawners, and is returned to the caller.
 */
#include "scenes/TapAreaBuilder.h"

#include "picks/ClickerController.h"
#include "picks/SpawnerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "scenes/PicksLayout.h"

namespace game {

using platform::GameObject;

ClickerController* BuildTapArea(platform::Scene& scene, const std::vector<SpawnerController*>& spawners,
                                GameObject* warningFullText) {
  // Lives until the function returns, so it spans the creation of both objects and their
  // components.
  platform::SceneBuild build(scene);
  GameObject* area = scene.CreateGameObject("TapArea");
  GameObject* effect = scene.CreateGameObject("TapEffect", &area->transform);
  auto* ps = effect->AddComponent<platform::ParticleSystem>();
  ps->sprite = "particle_star";
  ps->ownRandom = true;  // however many sparks a player taps out, the run stays the same
  ps->loop = false;
  ps->playOnAwake = false;
  // With a zero rate, no loop and no play on awake, the system emits nothing by itself; sparks
  // come from bursts.
  ps->rateOverTime = 0.f;
  // A ring of bright sparks flung out from the finger, fading as they slow.
  ps->startLifetime = platform::MinMaxFloat(0.3f, 0.5f);
  ps->startSpeed = platform::MinMaxFloat(4.f, 7.f);
  ps->startSize = platform::MinMaxFloat(0.35f, 0.7f);
  ps->startRotation = platform::MinMaxFloat(0.f, 360.f);
  ps->rotationSpeed = platform::MinMaxFloat(-360.f, 360.f);
  ps->startColor = platform::Color(1.f, 0.93f, 0.55f, 1.f);
  ps->gravityModifier = 0.4f;
  ps->shape.type = platform::ParticleShapeType::Circle;
  ps->shape.radius = 0.15f;
  // Holds six full press bursts of 14 (84 sparks) at once; each spark lives at most 0.5 s.
  ps->maxParticles = 96;
  ps->sizeOverLifetime.keys = {{0.f, 1.f}, {0.3f, 1.2f}, {1.f, 0.2f}};
  ps->colorOverLifetime.keys = {{0.f, platform::Color::White()}, {0.6f, platform::Color::White()},
                                {1.f, platform::Color(1.f, 1.f, 1.f, 0.f)}};
  ps->sortingOrder = layout::kTapEffectSortingOrder;
  auto* clicker = area->AddComponent<ClickerController>();
  clicker->psClick = ps;
  clicker->burstOnPress = 14;
  clicker->burstOnTick = 4;
  clicker->warningFullText = warningFullText;
  // Keeps the caller's order and filters nothing, so a null entry would be passed on.
  for (SpawnerController* spawner : spawners) clicker->listSpawnerController.emplace_back(spawner);
  return clicker;
}

}  // namespace game
