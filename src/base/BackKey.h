#pragma once
// Marks a panel's close button: Escape on a desktop or the phone's Back key presses the one on the
// top-most open panel, as a tap on it would.

#include <functional>
#include <vector>

#include "base/EnabledList.h"
#include "platform/core/Component.h"

namespace game {

class BackKey : public platform::Component, public EnabledList<BackKey> {
 public:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  /// Presses the close button of the top-most open panel; false when no panel is open.
  static bool CloseTopPanel();
  /// Unset: the key always presses the button. Set: only while it answers true; meanwhile the
  /// key does nothing at all (an advertisement's close button before the ad has run).
  std::function<bool()> ready;
  /// Close buttons of panels shown now, in the order they were shown.
  static const std::vector<BackKey*>& Shown() { return Enabled(); }

 private:
  /// Open on top: the button takes the pointer, and nothing covers its middle.
  bool OnTop();
};

}  // namespace game
