#pragma once
// The first-play tutorial: animated pointers over the buy button, a merge, the first pipe cell,
// then an invitation to tap and hold; and the one-time hint for the first special pick.

#include "platform/Forward.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneCheck.h"
#include "platform/scene/Template.h"
#include "platform/tween/TweenHandle.h"

namespace game {

class TutorController : public platform::Component {
 public:
  static inline TutorController* Instance = nullptr;

  void DeclareRequired(platform::RequiredRefs& r) const override {
    OREFALL_NEEDS(r, btnBuyItem, slot2, slot1Mini, blockedMergePanel, textTapAndHold, cursorParent);
  }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  bool isStep1Completed = false;
  bool isStep2Start = false, isStep2Completed = false;
  bool isStep3Start = false, isStep3Completed = false;
  bool isStep4Start = false;
  bool isStep5DynamiteStart = false;
  bool isTutor = false;

  // Scene data.
  /// The hand pointer and the arrow, built under a given parent.
  platform::Template cursorPointer;
  platform::Template imageArrow;
  platform::Ref<platform::Button> btnBuyItem;
  platform::Ref<platform::GameObject> slot2;
  platform::Ref<platform::GameObject> slot1Mini;
  platform::Ref<platform::GameObject> blockedMergePanel;
  platform::Ref<platform::GameObject> textTapAndHold;
  /// Where step 4's pointer goes (the parent of the hand pointer's place).
  platform::Ref<platform::GameObject> cursorParent;

  void Step1();
  void Step2();
  void SetStep2Completed();
  void Step3();
  void SetStep3Completed();
  void Step4();
  void MiniTutorDynamite();
  void MiniTutorDynamiteCompleted();

 private:
  platform::GameObject* MakeCursor(const platform::Template& tmpl, platform::GameObject* parent,
                                   platform::Vector3 local, bool ignoreLayout);
  void RemoveCursor(platform::Ref<platform::GameObject>& cursor);
  /// Step 3's hand from the board to the pipe's cell, and the arrow over the cell, played anew.
  void AnimateStep3();
  /// Removes step 3's hand and arrow, fires the pipe and starts step 4.
  void EndStep3();
  /// Where step 3's hand starts, beside the board's cells, in the tutorial layer's space.
  platform::Vector3 Step3Start() const;
  /// The first pipe's cell holds a pick.
  bool PipeHoldsAPick() const;

  platform::Ref<platform::GameObject> tempCursor;
  platform::Ref<platform::GameObject> tempCursor2;
  platform::Ref<platform::GameObject> hintArrow_;
  uint64_t buyHandler_ = 0;
};

}  // namespace game
