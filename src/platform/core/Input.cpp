#include "platform/core/Input.h"

namespace platform {

void Input::BeginFrame() {
  down_ = up_ = false;
  keysDown_.clear();
  for (int k : keyQueue_) keysDown_.insert(k);
  keyQueue_.clear();
  // Swapped with a list that keeps its room; what a handler queues waits for the next frame.
  events_.clear();
  events_.swap(queue_);
  for (const auto& e : events_) {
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
