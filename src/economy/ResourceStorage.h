#pragma once
// The ore storage: takes ore in up to its capacity, warns when full, hands ore out oldest first.

#include <deque>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/tween/TweenHandle.h"

namespace game {

/// Sits on the storage's trigger area. Stored bodies stay out of sight (inactive) until the
/// sell machine takes them; they are not saved, so every start begins empty.
class ResourceStorage : public platform::Component {
 public:
  static inline ResourceStorage* Instance = nullptr;

  // Scene data; missing labels are skipped.
  /// Fill as "count/capacity".
  platform::Ref<platform::Text> capacityOreText;
  /// The count alone, on the sell machine.
  platform::Ref<platform::Text> sellMachineCounterOreText;
  /// Shown (and punched) when the storage is full; hidden otherwise.
  platform::Ref<platform::Text> warningUIFullText;

  /// Stored bodies in order of arrival.
  std::deque<platform::Ref<platform::GameObject>> listCapacityOre;
  int layerMaskOre = 7;
  int maxCapacity = 0;
  int levelCapacity = 0;
  /// The full warning has been shown and not yet re-armed by an accepted ore.
  bool isShowWarningFull = false;

  /// Fires when the full warning has finished; the scene hub moves the view down to the sell
  /// area on it, as an automatic move.
  platform::Event<> warningFullFinished;

  void Awake() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;

  /// True when the count has reached the capacity.
  bool IsMaxOre() const;
  /// The storage's own full warning (at most once until an ore is accepted again).
  void ShowWarningFull();
  /// Intake of an ore body picked up by a tap; a full storage drops it back into the pool.
  void AddOre(platform::GameObject* body);
  /// Takes out the oldest stored body (still inactive), or null when empty.
  platform::GameObject* ExportOre();
  int GetCountOre() const;
  /// Sets the capacity level (after a shop upgrade) and shows the new capacity.
  void SetMaxCapacity(int lvl);
  void UpdateUICapacityOre();

 private:
  void Store(platform::GameObject* body);
  /// Drops stored references whose bodies are gone.
  void Prune();

  platform::TweenHandle warningPunch_;
};

}  // namespace game
