/*
 * Turns time away into coins and offers them in a panel. CheckAway runs on the first Update and on
 * each return from the background: it reads the stored last-seen time, prices the gap with the
 * rules in away:: and stores the grant together with the new time. Update then shows the panel
 * while coins are pending, and Collect or Double leads to Pay, which moves them to the balance. In
 * between, StoreLastSeen keeps moving the stored time forward, so it must not run before the first
 * check has read the old one.
 */
#include "away/AwayController.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "away/AwayEarnings.h"
#include "away/AwayTuning.h"
#include "balance/BalanceController.h"
#include "base/GameStore.h"
#include "base/MoneyText.h"
#include "base/RunStats.h"
#include "base/StoredKeys.h"
#include "board/Slot.h"
#include "feedback/AudioManager.h"
#include "hub/GameManager.h"
#include "mine/TileController.h"
#include "picks/SpawnerController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/particles/ParticleAttractor.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rounds/RoundBonus.h"

namespace game {

namespace {

/// Coins the flight shows at most.
constexpr int kFlightCoins = 12;

/// "2 h 5 min", "8 h", "12 min".
platform::Message Duration(double seconds) {
  // Whole minutes, the rest dropped: 7500 s is 125 min, so h = 2 and m = 5. Less than a minute
  // reads as "0 min".
  const long long minutes = static_cast<long long>(seconds / 60.0);
  const long long h = minutes / 60, m = minutes % 60;
  if (h == 0) return platform::Message("{0} min").Args(m);
  if (m == 0) return platform::Message("{0} h").Args(h);
  return platform::Message("{0} h {1} min").Args(h, m);
}

// A stored sum outside the key's range is logged and pulled to the nearest bound, so a damaged
// save still gives an amount that can be shown and paid.
long long StoredPending(platform::KeyValueStore& store) {
  const IntKey& key = keys::AwayCoins;
  const int v = ReadInt(&store, key);
  if (v < key.min || v > key.max) {
    platform::LogWarning("Away: the stored coins {} lie outside {}..{}; using {}", v, key.min, key.max,
                         std::clamp(v, key.min, key.max));
    return std::clamp(v, key.min, key.max);
  }
  return v;
}

}  // namespace

void AwayController::Awake() {
  Instance = this;
  if (platform::GameObject* p = panel.Get()) p->SetActive(false);
  platform::Engine& engine = platform::Engine::Get();
  // Both handlers capture `this`, so OnDestroy has to remove them by the ids kept here.
  quitHandler_ = engine.applicationQuit.Add([this] { StoreLastSeen(); });
  pauseHandler_ = engine.applicationPause.Add([this](bool paused) {
    if (paused) {
      StoreLastSeen();
      background_ = true;
    } else {
      background_ = false;
      // Back from the background (a browser tab shown again): that time counts as away.
      CheckAway();
    }
  });
}

// In the background the stored time already marks when the game was left; writing it again here
// would wipe out the time away since then. The engine may be gone by now, hence Current() with a
// test. Releasing the pause matters when the panel is destroyed while it is up.
void AwayController::OnDestroy() {
  if (platform::Engine* e = platform::Engine::Current()) {
    if (!background_) StoreLastSeen();
    e->applicationQuit.Remove(quitHandler_);
    e->applicationPause.Remove(pauseHandler_);
    e->time.ReleasePause(this);
  }
  if (Instance == this) Instance = nullptr;
}

void AwayController::Update() {
  // The first frame, when the pipes and the mine have read their state.
  if (!checked_) {
    checked_ = true;
    CheckAway();
  }
  // Counted in unscaled time, so the marks go on while the panel holds the game paused. After a
  // kill, the time since the last mark is taken as time away.
  if (!background_) {
    sinceStored_ += platform::Engine::Get().time.unscaledDeltaTime;
    if (sinceStored_ >= away::kMarkEverySeconds) StoreLastSeen();
  }
  // Held while the mini game covers the main scene.
  const GameManager* hub = GameManager::Instance;
  // Asked each frame rather than once after the grant, so coins left from an earlier run, or held
  // back by the mini game, are offered as soon as nothing stands in the way.
  if (pending > 0 && !IsShown() && !(hub && hub->isPauseScene)) Show();
}

// Pipes with a lost reference, no cell or no positive delay are left out, which also keeps the
// division valid. A speedSpawn of 2 over a timeDelay of 4 counts as 0.5 picks a second. Without a
// mine the ore is worth 0, so the whole rate is 0 and nothing is granted.
double AwayController::DigRate() const {
  std::vector<away::PipeDig> digs;
  for (const auto& ref : pipes) {
    const SpawnerController* s = ref.Get();
    const Slot* cell = s ? s->slot.Get() : nullptr;
    if (!cell || !(s->timeDelay > 0)) continue;
    digs.push_back({cell->HeldId(), s->speedSpawn / s->timeDelay});
  }
  const TileController* t = mine.Get();
  const int world = GameManager::Instance ? GameManager::Instance->worldId : 0;
  const double oreMoney =
      t && t->tilemap ? away::MeanOreMoney(*t->tilemap, t->tilemapLockZone.Get(), world) : 0.0;
  return away::DigRatePerSecond(digs, oreMoney);
}

void AwayController::CheckAway() {
  platform::KeyValueStore* store = Store();
  if (!store) return;
  const platform::DateTime now = platform::Engine::Get().clock().Now();
  const std::string behind = ReadText(store, keys::AwayLastSeenCap);
  // The old time has to be read and priced before the batch below overwrites it with the present
  // one.
  const away::LastSeen seen = away::ReadLastSeen(ReadDate(store, keys::AwayLastSeen), behind, now);
  const double seconds = away::SecondsToPay(seen, now);
  const int bonus = RoundBonus::Instance ? RoundBonus::Instance->Percent() : 0;
  const long long coins = seconds > 0 ? away::AwayCoinsFor(DigRate(), seconds, bonus) : 0;
  {
    // The grant and the time it counts to land together: a kill after it pays it once, later.
    platform::StoreBatch batch(store);
    pending = StoredPending(*store);
    if (coins > 0) {
      // The sum is stored as an int under this key, so it stops at the key's maximum; coins beyond
      // that are dropped. A new grant adds to what was not yet collected.
      pending = std::min(pending + coins, static_cast<long long>(keys::AwayCoins.max));
      WriteInt(store, keys::AwayCoins, static_cast<int>(pending));
    }
    lastSeen_ = away::LastSeenToStore(seen, now);
    WriteDate(store, keys::AwayLastSeen, lastSeen_.at.ToIso());
    // The record beside the time is written while the clock stands behind, and emptied once it no
    // longer does; with nothing stored there, no write is needed.
    if (lastSeen_.behind)
      WriteText(store, keys::AwayLastSeenCap, away::BehindRecord(*lastSeen_.behind, lastSeen_.at));
    else if (!behind.empty())
      WriteText(store, keys::AwayLastSeenCap, "");
  }
  sinceStored_ = 0;
  // Left alone when nothing was granted, so coins from an earlier run keep awaySeconds at 0 and
  // Show uses the wording without a duration.
  if (coins > 0) {
    awaySeconds = seconds;
    platform::LogInfo("Away: {} away, {} coins", Duration(seconds).Source(),
                      MoneyToK(static_cast<int>(coins)));
  }
  if (IsShown()) Show();  // a second grant while the panel is up: show the new sum
}

void AwayController::StoreLastSeen() {
  sinceStored_ = 0;
  platform::KeyValueStore* store = Store();
  // Before the check nothing is known of the stored time; it stays as it is.
  if (!store || !checked_) return;
  const away::LastSeen next = away::LastSeenToStore(lastSeen_, platform::Engine::Get().clock().Now());
  const bool wasBehind = lastSeen_.behind.has_value();
  lastSeen_ = next;
  // Written every few seconds all game long: into kept room, with no allocation.
  std::array<char, 64> text{};
  // Writes one time at offset `from` and returns the offset after it, held within the buffer.
  // ReadLastSeen compares the record's tail with the stored time character by character, so this
  // format has to agree with the ToIso text CheckAway stores.
  auto iso = [&](platform::DateTime t, size_t from) {
    const auto r =
        fmt::format_to_n(text.data() + from, text.size() - 1 - from, "{:04}-{:02}-{:02}T{:02}:{:02}:{:02}",
                         t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(), t.Second());
    return from + std::min<size_t>(r.size, text.size() - 1 - from);
  };
  if (!next.behind) {
    WriteDate(store, keys::AwayLastSeen, std::string_view(text.data(), iso(next.at, 0)));
    if (wasBehind) WriteText(store, keys::AwayLastSeenCap, "");
    return;
  }
  // The clock stands behind the stored time: that stays, and where the clock stands is kept beside.
  size_t n = iso(*next.behind, 0);
  // The separator must match the one ReadLastSeen searches for. With four-digit years the record
  // takes 19 + 5 + 19 = 43 of the 64 characters.
  for (char c : std::string_view(" for ")) text[n++] = c;
  n = iso(next.at, n);
  WriteText(store, keys::AwayLastSeenCap, std::string_view(text.data(), n));
}

bool AwayController::IsShown() const {
  const platform::GameObject* p = panel.Get();
  return p && p->activeSelf();
}

// Also called while the panel is up, to refresh the sum after a second grant. The pause is held
// under `this`, the same key Hide and OnDestroy release.
void AwayController::Show() {
  if (platform::Text* t = amountText.Get())
    t->SetText(fmt::format("+{}", MoneyToK(static_cast<int>(pending))));
  if (platform::Text* t = timeText.Get()) {
    if (awaySeconds <= 0)
      t->SetMessage(platform::Message("Your pipes kept digging"));
    else if (awaySeconds >= away::kMaxAwaySeconds)
      t->SetMessage(
          platform::Message("Your pipes dug for {0}\n(the most they dig alone)").Args(Duration(awaySeconds)));
    else
      t->SetMessage(platform::Message("Your pipes dug for {0}").Args(Duration(awaySeconds)));
  }
  waitingForAd_ = false;
  if (platform::GameObject* p = panel.Get()) p->SetActive(true);
  platform::Engine::Get().time.HoldPause(this);
}

void AwayController::Hide() {
  if (platform::GameObject* p = panel.Get()) p->SetActive(false);
  platform::Engine::Get().time.ReleasePause(this);
}

// Without a balance or a store it returns before changing anything: the coins stay pending and the
// panel stays open. `coins` may be twice `pending`, so it is cut to what the int taken by Add can
// hold.
void AwayController::Pay(long long coins) {
  BalanceController* balance = BalanceController::Instance;
  platform::KeyValueStore* store = Store();
  if (!balance || !store) return;
  {
    // Paid and cleared in one commit: never twice, never lost.
    platform::StoreBatch batch(store);
    balance->Add(static_cast<int>(std::min<long long>(coins, std::numeric_limits<int>::max())));
    WriteInt(store, keys::AwayCoins, 0);
  }
  RunStats::Get().awayCoins += coins;
  pending = 0;
  awaySeconds = 0;
  if (platform::ParticleAttractor* flight = coinFlight.Get())
    if (platform::ParticleSystem* ps = flight->system()) ps->Emit(kFlightCoins);
  if (AudioManager* audio = AudioManager::Instance) audio->Play(Sound::GiveCash);
  Hide();
}

void AwayController::OnClickCollect() {
  if (waitingForAd_ || pending <= 0) return;
  Pay(pending);
}

void AwayController::OnClickDouble() {
  if (waitingForAd_ || pending <= 0) return;
  if (!showRewarded) return;
  waitingForAd_ = true;
  // The advertisement may end after this object is destroyed, so the callback goes through a Ref.
  // It tests `pending` again, since the coins may have been paid meanwhile. Not watched to the
  // end, nothing is paid and both buttons work again.
  platform::Ref<AwayController> self(this);
  showRewarded([self](bool watched) {
    AwayController* c = self.Get();
    if (!c) return;
    c->waitingForAd_ = false;
    if (watched && c->pending > 0) c->Pay(c->pending * 2);
  });
}

}  // namespace game
