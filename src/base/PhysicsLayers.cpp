/*
 * Registers the main scene's layers with the engine, then builds their collision matrix in two
 * passes: the first ignores every pair, the second switches the pairs of layout::kCollidingLayers
 * back on. The table alone thus decides what meets.
 */
#include "base/PhysicsLayers.h"

#include "base/Tags.h"
#include "platform/Engine.h"

namespace game {

MainPhysicsLayers SetupMainPhysicsLayers() {
  platform::PhysicsWorld& physics = platform::Engine::Get().physics;
  MainPhysicsLayers layers;
  layers.ore = physics.AddLayer(Tags::OreLayer);
  layers.orePhysics = physics.AddLayer(Tags::OrePhysicsLayer);
  layers.money = physics.AddLayer(Tags::MoneyLayer);
  layers.pick = physics.AddLayer(layout::kPickLayer);
  layers.mineTiles = physics.AddLayer(layout::kMineTilesLayer);
  layers.oreSensor = physics.AddLayer(layout::kOreSensorLayer);
  layers.moneySensor = physics.AddLayer(layout::kMoneySensorLayer);

  // Default (0) is not added above but belongs here, or its pairs missing from the table would
  // keep their earlier setting.
  const int all[] = {0,           layers.ore,       layers.orePhysics, layers.money,
                     layers.pick, layers.mineTiles, layers.oreSensor,  layers.moneySensor};
  for (int a : all) {
    for (int b : all) {
      if (a >= 0 && b >= 0) physics.IgnoreLayerCollision(a, b, true);
    }
  }
  // Runs after the blanket ignore, which would otherwise erase these pairs, and after AddLayer,
  // since the rows find layers by name.
  for (const auto& [nameA, nameB] : layout::kCollidingLayers) {
    const int a = physics.NameToLayer(nameA);
    const int b = physics.NameToLayer(nameB);
    if (a >= 0 && b >= 0) physics.IgnoreLayerCollision(a, b, false);
  }
  // Loose ore at rest sleeps on its own, so new ore landing on a pile does not wake it whole.
  if (layers.ore >= 0) physics.SetRestingFreezeLayers(1 << layers.ore);
  return layers;
}

}  // namespace game
