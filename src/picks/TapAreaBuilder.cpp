/*
 * Assembles the tap area: an object carrying the ClickerController, with a child object whose
 * particle system supplies the sparks. The clicker is handed the effect, the warning text and
 * every spawner before it is returned.
 */
#include "picks/TapAreaBuilder.h"

#include "base/Bursts.h"
#include "picks/ClickerController.h"
#include "picks/PicksLayout.h"
#include "picks/SpawnerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"

namespace game {

using platform::GameObject;

ClickerController* BuildTapArea(platform::Scene& scene, const std::vector<SpawnerController*>& spawners,
                                GameObject* warningFullText) {
  platform::SceneBuild build(scene);
  GameObject* area = scene.CreateGameObject("TapArea");
  GameObject* effect = scene.CreateGameObject("TapEffect", &area->transform);
  // A ring of bright sparks flung out from the finger, fading as they slow.
  platform::ParticleSystem* ps =
      AddBurst(effect, {.sprite = "particle_star", .lifetime = {0.3f, 0.5f}, .speed = {4.f, 7.f},
                        .size = {0.35f, 0.7f}, .rotation = {0.f, 360.f}, .spin = {-360.f, 360.f},
                        .color = platform::Color(1.f, 0.93f, 0.55f, 1.f), .gravity = 0.4f,
                        .shape = platform::ParticleShapeType::Circle, .radius = 0.15f, .fadeFrom = 0.6f});
  ps->ownRandom = true;  // however many sparks a player taps out, the run stays the same
  // Room for six presses of 14 sparks at once (84); a seventh would pass the limit. Sparks live at
  // most half a second, so room returns quickly.
  ps->maxParticles = 96;
  // Scales the starting size over the spark's life: one of size 0.5 swells to 0.6 at 30% and
  // shrinks to 0.1.
  ps->sizeOverLifetime.keys = {{0.f, 1.f}, {0.3f, 1.2f}, {1.f, 0.2f}};
  ps->sortingOrder = layout::kTapEffectSortingOrder;
  auto* clicker = area->AddComponent<ClickerController>();
  clicker->psClick = ps;
  clicker->burstOnPress = 14;
  clicker->burstOnTick = 4;
  clicker->warningFullText = warningFullText;
  for (SpawnerController* spawner : spawners) clicker->listSpawnerController.emplace_back(spawner);
  return clicker;
}

}  // namespace game
