#pragma once
// The game's side of advertising: three rewards on the main screen (auto-tap, double sale,
// money pack), paid with a ticket when one is held or else a rewarded ad; the offers after the
// roulette; when interstitials are asked for; the ads-removed state.

#include <array>
#include <functional>
#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"

namespace game {

class AdsController : public platform::Component {
 public:
  static inline AdsController* Instance = nullptr;

  static constexpr int kShowBoostDelay = 210;
  static constexpr int kShowBoostDelayLate = 240;
  static constexpr int kShowPackDelay = 180;
  static constexpr int kLateCounter = 10;
  static constexpr int kOfferAutoTapSeconds = 300;
  static constexpr int kOfferAutoTapShowDelay = 320;
  static constexpr int kOfferSellX2Seconds = 180;
  static constexpr int kOfferSellX2ShowDelay = 200;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, autoTapBlock, sellX2Block, packMoneyBlock, iconRemoveAds, iconFortuneWheel,
                  parentRightUpBlock, setAutoTap, setSellX2);
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Scene data; a missing object is skipped.
  platform::Ref<platform::GameObject> autoTapBlock;
  platform::Ref<platform::GameObject> timerTapBlock;
  platform::Ref<platform::Text> timerAutoTapText;
  platform::Ref<platform::Text> autoTapDurationText;
  platform::Ref<platform::GameObject> iconTicketAutoTap;
  platform::Ref<platform::GameObject> sellX2Block;
  platform::Ref<platform::GameObject> timerSellX2Block;
  platform::Ref<platform::Text> timerSaleX2Text;
  platform::Ref<platform::Text> sellX2DurationText;
  platform::Ref<platform::GameObject> iconTicketSaleX2;
  platform::Ref<platform::GameObject> packMoneyBlock;
  platform::Ref<platform::Text> packMoneyPriceText;
  platform::Ref<platform::GameObject> packMoneyRewardPanel;
  platform::Ref<platform::GameObject> packMoneyTicketPanel;
  platform::Ref<platform::GameObject> offerAutoBoostReward;
  platform::Ref<platform::GameObject> offerSellX2Reward;
  platform::Ref<platform::GameObject> panelExtendedAutoBoost;
  platform::Ref<platform::GameObject> panelExtendedSellX2;
  platform::Ref<platform::GameObject> iconRemoveAds;
  platform::Ref<platform::GameObject> iconFortuneWheel;
  platform::Ref<platform::GameObject> parentRightUpBlock;
  platform::Ref<platform::GameObject> splashBannerBottom;
  platform::Ref<platform::GameObject> splashBannerBottomProgress;

  /// Switches the tap area's auto-tap on or off.
  std::function<void(bool on)> setAutoTap;
  /// Switches the sale point's double sale on or off.
  std::function<void(bool on)> setSellX2;
  // Calls into parts wired by the main scene (skipped while unset).
  /// After a money pack was paid (the scene closes its offer).
  std::function<void()> packMoneyTaken;

  int timerAutoTap = 0;
  int timerSellX2 = 0;
  int timerShowAutoTap = kShowBoostDelay;
  int timerShowSellX2 = kShowBoostDelay;
  int timerShowPackMoney = kShowPackDelay;
  int levelAutoBoost = 0;
  int levelSellX2 = 0;
  int levelPackMoney = 0;
  bool isShowAds = false;
  bool isShowFortuneWheel = false;
  int isRemoveAds = 0;
  int worldLevel = 0;
  /// Auto-tap and double sale as this component switched them.
  bool isAutoTap = false;
  bool isSellX2 = false;

  std::vector<int> listDurationAutoBoost{90, 100, 110, 120, 130, 140, 150, 160, 170, 180};
  std::vector<int> listDurationSellX2{60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160, 170, 180};
  std::vector<int> packMoneyListPrize = kPackPrizeFirstWorld;
  static inline const std::vector<int> kPackPrizeFirstWorld{300, 400, 500, 600, 700, 800, 900, 1000, 1200};
  static inline const std::vector<int> kPackPrizeLaterWorlds{900,  1200, 1500, 1800, 2100,
                                                             2400, 2700, 3000, 3600};

  void OnClickAutoTap();
  void OnClickSellX2();
  void OnClickPackMoney();
  void OnClickOfferAutoBoost();
  void OnClickOfferSell2X();
  /// 1 the auto-tap offer, 0 the double-sale offer.
  void ShowSell2OrAutoBoostOffer(int id);
  void ShowAdsInterstitial();
  void OnEnableAdInterstitial();
  void OnDisableAdInterstitial() { isShowAds = false; }
  void ShowFortuneWheelIcon();
  /// A level was completed and `newLevel` reached: interstitials from level 4 (one is asked for
  /// at once), the fortune-wheel icon from level 3.
  void OnNewLevel(int newLevel);
  void BannerHide();
  bool isAdEnable() const { return isShowAds; }
  bool isFortuneWheelEnable() const { return isShowFortuneWheel; }
  bool IsRemoveAds() const { return isRemoveAds > 0; }
  void SetRemoveAds() { isRemoveAds = 1; }

  /// The prize of the next pack (money in hundredths).
  int CurrentPackPrize() const;
  /// A table's value at a counter, the last one at or past its end.
  static int At(const std::vector<int>& list, int index);

 private:
  enum class Pay { Ticket, Ad };
  /// Spends a ticket when one is held, else asks for a rewarded ad; `grant` runs on success.
  void PayForReward(std::function<void(Pay)> grant);
  void StartOfferClock();
  void OfferTick();
  /// A timed boost (the auto-tap, the double sale): the fields of its state and its numbers, so
  /// that both run one code.
  struct TimedBoost;
  static const TimedBoost kAutoTap;
  static const TimedBoost kSellX2;
  /// Pays for `boost` with a ticket or an ad and starts it; `other`'s ticket mark follows the
  /// tickets left.
  void OnClickBoost(const TimedBoost& boost, const TimedBoost& other);
  /// After an offer's ad: lengthens the boost that runs, or starts it for the offer's time.
  void OnClickOffer(const TimedBoost& boost);
  void GrantBoost(const TimedBoost& boost, int seconds, int showDelay, int analyticsId);
  void BoostTick(const TimedBoost& boost);
  /// Brings the boost's offer back when its wait is over (not while it runs).
  void OfferBoostWhenDue(const TimedBoost& boost);
  void GrantPackMoney(Pay pay);
  void ApplyRemoveAdsLook();
  void UpdateDurationTexts();
  void RefreshPackDisplay();
  void ShowTicketMark(const platform::Ref<platform::GameObject>& mark);
  static void Analytics(int id, int value);

  uint64_t autoTapRoutine_ = 0;
  uint64_t sellX2Routine_ = 0;
  uint64_t initSubscription_ = 0;
};

}  // namespace game
