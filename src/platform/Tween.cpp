/*
 * Supplies an Update that ignores both deltas and changes nothing.
 */
#include "platform/Tween.h"

namespace platform {

void TweenManager::Update(float, float) {}

}  // namespace platform
