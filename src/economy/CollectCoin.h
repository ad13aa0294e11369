#pragma once
// The money collector at the bottom of the sell area: pays the balance, fills the level and
// world progress, completes levels and worlds, and keeps the sell block's decoration.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/Template.h"

namespace platform {
class Collider2D;
class GameObject;
class Image;
class KeyValueStore;
class Slider;
class Text;
}  // namespace platform

namespace game {

class RouletteLevel;

/// Owns the level number and the world index. Sits on the collector's trigger (it sees money
/// only). The hooks below are wired by the main scene; where one is empty the collector calls
/// the component's instance itself when there is one (hub, roulette, shop, cases), else skips it.
class CollectCoin : public platform::Component {
 public:
  static inline CollectCoin* Instance = nullptr;

  /// Money (hundredths) to collect in a world, by world index; past the end the last.
  static constexpr std::array<int, 3> kProgressWorldValues = {100000, 300000, 350000};
  static constexpr float kMoveUpDelay = 1.f;
  static constexpr float kShopRefreshDelay = 4.f;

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
  /// The level roulette the level-completed panel holds.
  platform::Ref<RouletteLevel> rouletteLevel;

  // Hooks.
  /// A level was completed; `prize` is the prize of the level just finished (the roulette's
  /// to pay). Empty: the level roulette opens. The mini-game lock follows GetLevel().
  std::function<void(int prize)> onLevelCompleted;
  /// The world was completed and the run's keys rewritten: the main scene must be reloaded
  /// (from the world-completed panel).
  std::function<void()> onWorldCompleted;
  /// Scroll the view back up to the mine; empty: the scene hub's OnMoveUp.
  std::function<void()> hubMoveUp;
  /// Refresh the shop's prices and buttons.
  std::function<void()> shopUpdateUIAllCells;
  /// Reset the pick cases of the mine (world completion).
  std::function<void()> casesResetAllCases;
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
    r.Need("levelText", levelText);
    r.Need("prizeMoneyText", prizeMoneyText);
    r.Need("progressImg", progressImg);
    r.Need("progressText", progressText);
    r.Need("progressWorldTitleText", progressWorldTitleText);
    r.Need("progressWorldText", progressWorldText);
    r.Need("progressWorldSlider", progressWorldSlider);
    r.Need("panelLevelCompleted", panelLevelCompleted);
    r.Need("rouletteLevel", rouletteLevel);
    r.Need("panelWorldCompleted", panelWorldCompleted);
    r.Need("panelWorldCompletedHeader", panelWorldCompletedHeader);
    r.Need("panelWorldCompletedHeaderNew", panelWorldCompletedHeaderNew);
    r.Need("parentLvlSpawnTemplate", parentLvlSpawnTemplate);
    r.Need("listTemplatesLvl", !listTemplatesLvl.empty());
    r.Need("listTemplatesLvlWorld2", !listTemplatesLvlWorld2.empty());
    r.Need("analyticsGameStarted", analyticsGameStarted);
    r.Need("analyticsGameFinished", analyticsGameFinished);
    r.Need("analyticsCustomEvent", analyticsCustomEvent);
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
  /// The run's keys as a completed world leaves them (balances untouched).
  static void ResetRunKeys(platform::KeyValueStore& store);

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
  void RefreshShop();
  /// The level number the analytics events carry.
  int AnalyticsLevel() const { return worldLevel > 0 ? level + 100 : level; }
};

}  // namespace game
