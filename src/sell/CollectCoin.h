#pragma once
// The money collector at the bottom of the sell area: pays the balance, fills the level and
// world progress, completes levels and worlds, and keeps the sell block's decoration.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/Template.h"

namespace game {

/// Owns the level number and the world index. Sits on the collector's trigger (it sees money
/// only). It pays the balance and asks the board for its best pick directly; what a level or a
/// world opens elsewhere it tells through the hooks below, which the main scene wires (an empty
/// one is skipped).
class CollectCoin : public platform::Component {
 public:
  static inline CollectCoin* Instance = nullptr;

  static constexpr float kMoveUpDelay = 1.f;

  // Scene data; missing ones are skipped.
  platform::Ref<platform::Text> levelText;
  platform::Ref<platform::Text> prizeMoneyText;
  platform::Ref<platform::Image> progressImg;
  platform::Ref<platform::Text> progressText;
  platform::Ref<platform::Text> progressWorldTitleText;
  platform::Ref<platform::Text> progressWorldText;
  platform::Ref<platform::Slider> progressWorldSlider;
  platform::Ref<platform::GameObject> panelLevelCompleted;
  platform::Ref<platform::GameObject> panelWorldCompleted;
  platform::Ref<platform::GameObject> panelWorldCompletedHeader;
  platform::Ref<platform::GameObject> panelWorldCompletedHeaderNew;
  platform::Ref<platform::GameObject> parentLvlSpawnTemplate;
  std::vector<platform::Template> listTemplatesLvl;
  std::vector<platform::Template> listTemplatesLvlWorld2;

  // Hooks.
  /// A level was completed; `prize` is the prize of the level just finished (the level roulette
  /// opens to pay it). The mini-game lock follows GetLevel().
  std::function<void(int prize)> onLevelCompleted;
  /// What the level just reached opens elsewhere (interstitials, the wheel, the mini game).
  std::function<void(int newLevel)> onNewLevel;
  /// The world was completed and the run's keys rewritten: the main scene must be reloaded
  /// (from the world-completed panel).
  std::function<void()> onWorldCompleted;
  /// Analytics: game started with a level number (level, +100 in the second world), game
  /// finished (won, score 0), custom counter event.
  std::function<void(int levelNumber)> analyticsGameStarted;
  std::function<void()> analyticsGameFinished;
  std::function<void(int id, int value)> analyticsCustomEvent;

  // State.
  int level = 1;
  int worldLevel = 0;
  int valueProgress = 0;
  int maxProgress = 0;
  int progressWorld = 0;
  int maxProgressWorld = 0;
  int _prevLevel = 1;
  bool isNextWorld = false;
  std::vector<std::string_view> listTagsMoney;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, levelText, prizeMoneyText, progressImg, progressText, progressWorldTitleText,
                  progressWorldText, progressWorldSlider, panelLevelCompleted, onLevelCompleted, onNewLevel,
                  panelWorldCompleted, panelWorldCompletedHeader, panelWorldCompletedHeaderNew,
                  parentLvlSpawnTemplate, listTemplatesLvl, listTemplatesLvlWorld2, analyticsGameStarted,
                  analyticsGameFinished, analyticsCustomEvent);
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;

  int GetLevel() const { return level; }
  int GetWorldId() const { return worldLevel; }
  /// Value in hundredths of a money tag; 1 for any other tag.
  static int GetMoneyByTag(std::string_view tag);
  /// World target by world index (the last entry past the end).
  static int GetProgressWorldValue(int world);

  /// Pays one money body in as the trigger does.
  void Collect(platform::GameObject* body);
  void InitLvlSellBlock();
  /// Rebuilds the decoration when the level changed since it was built.
  void UpdateLvlSellBlock();
  void UpdateUIProgress();
  void UpdateUIWorldProgress();
  void UpdateUILevelInfo();
  /// Completes the level or the world that coins filled while it had to wait (the mini game was
  /// on, or the sale that reached it was still going).
  void CheckHeldCompletions();
  /// A sale is not over: ore on its way to the sale point or its money falling, or ore still in
  /// the cart while the view is at the sell area. A world reached meanwhile completes once all of
  /// it is paid, so none of it is lost.
  static bool SaleUnderway();
  /// The world's target is reached: its completion waits for the end of the sale, or is done.
  bool WorldReached() const { return isNextWorld || (maxProgressWorld > 0 && progressWorld >= maxProgressWorld); }

 private:
  /// While the mini game is on, a completed level or world waits for the main scene: its panels
  /// stop time, under which the mini game could never start or end.
  static bool CompletionsHeld();
  void CheckLevelCompleted();
  void CheckWorldCompleted();
  /// The level number the analytics events carry.
  int AnalyticsLevel() const { return worldLevel > 0 ? level + 100 : level; }
  /// A progress target as its label shows it, formatted once for each value.
  struct ShownTarget {
    int value = 0;
    std::string text;
    bool valid = false;
  };
  static const std::string& TargetText(int target, ShownTarget& shown);
  ShownTarget shownMax_, shownMaxWorld_;
};

}  // namespace game
