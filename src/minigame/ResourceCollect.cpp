/*
 * Runs a round of the mini game: the countdown, the clock, the purse and the end. OnStartGame
 * starts a one-second routine whose TimerStep first counts down to the launch and then runs the
 * game time. Meanwhile whatever falls into the trigger goes to Catch, which adds money to the
 * purse and the level's progress, or counts a lost pick. Time running out and too many lost picks
 * both end in StopGame, which pays the purse into the balance. Level and progress are kept in
 * stored keys, so the next round continues from them.
 */
#include "minigame/ResourceCollect.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "balance/BalanceController.h"
#include "base/MoneyText.h"
#include "base/RunStats.h"
#include "base/Saturating.h"
#include "base/StoredKeys.h"
#include "base/Tags.h"
#include "economy/SpawnerOres.h"
#include "minigame/MovePillar.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider2D.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace game {

namespace {

// An index past the end gives the last entry and a negative one the first: with {40, 50, 60},
// level 5 gets 60. An empty list gives 0.
template <class List>
int ClampedAt(const List& list, int i) {
  if (list.empty()) return 0;
  return list[static_cast<size_t>(std::clamp(i, 0, static_cast<int>(list.size()) - 1))];
}

bool IsMoneyTag(std::string_view tag) {
  return std::find(Tags::MoneyTags.begin(), Tags::MoneyTags.end(), tag) != Tags::MoneyTags.end();
}

}  // namespace

int ResourceCollect::ProgressMaxOf(int level) {
  return kProgressMax[std::clamp(level, 0, static_cast<int>(std::size(kProgressMax)) - 1)];
}

// Reads the built-in table, not listTimer, which the scene may have filled with other times.
int ResourceCollect::TimerOf(int level) {
  return kTimer[std::clamp(level, 0, static_cast<int>(std::size(kTimer)) - 1)];
}

void ResourceCollect::Awake() {
  Instance = this;
  listTagsMoney.assign(Tags::MoneyTags.begin(), Tags::MoneyTags.end());
  listProgressMax.assign(std::begin(kProgressMax), std::end(kProgressMax));
  // The scene may give game times of its own.
  if (listTimer.empty()) listTimer.assign(std::begin(kTimer), std::end(kTimer));
  // Remembers the label's own colour, so UpdateUITimer can go back to it after showing red.
  if (platform::Text* t = timerText.Get()) {
    timerColor_ = t->color;
    hasTimerColor_ = true;
  }
}

void ResourceCollect::Start() {
  level = ReadLevel(keys::MiniGameLevel);
  progressValue = ReadLevel(keys::MiniGameProgress);
  progressMax = ClampedAt(listProgressMax, level);
  // StopGame compares against this to tell whether the round brought a new level.
  levelAtStart_ = level;
  balanceMoney = 0;
  timer = ClampedAt(listTimer, level);
  // The third lost pick ends the game, matching the pillar's three launches.
  countPickMax = 2;
  timerStart = 5;
  UpdateUITimer();
  UpdateUIProgress();
  UpdateUILevel();
  UpdateUIBalance();
}

void ResourceCollect::OnDestroy() {
  // Money still lying in the field belongs to the main scene's pool: hand it back.
  if (SpawnerOres* spawner = SpawnerOres::Instance) {
    for (platform::Collider2D* c :
         platform::Engine::Get().physics.OverlapCircleAll(fieldCenter, fieldRadius)) {
      platform::GameObject* body = c ? c->bodyObject() : nullptr;
      // Only active money of another scene is returned: inactive bodies aren't lying in the field,
      // and this scene's own objects go away with it.
      if (body && body->activeSelf() && IsMoneyTag(body->tag) && body->scene() != gameObject()->scene())
        spawner->DestroyOre(body);
    }
  }
  if (Instance == this) Instance = nullptr;
}

void ResourceCollect::OnStartGame() {
  // A second call during the countdown or the game would start another routine and make the clock
  // run twice as fast.
  if (isStart || routine_ != 0) return;
  isStart = true;
  // The first step runs at once, so the label already reads 3 when it is shown below.
  TimerStep();
  routine_ = StartRepeating(1.f, [this] { TimerStep(); });
  if (platform::GameObject* tutor = panelTutor.Get()) tutor->SetActive(true);
  if (platform::Text* t = timerToStart.Get()) t->gameObject()->SetActive(true);
  if (MovePillar* pillar = movePillar.Get()) pillar->OnStartMove();
}

void ResourceCollect::TimerStep() {
  // From 5 the steps show 3, 2, 1 and GO as timerStart goes 4, 3, 2, 1; at 0 the launches begin
  // and the label is hidden. The branch runs once more, from 0 to -1, repeating those two calls
  // without effect, and the game time counts from the following step.
  if (timerStart >= 0) {
    --timerStart;
    const int shown = timerStart - 1;
    if (platform::Text* t = timerToStart.Get()) {
      if (shown > 0)
        t->SetText(std::to_string(shown));
      else
        t->SetMessage(platform::Message("GO"));
    }
    if (timerStart <= 0) {
      if (MovePillar* pillar = movePillar.Get()) pillar->OnStartGame();
      if (platform::Text* t = timerToStart.Get()) t->gameObject()->SetActive(false);
    }
    return;
  }
  --timer;
  UpdateUITimer();
  if (timer <= 0) {
    StopGame();
    if (routine_) StopRoutine(routine_);
  }
}

