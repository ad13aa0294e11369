/*
 * Sets the rotation to zero outright, so repeated calls do not add up.
 */
#include "feedback/KeepUpright.h"

#include "platform/core/GameObject.h"

namespace game {

void KeepUpright::Straighten() {
  gameObject()->transform.SetRotation(0.f);
}

}  // namespace game
