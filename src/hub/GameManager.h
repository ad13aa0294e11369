#pragma once
// The main scene's hub: the two views (mine and sell area), the pause flag, the merge
// celebrations, the dynamite hint and the scene reload.

#include <functional>
#include <vector>

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"

namespace game {

class GameManager : public platform::Component {
 public:
  static inline GameManager* Instance = nullptr;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, panelBottom, panelLevelProgress, btnBackMine, btnRemoveAds, tutorial, setSellActive,
                  parentTutorDynamite, objArrowTutor, objTextTutor, sellHint, returnGuard, imgBtnEffectText,
                  cameraScrollDown, cameraScrollUp, returnCarriedItem, showInterstitial, removeAdsIconShown,
                  completeHeld, playMergeConfetti, playFireEffect);
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  /// The view is down at the sell area.
  bool isMoveDown = false;
  /// The scene is paused (while the mini game runs).
  bool isPauseScene = false;
  /// 0 for the first world, 1 for the second.
  int worldId = 0;
  /// The effect-text switch: 1 on, 0 off.
  int showEffectTextDollar = 1;
  /// The dynamite hint is still to be shown.
  bool tutorDynamite = false;
  bool isStartTutorDynamite = false;

  platform::Color colorOnTextEffect{0.69411767f, 0.38039216f, 1.f, 1.f};
  platform::Color colorOffTextEffect{0.4f, 0.4f, 0.4f, 1.f};

  // Scene data.
  platform::Ref<platform::GameObject> panelBottom;
  platform::Ref<platform::GameObject> panelLevelProgress;
  platform::Ref<platform::GameObject> btnBackMine;
  platform::Ref<platform::GameObject> btnRemoveAds;
  platform::Ref<platform::GameObject> tutorial;
  platform::Ref<platform::Image> imgBtnEffectText;
  /// The switch's picture on and off (off struck through, as the other settings say it).
  const platform::Sprite* effectTextIconOn = nullptr;
  const platform::Sprite* effectTextIconOff = nullptr;
  platform::Ref<platform::GameObject> effectConfettiParent;
  platform::Ref<platform::GameObject> parentTutorDynamite;
  platform::Ref<platform::GameObject> objArrowTutor;
  platform::Ref<platform::GameObject> objTextTutor;
  /// Mine-view panels (the New pipe offer) that close when the view moves to the sell area.
  std::vector<platform::Ref<platform::GameObject>> panelsClosedOnMoveDown;
  /// Mine-view buttons that would cover the sell area's level panel: hidden down there, back on return.
  std::vector<platform::Ref<platform::GameObject>> hiddenWhileDown;
  /// The sell area's first-visit hint ("Hold and slide"), shown once per save.
  platform::Ref<platform::GameObject> sellHint;
  /// A clear cover over the mine view's panel, shown for `returnGuardSeconds` of real time after
  /// the view comes back so that presses meant for the sell area's buttons land on nothing.
  platform::Ref<platform::GameObject> returnGuard;
  float returnGuardSeconds = 0.f;

  // Calls into the features above the hub, joined by the main scene (skipped while unset).
  /// The sell machine takes the finger (at the sell area) or lets it go.
  std::function<void(bool active)> setSellActive;
  std::function<void()> cameraScrollDown;
  std::function<void()> cameraScrollUp;
  /// The merge board gives back the item a finger was carrying.
  std::function<void()> returnCarriedItem;
  /// Back at the mine: an interstitial when one is due...
  std::function<void()> showInterstitial;
  /// ...and whether the remove-ads icon is to show again.
  std::function<bool()> removeAdsIconShown;
  /// Leaving the sell area ends a sale left with ore in the cart: a world it reached completes.
  std::function<void()> completeHeld;
  /// Confetti at a merge cell (small for the pipe cells).
  std::function<void(platform::Vector3 at, bool small)> playMergeConfetti;
  /// Fire effect (and text) where a bought pick turned special.
  std::function<void(platform::Vector3 at, bool withText)> playFireEffect;

  void OnMoveDown(bool isAuto = false);
  void OnMoveUp();
  void OnPauseScene() { isPauseScene = true; }
  void OnUnPauseScene() { isPauseScene = false; }
  bool IsMoveDownPosPlayer() const { return isMoveDown; }
  bool IsPauseScene() const { return isPauseScene; }
  int GetNumberWorld() const { return worldId; }
  bool IsTutorDynamite() const { return tutorDynamite; }
  void OnChangeStatusEffectText();
  void OnEnableEffectConfettiMerge(platform::Vector3 pos);
  void OnEnableEffectConfettiMergeMini(platform::Vector3 pos);
  void SpawnFireEffectAddBoostItem(platform::Vector3 pos, bool isSpawnText);
  /// Stores LevelProgress 0 and loads the main scene anew.
  void ReloadScene();
  void SpawnTutorDynamite(platform::Vector3 position);
  void SetCompletedTutorDynamite();
  /// The first visit to the sell area shows how to pour ore; later visits do not.
  void ShowSellHintOnce();
  void HideSellHint();

 private:
  void PaintEffectSwitch();
  /// Covers the mine view's panel for a moment (the view just came back).
  void GuardReturn();
  uint64_t guardTimer_ = 0;
};

}  // namespace game
