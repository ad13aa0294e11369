#pragma once
// The round bonus: every completed second world makes ore pay more for good. The collector pays
// each coin through it; the top bar shows it beside the balance, and the world-completed panel
// says what ore pays from then on.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"

namespace game {

class RoundBonus : public platform::Component {
 public:
  static inline RoundBonus* Instance = nullptr;

  // Scene data.
  /// Beside the balance; shown while the bonus is above 0.
  platform::Ref<platform::GameObject> badge;
  platform::Ref<platform::Text> badgeText;
  /// A line of the world-completed panel; shown once a second world is completed.
  platform::Ref<platform::GameObject> worldPanelLine;
  platform::Ref<platform::Text> worldPanelText;

  /// Second worlds completed (stored).
  int rounds = 0;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, badge, badgeText, worldPanelLine, worldPanelText);
  }
  void Awake() override;
  void OnDestroy() override;

  /// The bonus in percent after `rounds` completed second worlds.
  static int PercentFor(int rounds);
  int Percent() const { return PercentFor(rounds); }
  /// What a coin worth `value` (hundredths) pays now; the fractions of a hundredth are carried
  /// to the next coin, so many small coins pay the bonus in full.
  int Pay(int value);
  /// What `value` comes to with the bonus, rounded down (for what the sale shows).
  int Preview(int value) const;
  /// Pays `value` through the live bonus, or as it is when there is none.
  static int PayNow(int value) { return Instance ? Instance->Pay(value) : value; }
  static int PreviewNow(int value) { return Instance ? Instance->Preview(value) : value; }
  /// A second world was completed: one round more, stored at once, and the world-completed panel
  /// says what ore pays from now on.
  void OnRoundCompleted();

 private:
  void ShowBadge();
  int carry_ = 0;
};

}  // namespace game
