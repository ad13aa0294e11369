/*
 * Counts down to three rewards on the main screen, takes payment for them and runs the two timed
 * boosts. OfferTick lowers the waits once a second and shows what is due; a click then goes
 * through PayForReward to GrantBoost or GrantPackMoney, while the separate offers go through
 * OnClickOffer. GrantBoost starts a repeating BoostTick, which switches the boost off at zero.
 * Both boosts share this code through tables of member pointers, so a method works on whichever
 * fields its table names. Interstitials depend on the level reached and on the ads-removed flag.
 */
#include "boosts/AdsController.h"

#include <algorithm>
#include <string>

#include "balance/BalanceController.h"
#include "base/AnalyticsEvents.h"
#include "base/MoneyText.h"
#include "base/RefUse.h"
#include "base/StoredKeys.h"
#include "feedback/AudioManager.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "publisher/AdsManager.h"
#include "publisher/KVManager.h"

namespace game {

namespace {

platform::Message Seconds(int s) {
  return platform::Message("{0}sec.").Args(s);
}

// Without a BalanceController this counts as no ticket, so the marks stay hidden.
bool HasTicket() {
  return BalanceController::Instance && BalanceController::Instance->balanceTickets > 0;
}

}  // namespace

// Each member pointer is applied with this->*boost.field, so the tables hold no state of their own
// and can be constant. The static tables also outlive the ad callbacks and repeating routines that
// capture them by reference.
struct AdsController::TimedBoost {
  int AdsController::*timer;
  int AdsController::*timerShow;
  int AdsController::*level;
  const IntKey& levelKey;
  std::vector<int> AdsController::*durations;
  platform::Ref<platform::GameObject> AdsController::*offerBlock;
  platform::Ref<platform::GameObject> AdsController::*timerBlock;
  platform::Ref<platform::Text> AdsController::*timerText;
  platform::Ref<platform::Text> AdsController::*durationText;
  platform::Ref<platform::GameObject> AdsController::*ticketMark;
  platform::Ref<platform::GameObject> AdsController::*extendedPanel;
  bool AdsController::*on;
  std::function<void(bool)> AdsController::*set;
  uint64_t AdsController::*routine;
  int offerSeconds;
  int offerShowDelay;
  int startedEvent;
  int offerStartedEvent;
};

// The initializers must keep the order in which TimedBoost declares its members. The offer's wait
// of 320 is longer than its 300 seconds of boost, so the wait does not run out while the boost is
// on.
const AdsController::TimedBoost AdsController::kAutoTap{
    .timer = &AdsController::timerAutoTap,
    .timerShow = &AdsController::timerShowAutoTap,
    .level = &AdsController::levelAutoBoost,
    .levelKey = keys::AutoBoostLevel,
    .durations = &AdsController::listDurationAutoBoost,
    .offerBlock = &AdsController::autoTapBlock,
    .timerBlock = &AdsController::timerTapBlock,
    .timerText = &AdsController::timerAutoTapText,
    .durationText = &AdsController::autoTapDurationText,
    .ticketMark = &AdsController::iconTicketAutoTap,
    .extendedPanel = &AdsController::panelExtendedAutoBoost,
    .on = &AdsController::isAutoTap,
    .set = &AdsController::setAutoTap,
    .routine = &AdsController::autoTapRoutine_,
    .offerSeconds = kOfferAutoTapSeconds,
    .offerShowDelay = kOfferAutoTapShowDelay,
    .startedEvent = analytics::kAutoTapStarted,
    .offerStartedEvent = analytics::kAutoTapOfferStarted};

// Works like the auto-tap table with its own numbers: 180 seconds from an offer and a wait of 200.
const AdsController::TimedBoost AdsController::kSellX2{
    .timer = &AdsController::timerSellX2,
    .timerShow = &AdsController::timerShowSellX2,
    .level = &AdsController::levelSellX2,
    .levelKey = keys::SellX2Level,
    .durations = &AdsController::listDurationSellX2,
    .offerBlock = &AdsController::sellX2Block,
    .timerBlock = &AdsController::timerSellX2Block,
    .timerText = &AdsController::timerSaleX2Text,
    .durationText = &AdsController::sellX2DurationText,
    .ticketMark = &AdsController::iconTicketSaleX2,
    .extendedPanel = &AdsController::panelExtendedSellX2,
    .on = &AdsController::isSellX2,
    .set = &AdsController::setSellX2,
    .routine = &AdsController::sellX2Routine_,
    .offerSeconds = kOfferSellX2Seconds,
    .offerShowDelay = kOfferSellX2ShowDelay,
    .startedEvent = analytics::kSellX2Started,
    .offerStartedEvent = analytics::kSellX2OfferStarted};

void AdsController::Analytics(int id, int value) {
  if (KVManager::instance) KVManager::instance->analyticsManager->AddCustomEvent(id, value);
}

// The index is clamped, so a counter may grow past the table: with the ten auto-tap durations,
// level 12 reads index 9 and gives 180. An empty list gives 0, which also keeps clamp from getting
// an upper bound of -1.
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

// The subscription captures this, so it has to go before the component does. Instance is cleared
// only if it still points here, so that a newer controller is not unset.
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
  // The same limits as in OnNewLevel: the wheel from level 3, ads from level 4. Any later world
  // has both from its first level, with pack prizes three times as high.
  isShowFortuneWheel = level > 2;
  isShowAds = level > 3;
  if (worldLevel > 0) {
    isShowFortuneWheel = true;
    isShowAds = true;
    packMoneyListPrize = kPackPrizeLaterWorlds;
  }

