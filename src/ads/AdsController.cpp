/*
 * Runs three timed offers (auto tap, double selling and a money pack) and switches the
 * interstitials, banner and side icons by level and by removed ads. A one-second clock counts each
 * offer down and shows its block. A click on an offer block spends a ticket or plays a rewarded
 * ad, and only then does a grant start the effect, store the raised level and set the wait for the
 * next offer. Each running boost has its own one-second tick, which ends it and restarts that
 * wait. Start() loads the stored levels that choose durations and prizes, so it has to run before
 * the offers are used.
 */
#include "ads/AdsController.h"

#include <algorithm>
#include <string>

#include "ads/AdsManager.h"
#include "base/AnalyticsEvents.h"
#include "base/RefUse.h"
#include "feedback/AudioManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "publisher/KVManager.h"
#include "state/BalanceController.h"
#include "state/MoneyText.h"
#include "base/StoredKeys.h"

namespace game {

namespace {

std::string Seconds(int s) {
  return std::to_string(s) + "sec.";
}

bool HasTicket() {
  return BalanceController::Instance && BalanceController::Instance->balanceTickets > 0;
}

}  // namespace

void AdsController::Analytics(int id, int value) {
  if (KVManager::instance) KVManager::instance->analyticsManager->AddCustomEvent(id, value);
}

// Levels grow with each grant and have no upper bound here, so an index past the end stays on the
// last entry: level 7 in a list of three reads entry 2. A negative index reads the first entry and
// an empty list gives 0.
int AdsController::At(const std::vector<int>& list, int index) {
  if (list.empty()) return 0;
  return list[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size()) - 1))];
}

int AdsController::CurrentPackPrize() const {
  return At(packMoneyListPrize, levelPackMoney);
}

void AdsController::Awake() {
  Instance = this;
}

// The subscribed callback holds this object, so it must be removed before the object goes.
// Instance is cleared only if it still points here, so a controller that has since taken over
// keeps its place.
void AdsController::OnDestroy() {
  if (AdsManager::Instance) AdsManager::Instance->sdkInitialized.Remove(initSubscription_);
  if (Instance == this) Instance = nullptr;
}

void AdsController::Start() {
  timerShowAutoTap = kShowBoostDelay;
  timerShowSellX2 = kShowBoostDelay;
  timerShowPackMoney = kShowPackDelay;
  timerAutoTap = 0;
  timerSellX2 = 0;

  worldLevel = ReadInt(keys::World);
  const int level = ReadInt(keys::Level);
  // The limits match OnNewLevel(): a stored level of 3 shows the wheel but no ads, and 4 shows
  // both. Any later world turns both on whatever the level.
  isShowFortuneWheel = level > 2;
  isShowAds = level > 3;
  if (worldLevel > 0) {
    isShowFortuneWheel = true;
    isShowAds = true;
    packMoneyListPrize = kPackPrizeLaterWorlds;
  }

  isRemoveAds = ReadInt(keys::RemoveAds);
  // Has to come after the level checks, since it sets isShowAds back to false, and before the
  // icons below are shown from that flag.
  if (isRemoveAds > 0) ApplyRemoveAdsLook();

  SetShown(iconRemoveAds, isShowAds);
  SetShown(iconFortuneWheel, isShowFortuneWheel);
  SetShown(parentRightUpBlock, isShowAds || isShowFortuneWheel);

  levelPackMoney = ReadLevel(keys::PackMoneyLevel);
  levelAutoBoost = ReadLevel(keys::AutoBoostLevel);
  levelSellX2 = ReadLevel(keys::SellX2Level);
  UpdateDurationTexts();
  RefreshPackDisplay();

  // The ad service may show its banner while it sets up; hide it again if ads are removed.
  if (AdsManager* ads = AdsManager::Instance)
    initSubscription_ = ads->sdkInitialized.Add([this] {
      // Read again from the store, because the purchase may have been made after Start() took its
      // copy.
      isRemoveAds = ReadInt(keys::RemoveAds);
      if (isRemoveAds > 0) ApplyRemoveAdsLook();
    });
  // Start() can come after the SDK's set-up already finished.
  if (isRemoveAds > 0 && AdsManager::Instance && AdsManager::Instance->isEnableBanner()) BannerHide();

  StartOfferClock();
}

