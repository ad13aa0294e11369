#pragma once
// The desktop stand-in for a full-screen advertisement: a dark panel with a countdown of real
// time and a close button. Watched to the end earns the reward; closed early does not.

#include <functional>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sdk/AdsSdk.h"

namespace game {

class AdStandInPanel : public platform::Component {
 public:
  static constexpr float kDuration = 5.f;

  void Update() override;

  // Scene data.
  platform::Ref<platform::GameObject> panel;
  platform::Ref<platform::Text> titleText;
  platform::Ref<platform::Text> countdownText;
  platform::Ref<platform::Text> closeText;

  /// Shows the panel; `closed(watchedToEnd)` runs once when it is closed.
  void Present(platform::AdFormat format, std::function<void(bool)> closed);
  /// The close button.
  void OnClickClose();

  bool isShowing() const { return static_cast<bool>(closed_); }
  float remaining() const { return remaining_; }

 private:
  void Paint();
  std::function<void(bool)> closed_;
  float remaining_ = 0.f;
  int shownSeconds_ = -1;
};

}  // namespace game
