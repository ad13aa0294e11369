#pragma once
// Developer screenshot key of desktop builds: T saves the frame as text_<n>.png in the data folder.

#include "platform/core/Component.h"

namespace game {

class ScreenshotController : public platform::Component {
 public:
  void Update() override;
};

}  // namespace game