  isRemoveAds = ReadInt(keys::RemoveAds);
  // This runs before the icons are set because it clears isShowAds, which decides whether the
  // remove-ads icon is shown below.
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
      // The flag is read from the store again, since it may have changed between Start and this
      // later call.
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

// The waits go on falling while a boost runs. The pack has no running state, so its block is
// simply shown again and its wait restarted at 180.
void AdsController::OfferTick() {
  --timerShowAutoTap;
  --timerShowSellX2;
  --timerShowPackMoney;
  OfferBoostWhenDue(kAutoTap);
  if (timerShowPackMoney <= 0) {
    timerShowPackMoney = kShowPackDelay;
    SetShown(packMoneyBlock, true);
    RefreshPackDisplay();
  }
  OfferBoostWhenDue(kSellX2);
}

// The wait restarts even when the offer is held back. A boost lengthened by an ad can outlast its
// wait; the offer is then skipped and tried again 210 ticks later.
void AdsController::OfferBoostWhenDue(const TimedBoost& boost) {
  if (this->*boost.timerShow > 0) return;
  this->*boost.timerShow = kShowBoostDelay;
  if (!IsShown(this->*boost.timerBlock)) SetShown(this->*boost.offerBlock, true);
  SetShown(this->*boost.ticketMark, HasTicket());
}

void AdsController::UpdateDurationTexts() {
  for (const TimedBoost* boost : {&kAutoTap, &kSellX2})
    SetMessage(this->*boost->durationText, Seconds(At(this->*boost->durations, this->*boost->level)));
}

// Exactly one of the two panels is shown, depending on whether a ticket could pay for the pack.
void AdsController::RefreshPackDisplay() {
  const bool ticket = HasTicket();
  SetShown(packMoneyRewardPanel, !ticket);
  SetShown(packMoneyTicketPanel, ticket);
  SetText(packMoneyPriceText, MoneyToK(CurrentPackPrize()));
}

void AdsController::ShowTicketMark(const platform::Ref<platform::GameObject>& mark) {
  SetShown(mark, HasTicket());
}

// With one ticket, 1 - 1 is not below 0 and the ticket is spent; with none, an ad is asked for. A
// ticket runs `grant` before this returns, but an ad runs it later from the callback, and a failed
// ad grants nothing.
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
  // The ticket is taken before `grant` runs, so the marks refreshed in there go by the tickets
  // left.
  balance->SubtractTicket();
  grant(Pay::Ticket);
}

void AdsController::OnClickAutoTap() {
  OnClickBoost(kAutoTap, kSellX2);
}

void AdsController::OnClickSellX2() {
  OnClickBoost(kSellX2, kAutoTap);
}

void AdsController::OnClickBoost(const TimedBoost& boost, const TimedBoost& other) {
  PayForReward([this, &boost, &other](Pay pay) {
    // The duration is looked up before GrantBoost raises the level, so the player gets the time
    // that the caption promised: at level 0 auto-tap runs 90 seconds, and the caption then moves
    // on to 100. The -1 lets GrantBoost choose the wait by level.
    GrantBoost(boost, At(this->*boost.durations, this->*boost.level), -1, boost.startedEvent);
    if (pay == Pay::Ticket) ShowTicketMark(this->*other.ticketMark);
  });
}

void AdsController::OnClickPackMoney() {
  PayForReward([this](Pay pay) { GrantPackMoney(pay); });
}