void AdsController::StartOfferClock() {
  // Real time: the offers come back while the game is paused or frozen by an ad.
  StartRepeating(
      1.f, [this] { OfferTick(); }, true, 1.f);
}

// All three waits run down on every tick, also while a boost is active. A wait that reaches zero
// starts over at once, so an offer left unclicked is simply shown again.
void AdsController::OfferTick() {
  --timerShowAutoTap;
  --timerShowSellX2;
  --timerShowPackMoney;
  if (timerShowAutoTap <= 0) {
    timerShowAutoTap = kShowBoostDelay;
    // While the boost's own timer is on screen the offer stays hidden; the ticket mark is brought
    // up to date either way.
    if (!IsShown(timerTapBlock)) SetShown(autoTapBlock, true);
    SetShown(iconTicketAutoTap, HasTicket());
  }
  if (timerShowPackMoney <= 0) {
    timerShowPackMoney = kShowPackDelay;
    SetShown(packMoneyBlock, true);
    RefreshPackDisplay();
  }
  if (timerShowSellX2 <= 0) {
    timerShowSellX2 = kShowBoostDelay;
    if (!IsShown(timerSellX2Block)) SetShown(sellX2Block, true);
    SetShown(iconTicketSaleX2, HasTicket());
  }
}

// The level already counts the grants made, so the texts give the duration of the next grant, not
// of the one running.
void AdsController::UpdateDurationTexts() {
  SetText(autoTapDurationText, Seconds(At(listDurationAutoBoost, levelAutoBoost)));
  SetText(sellX2DurationText, Seconds(At(listDurationSellX2, levelSellX2)));
}

// Exactly one of the two panels is shown, by whether a ticket is there to pay with.
void AdsController::RefreshPackDisplay() {
  const bool ticket = HasTicket();
  SetShown(packMoneyRewardPanel, !ticket);
  SetShown(packMoneyTicketPanel, ticket);
  SetText(packMoneyPriceText, MoneyToK(CurrentPackPrize()));
}

void AdsController::ShowTicketMark(const platform::Ref<platform::GameObject>& mark) {
  SetShown(mark, HasTicket());
}

// The reward is given only after payment: at once for a ticket, or when the ad reports success.
// The ad's answer may come after this method has returned, so the callback keeps its own copy of
// grant. A failed ad gives nothing, and without a balance controller the click does nothing.
void AdsController::PayForReward(std::function<void(Pay)> grant) {
  BalanceController* balance = BalanceController::Instance;
  if (!balance) return;
  if (balance->balanceTickets - 1 < 0) {
    if (AdsManager* ads = AdsManager::Instance)
      ads->ShowRewarded([grant](bool ok) {
        if (ok) grant(Pay::Ad);
      });
    return;
  }
  // Taken before the grant, so that the ticket marks refreshed by the grant see the new count.
  balance->SubtractTicket();
  grant(Pay::Ticket);
}

void AdsController::OnClickAutoTap() {
  PayForReward([this](Pay pay) {
    // The duration is read before GrantAutoTap() raises the level, so the player gets the seconds
    // that were shown. The -1 asks for the usual wait by level.
    GrantAutoTap(At(listDurationAutoBoost, levelAutoBoost), -1, analytics::kAutoTapStarted);
    // Spending the last ticket must also clear the mark on the other boost's offer.
    if (pay == Pay::Ticket) ShowTicketMark(iconTicketSaleX2);
  });
}