void ResourceCollect::UpdateUITimer() {
  platform::Text* t = timerText.Get();
  if (!t) return;
  t->SetMessage(platform::Message("{0} sec").Args(timer));
  if (timer <= kTimerRedAt)
    t->color = platform::Color(1.f, 0.f, 0.f, 1.f);
  else if (hasTimerColor_)
    t->color = timerColor_;
}

void ResourceCollect::UpdateUIProgress() {
  if (platform::Text* t = progressText.Get())
    t->SetText(MoneyToK(progressValue) + "/" + MoneyToK(progressMax));
  // A target of 0 leaves the bar empty instead of dividing by zero.
  if (platform::Slider* s = progressSlider.Get())
    s->SetValue(progressMax > 0 ? static_cast<float>(progressValue) / static_cast<float>(progressMax) : 0.f);
}

platform::Message ResourceCollect::LevelText(int shownLevel) {
  return platform::Message::InContext("mini game", "Level {0}").Args(shownLevel);
}

void ResourceCollect::UpdateUILevel() {
  if (platform::Text* t = levelText.Get()) t->SetMessage(LevelText(level + 1));
}

void ResourceCollect::UpdateUIBalance() {
  if (platform::Text* t = balanceText.Get()) t->SetText(MoneyToK(balanceMoney));
}

void ResourceCollect::OnTriggerEnter2D(platform::Collider2D* other) {
  if (!other) return;
  // The collider may sit on a child, while the tag that Catch reads is on the body's object.
  platform::GameObject* body = other->bodyObject();
  Catch(body ? body : other->gameObject());
}

void ResourceCollect::Catch(platform::GameObject* body) {
  // Money that lands after the end is left where it is and adds nothing.
  if (!isStart || !body || body->pendingDestroy()) return;
  if (std::find(listTagsMoney.begin(), listTagsMoney.end(), body->tag) != listTagsMoney.end()) {
    const int value = SpawnerOres::MoneyValue(body->tag);
    progressValue = SatAdd(progressValue, value);
    balanceMoney = SatAdd(balanceMoney, value);
    // Runs before the labels are refreshed, so they show the new level's target.
    if (progressValue >= progressMax) SetNewLevel();
    UpdateUIProgress();
    UpdateUIBalance();
    if (SpawnerOres* spawner = SpawnerOres::Instance)
      spawner->DestroyOre(body);
    else
      body->SetActive(false);
    return;
  }
  if (body->tag != "Untagged") {
    // The first two losses ask for a replacement at once, which the pillar grants only while
    // launches remain; the third stops the game.
    ++countPick;
    if (countPick > countPickMax) {
      StopGame();
    } else if (MovePillar* pillar = movePillar.Get()) {
      pillar->ForceSpawnPick();
    }
  }
  platform::Destroy(body);
}

void ResourceCollect::SetNewLevel() {
  // Progress beyond the target isn't carried over: at 95 of 100, a coin worth 20 leaves 0, not 15.
  // The purse still keeps the full 20.
  progressValue = 0;
  // A save brought into range can sit at the top level; it stays there.
  level = std::min(level + 1, limits::kPlayLevel);
  WriteInt(keys::MiniGameLevel, level);
  WriteInt(keys::MiniGameProgress, 0);
  progressMax = ClampedAt(listProgressMax, level);
  UpdateUILevel();
  // Picks already flying keep their level; the next launch uses the new one.
  if (MovePillar* pillar = movePillar.Get()) pillar->SetLvl(level);
}

void ResourceCollect::StopGame() {
  // Clearing the flag first means a second call returns here, so the purse is paid only once per
  // round.
  if (!isStart) return;
  isStart = false;
  if (MovePillar* pillar = movePillar.Get()) pillar->OnStopGame();
  if (routine_) {
    StopRoutine(routine_);
  }
  // A new level takes precedence over running out of picks, and the time-up title is what remains.
  if (platform::Text* t = finishTitle.Get())
    t->SetMessage(level > levelAtStart_ ? titleLevelUp : countPick > countPickMax ? titleOutOfPicks : titleTimeUp);
  if (platform::GameObject* panel = panelFinishGame.Get()) panel->SetActive(true);
  if (platform::Text* t = rewardTotalMoney.Get()) t->SetText(MoneyToK(balanceMoney));
  if (BalanceController* balance = BalanceController::Instance) balance->Add(balanceMoney);
  // Start reads this back, so a half-filled bar carries over to the next round.
  WriteInt(keys::MiniGameProgress, progressValue);
  if (MovePillar* pillar = movePillar.Get()) pillar->DestroyPicks();
  ++RunStats::Get().minigames;
}

}  // namespace game
