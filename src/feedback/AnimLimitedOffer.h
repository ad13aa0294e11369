#pragma once
// Pop-in of an offer panel, a pulsing part, and the decline text shown after a short wait.

#include "platform/Forward.h"
#include "platform/core/Component.h"

namespace game {

class AnimLimitedOffer : public platform::Component {
 public:
  platform::GameObject* content = nullptr;
  platform::GameObject* scaleObj = nullptr;
  platform::GameObject* noThxText = nullptr;

  void OnEnable() override;
  void Update() override;
  void OnDisable() override;

 private:
  float timer_ = 2.f;
  bool textShown_ = false;
};

}  // namespace game
