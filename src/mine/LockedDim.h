#pragma once
// Darkens a thing lying in the mine while the locked zone covers its cell, as the locked tiles
// around it are darkened, so nothing out of reach looks reachable.

#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace game {

class LockedDim : public platform::Component {
 public:
  /// Drawn darker while locked; their own colours come back once the zone opens.
  std::vector<platform::Ref<platform::SpriteRenderer>> renderers;
  /// Multiplied into each renderer's colour while locked.
  platform::Color dim = platform::Color(0.42f, 0.42f, 0.5f, 1.f);

  void Start() override;
  void Update() override;
  bool locked() const { return locked_; }

 private:
  std::vector<platform::Color> own_;
  bool locked_ = false;
};

}  // namespace game
