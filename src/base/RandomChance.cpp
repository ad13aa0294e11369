/*
 * Picks a weighted index by walking the list with a scaled uniform number.
 */
#include "base/RandomChance.h"

#include "platform/Engine.h"

namespace game {

int RandomChance::Get(std::span<const float> probs) {
  return Pick(probs, platform::Engine::Get().random.Value());
}

int RandomChance::Pick(std::span<const float> probs, float u) {
  if (probs.empty()) return 0;
  float total = 0.f;
  for (float w : probs) total += w;
  // Weights {1, 3} with u 0.5 leave 2; 1 does not exceed it, 3 exceeds the remaining 1, so index
  // 1.
  float left = total * u;
  for (size_t i = 0; i < probs.size(); ++i) {
    if (probs[i] > left) return static_cast<int>(i);
    left -= probs[i];
  }
  return static_cast<int>(probs.size()) - 1;
}

}  // namespace game
