#pragma once
// The machine above the sale point: follows the finger sideways and drops stored ore.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "feedback/ScalePunch.h"

namespace game {

/// Works only while isActiveSell is set (the view is at the sell area) and the game runs. A held
/// pointer moves it: its local x is the x at the press plus 18 times the smoothed drag in screen
/// widths, kept within -4..4. While held it drops the oldest stored ore every 0.1 seconds.
class SellMachine : public platform::Component {
 public:
  // Scene data.
  /// Lower part of the machine, squashed at each drop.
  platform::Ref<platform::GameObject> bottomMachinePart;

  int layerMaskOre = 7;
  /// Pointer position at the press, in screen widths.
  platform::Vector3 startPos{};
  /// Local x at the press.
  float _prevX = 0.f;
  /// Smoothed drag since the press, in screen widths.
  float posX = 0.f;
  float velocity = 0.f;
  /// Seconds to the next drop.
  float timerExport = 0.f;
  bool isActiveSell = false;
  /// A pointer is held on an on-screen control: no dragging or dropping meanwhile.
  bool isPointerDown = false;
  float newPosX = 0.f;
  /// The held press began while the view was at the sell area. A finger still down from the
  /// mine when a full storage moves the view pours nothing: the player pours with a new press.
  bool pressBegunInSellView = false;

  void Awake() override;
  void Update() override;
  void OnDisable() override { punch_.Complete(); }
  void OnDestroy() override { punch_.Kill(); }

  void ChangeActiveSell(bool status) { isActiveSell = status; }
  void OnDownClick() { isPointerDown = true; }
  void OnUpClick() { isPointerDown = false; }
  /// Drops one stored ore below the machine.
  void ExportOres();

 private:
  /// The squash of the bottom part at each drop.
  ScalePunch punch_;
};

}  // namespace game
