#include "feedback/KeepUpright.h"

#include "platform/GameObject.h"

namespace game {

void KeepUpright::Straighten() {
  gameObject()->transform.SetRotation(0.f);
}

}  // namespace game
