#pragma once
// The coin balance counts up to its new value when coins land instead of jumping, ticking as it
// goes, and its label swells a little; spending shows at once. Sits on the balance label and
// writes it after the balance has.

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "feedback/ScalePunch.h"

namespace game {

class BalanceCountUp : public platform::Component {
 public:
  /// Share of the remaining gap closed per second (about half a second to arrive).
  float catchUpRate = 9.f;
  /// Seconds between two ticks of the count-up sound.
  float tickInterval = 0.09f;

  void OnEnable() override { started_ = false; }
  void OnDisable() override { swell_.Complete(); }
  void OnDestroy() override { swell_.Kill(); }
  void LateUpdate() override;

  /// The amount the label shows now.
  int shown() const { return shown_; }

 private:
  int shown_ = 0;
  bool started_ = false;
  /// The text of `textOf_`, made again only when the amount shown changes.
  std::string text_;
  std::optional<int> textOf_;
  float sinceTick_ = 0.f;
  ScalePunch swell_;
};

}  // namespace game