void AdsController::OnClickSellX2() {
  PayForReward([this](Pay pay) {
    GrantSellX2(At(listDurationSellX2, levelSellX2), -1, analytics::kSellX2Started);
    if (pay == Pay::Ticket) ShowTicketMark(iconTicketAutoTap);
  });
}

void AdsController::OnClickPackMoney() {
  PayForReward([this](Pay pay) { GrantPackMoney(pay); });
}

// Sets the remaining seconds rather than adding to them. A showDelay of zero or more is used as it
// stands; a negative one picks the wait by the level already raised, so the grant that reaches
// kLateCounter gets the late wait.
void AdsController::GrantAutoTap(int seconds, int showDelay, int analyticsId) {
  timerAutoTap = seconds;
  ++levelAutoBoost;
  WriteInt(keys::AutoBoostLevel, levelAutoBoost);
  UpdateDurationTexts();
  timerShowAutoTap =
      showDelay >= 0 ? showDelay : (levelAutoBoost < kLateCounter ? kShowBoostDelay : kShowBoostDelayLate);
  SetShown(autoTapBlock, false);
  SetShown(timerTapBlock, true);
  isAutoTap = true;
  if (setAutoTap) setAutoTap(true);
  SetText(timerAutoTapText, Seconds(timerAutoTap));
  // Without this a second grant would leave two ticks running and the time would pass twice as
  // fast.
  StopRoutine(autoTapRoutine_);
  autoTapRoutine_ = StartRepeating(
      1.f, [this] { AutoTapTick(); }, true);
  Analytics(analyticsId, 1);
}

void AdsController::AutoTapTick() {
  timerAutoTap = std::max(timerAutoTap - 1, 0);
  SetText(timerAutoTapText, Seconds(timerAutoTap));
  if (timerAutoTap > 0) return;
  // Replaces whatever the offer clock had left, so the next offer comes a full wait after the
  // boost ends.
  timerShowAutoTap = kShowBoostDelay;
  SetShown(autoTapBlock, false);
  SetShown(timerTapBlock, false);
  isAutoTap = false;
  if (setAutoTap) setAutoTap(false);
  StopRoutine(autoTapRoutine_);
  autoTapRoutine_ = 0;
}

// Follows the same steps as GrantAutoTap(), with its own level, timer and routine, so both boosts
// can run side by side.
void AdsController::GrantSellX2(int seconds, int showDelay, int analyticsId) {
  timerSellX2 = seconds;
  ++levelSellX2;
  WriteInt(keys::SellX2Level, levelSellX2);
  UpdateDurationTexts();
  timerShowSellX2 =
      showDelay >= 0 ? showDelay : (levelSellX2 < kLateCounter ? kShowBoostDelay : kShowBoostDelayLate);
  SetShown(sellX2Block, false);
  SetShown(timerSellX2Block, true);
  isSellX2 = true;
  if (setSellX2) setSellX2(true);
  SetText(timerSaleX2Text, Seconds(timerSellX2));
  StopRoutine(sellX2Routine_);
  sellX2Routine_ = StartRepeating(
      1.f, [this] { SellX2Tick(); }, true);
  Analytics(analyticsId, 1);
}

void AdsController::SellX2Tick() {
  timerSellX2 = std::max(timerSellX2 - 1, 0);
  SetText(timerSaleX2Text, Seconds(timerSellX2));
  if (timerSellX2 > 0) return;
  timerShowSellX2 = kShowBoostDelay;
  SetShown(sellX2Block, false);
  SetShown(timerSellX2Block, false);
  isSellX2 = false;
  if (setSellX2) setSellX2(false);
  StopRoutine(sellX2Routine_);
  sellX2Routine_ = 0;
}

