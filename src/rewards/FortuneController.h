#pragma once
// The fortune wheel panel: one free spin every four hours, else a ticket or a rewarded
// advertisement. The prize is drawn by weight first; the dial then spins fast, slows down and
// stops with the drawn prize under the pointer. The game stands still while the panel is open.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "base/StoredKeys.h"
#include "platform/Forward.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/i18n/Tr.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/Template.h"

namespace game {

class FortuneController : public platform::Component {
 public:
  static inline FortuneController* Instance = nullptr;

  static constexpr int kPrizeCount = 8;
  static constexpr int kFireBallPrize = 1;
  static constexpr int kDynamitePrize = 7;
  static constexpr double kFreeSpinWaitSeconds = limits::kFreeSpinWaitSeconds;
  /// Prize indices of the six money labels slot1Text..slot6Text.
  static constexpr std::array<int, 6> kSlotPrize = {2, 3, 4, 5, 6, 0};

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, wheel, btnSpin, showRewarded, collectorWorldId, analyticsCustomEvent);
  }
  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

  /// Draw weight of each prize index.
  std::array<float, kPrizeCount> accumulate = {0.05f, 0.15f, 0.30f, 0.35f, 0.20f, 0.35f, 0.30f, 0.25f};
  /// Stop angle of each prize index: the dial's rotation read back while that prize is under the pointer.
  std::array<int, kPrizeCount> angelWheel = {0, 45, 90, 135, 180, 225, 270, 315};
  /// 1 while a free spin is available.
  int countSpin = 0;
  platform::DateTime unlockDate;
  bool isStartSpin = false;
  /// Accumulated turn of the dial, degrees in [0, 360].
  float rotateZ = 0.f;
  /// Speed control: 2 at the start of a spin, down to 0.1.
  float timer = 2.f;
  int idxPrize = 0;
  int targetAngel = 0;
  /// Half width of the stop window, degrees.
  float offsetAngel = 2.f;
  float fortuneTickSound = 0.f;
  /// What one balance event pays.
  int emitMoney = 100;
  /// The collector's world when the panel was shown.
  int worldId = 0;

  // Scene data; anything missing is skipped.
  platform::Ref<platform::GameObject> wheel;
  platform::Ref<platform::Button> btnSpin;
  platform::Ref<platform::GameObject> iconAds;
  platform::Ref<platform::GameObject> iconTicket;
  platform::Ref<platform::GameObject> timeBlockFreeSpinText;
  platform::Ref<platform::Text> timeFreeSpinText;
  /// The prize objects on the dial, by prize index.
  std::vector<platform::Ref<platform::GameObject>> listPrizeObj;
  platform::Template psEffectConfetti;
  /// slot1Text..slot6Text: the labels of the money prizes (see kSlotPrize).
  std::array<platform::Ref<platform::Text>, 6> slotTexts;

  // Calls into other parts, wired by the main scene; unset ones are skipped.
  /// The ad service's rewarded advertisement; unset means none is ready (the result is false).
  std::function<void(std::function<void(bool)>)> showRewarded;
  /// The collector's world index (the prizes of later worlds are larger).
  std::function<int()> collectorWorldId;
  /// The publisher toolkit's custom counter (event id, value).
  std::function<void(int id, int value)> analyticsCustomEvent;
  /// A money prize was paid (the panel's coins fly to the balance); the balance is already paid.
  std::function<void(int money)> onMoneyPrize;

  /// Shows the panel (showing it again re-reads the free spin).
  void Show();
  /// The spin button.
  void SpinFortune();
  void RunWheelFortune();
  void GetReward();
  void UpdateUICountSpin();
  void UpdateTimeUnlockUI();
  void AddMoneyToBalance(int money);
  void AddDynamite();
  void AddFireBall();
  void AddToBalanceEvent();
  /// The close control: the game runs again.
  void DisablePause();
  /// Hides the panel, which also ends a spin without a prize.
  void Close();

  /// The money prize of an index in a world (0 for the two pick items).
  static int PrizeMoney(int index, int world);
  /// "{h}h {m}m" of a wait in whole seconds.
  static platform::Message WaitText(double seconds);
  /// The dial's rotation as read back, in [0, 360).
  float WheelAngle() const;

 private:
  bool waitingForAd_ = false;
  void SetSpinUsable(bool usable);
  void PulseAndConfetti(platform::GameObject* prize);
};

}  // namespace game
