#include "platform/core/Input.h"

namespace platform {

void Input::BeginFrame() {
  down_ = up_ = false;
  keysDown_.clear();
  for (int k : keyQueue_) keysDown_.insert(k);
  keyQueue_.clear();
  auto events = std::move(queue_);
  queue_.clear();
  for (const auto& e : events) {
    position_ = e.screen;
    bool tookByUI = uiHandler && uiHandler(e);
    switch (e.action) {
      case PointerAction::Down:
        pressOverUI_ = tookByUI;
        down_ = true;
        held_ = true;
        break;
      case PointerAction::Move:
        break;
      case PointerAction::Up:
        up_ = held_ || up_;
        held_ = false;
        break;
    }
  }
}

}  // namespace platform