void AdsController::GrantBoost(const TimedBoost& boost, int seconds, int showDelay, int analyticsId) {
  int& level = this->*boost.level;
  this->*boost.timer = seconds;
  ++level;
  WriteInt(boost.levelKey, level);
  UpdateDurationTexts();
  // The level is already raised here, so going from 9 to 10 is the first grant with the longer
  // wait of 240. A showDelay of 0 or more overrides this choice.
  this->*boost.timerShow =
      showDelay >= 0 ? showDelay : (level < kLateCounter ? kShowBoostDelay : kShowBoostDelayLate);
  SetShown(this->*boost.offerBlock, false);
  SetShown(this->*boost.timerBlock, true);
  this->*boost.on = true;
  if (const auto& set = this->*boost.set) set(true);
  SetMessage(this->*boost.timerText, Seconds(this->*boost.timer));
  uint64_t& routine = this->*boost.routine;
  // A routine left from an earlier grant is stopped first; two of them would count the same timer
  // down twice as fast.
  StopRoutine(routine);
  routine = StartRepeating(
      1.f, [this, &boost] { BoostTick(boost); }, true);
  Analytics(analyticsId, 1);
}

// Takes one second off and stops at 0. On reaching 0 it swaps the timer block out, switches the
// effect off and ends its own routine. The offer does not return at once: its wait starts anew at
// 210.
void AdsController::BoostTick(const TimedBoost& boost) {
  int& timer = this->*boost.timer;
  timer = std::max(timer - 1, 0);
  SetMessage(this->*boost.timerText, Seconds(timer));
  if (timer > 0) return;
  this->*boost.timerShow = kShowBoostDelay;
  SetShown(this->*boost.offerBlock, false);
  SetShown(this->*boost.timerBlock, false);
  this->*boost.on = false;
  if (const auto& set = this->*boost.set) set(false);
  uint64_t& routine = this->*boost.routine;
  StopRoutine(routine);
  routine = 0;
}

void AdsController::GrantPackMoney(Pay pay) {
  timerShowPackMoney = kShowPackDelay;
  // The prize is paid before the counter goes up: in the first world a first pack pays 300, and
  // the refreshed display then shows 400. From the ninth pack on it stays at 1200.
  if (BalanceController::Instance) BalanceController::Instance->Add(CurrentPackPrize());
  ++levelPackMoney;
  WriteInt(keys::PackMoneyLevel, levelPackMoney);
  PlaySound(Sound::Purchase);
  Analytics(analytics::kPackMoneyTaken, 1);
  // Only a ticket payment changes the ticket count, so only then do the marks on the other two
  // rewards need a refresh.
  if (pay == Pay::Ticket) {
    ShowTicketMark(iconTicketAutoTap);
    ShowTicketMark(iconTicketSaleX2);
  }
  RefreshPackDisplay();
  if (packMoneyTaken) packMoneyTaken();
}

void AdsController::OnClickOfferAutoBoost() {
  OnClickOffer(kAutoTap);
}

void AdsController::OnClickOfferSell2X() {
  OnClickOffer(kSellX2);
}

// A failed ad changes nothing and leaves the panel open.
void AdsController::OnClickOffer(const TimedBoost& boost) {
  AdsManager* ads = AdsManager::Instance;
  if (!ads) return;
  ads->ShowRewarded([this, &boost](bool ok) {
    if (!ok) return;
    int& timer = this->*boost.timer;
    // A running boost only gains time, for example 40 seconds left plus 300 gives 340, and its
    // level stays as it was. Starting one through GrantBoost does raise the level.
    if (timer > 0 && IsShown(this->*boost.timerBlock)) {
      timer += boost.offerSeconds;
      SetMessage(this->*boost.timerText, Seconds(timer));
    } else {
      GrantBoost(boost, boost.offerSeconds, boost.offerShowDelay, boost.offerStartedEvent);
    }
    SetShown(this->*boost.extendedPanel, false);
  });
}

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
    // Enabling comes first, because ShowAdsInterstitial does nothing while isShowAds is false.
    OnEnableAdInterstitial();
    ShowAdsInterstitial();
  }
  if (newLevel > 2) ShowFortuneWheelIcon();
}

void AdsController::BannerHide() {
  if (AdsManager* ads = AdsManager::Instance) ads->HideBanner(true);
  SetShown(splashBannerBottom, false);
  SetShown(splashBannerBottomProgress, false);
}

// With isRemoveAds set, OnEnableAdInterstitial returns early, so a later level-up cannot turn
// isShowAds or the icon back on.
void AdsController::ApplyRemoveAdsLook() {
  isRemoveAds = 1;
  isShowAds = false;
  BannerHide();
  SetShown(iconRemoveAds, false);
  SetShown(parentRightUpBlock, true);
}

}  // namespace game