void AdsController::GrantPackMoney(Pay pay) {
  timerShowPackMoney = kShowPackDelay;
  // Paid out before the level goes up, so the sum matches the price on show; RefreshPackDisplay()
  // below then shows the next one.
  if (BalanceController::Instance) BalanceController::Instance->Add(CurrentPackPrize());
  ++levelPackMoney;
  WriteInt(keys::PackMoneyLevel, levelPackMoney);
  PlaySound(Sound::Purchase);
  Analytics(analytics::kPackMoneyTaken, 1);
  if (pay == Pay::Ticket) {
    ShowTicketMark(iconTicketAutoTap);
    ShowTicketMark(iconTicketSaleX2);
  }
  RefreshPackDisplay();
  if (packMoneyTaken) packMoneyTaken();
}

void AdsController::OnClickOfferAutoBoost() {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  ads->ShowRewarded([this](bool ok) {
    if (!ok) return;
    // A boost still running is only lengthened: its level, its tick and the offer wait stay as
    // they are and no event is sent. Otherwise a full grant starts. These offers take no tickets,
    // and the panel stays open if the ad fails.
    if (timerAutoTap > 0 && IsShown(timerTapBlock)) {
      timerAutoTap += kOfferAutoTapSeconds;
      SetText(timerAutoTapText, Seconds(timerAutoTap));
    } else {
      GrantAutoTap(kOfferAutoTapSeconds, kOfferAutoTapShowDelay, analytics::kAutoTapOfferStarted);
    }
    SetShown(panelExtendedAutoBoost, false);
  });
}

void AdsController::OnClickOfferSell2X() {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  ads->ShowRewarded([this](bool ok) {
    if (!ok) return;
    if (timerSellX2 > 0 && IsShown(timerSellX2Block)) {
      timerSellX2 += kOfferSellX2Seconds;
      SetText(timerSaleX2Text, Seconds(timerSellX2));
    } else {
      GrantSellX2(kOfferSellX2Seconds, kOfferSellX2ShowDelay, analytics::kSellX2OfferStarted);
    }
    SetShown(panelExtendedSellX2, false);
  });
}

// Id 1 is auto tap and 0 is double selling; other values show nothing.
void AdsController::ShowSell2OrAutoBoostOffer(int id) {
  if (IsRemoveAds()) return;
  if (id == 1) SetShown(offerAutoBoostReward, true);
  if (id == 0) SetShown(offerSellX2Reward, true);
}

void AdsController::ShowAdsInterstitial() {
  if (IsRemoveAds() || !isShowAds) return;
  if (AdsManager* ads = AdsManager::Instance) ads->ShowInterstitial(nullptr, -1.f, false);
}

void AdsController::OnEnableAdInterstitial() {
  if (IsRemoveAds()) return;
  SetShown(iconRemoveAds, true);
  SetShown(parentRightUpBlock, true);
  isShowAds = true;
}

void AdsController::ShowFortuneWheelIcon() {
  isShowFortuneWheel = true;
  SetShown(iconFortuneWheel, true);
  SetShown(parentRightUpBlock, true);
}

void AdsController::OnNewLevel(int newLevel) {
  if (newLevel > 3) {
    // Must come first: ShowAdsInterstitial() returns early until isShowAds is set. Reaching level
    // 4 thus brings the icon and an interstitial, while level 3 brings only the wheel.
    OnEnableAdInterstitial();
    ShowAdsInterstitial();
  }
  if (newLevel > 2) ShowFortuneWheelIcon();
}

// The splash panels are hidden even when there is no ads manager.
void AdsController::BannerHide() {
  if (AdsManager* ads = AdsManager::Instance) ads->HideBanner(true);
  SetShown(splashBannerBottom, false);
  SetShown(splashBannerBottomProgress, false);
}

// Sets the flag itself, so IsRemoveAds() need not wait for another read of the store. The
// surrounding block stays visible because it also holds the wheel icon.
void AdsController::ApplyRemoveAdsLook() {
  isRemoveAds = 1;
  isShowAds = false;
  BannerHide();
  SetShown(iconRemoveAds, false);
  SetShown(parentRightUpBlock, true);
}

}  // namespace game
