/*
 * Leads a new player through four steps, each shown by an animated hand: buying, a move on the
 * board, the drag to the pipe, then tap and hold. The first waits for a click on the buy button.
 * Steps 2 and 3 end when their completion method is called or when the hand's tween runs out, step
 * 3 by time only once the pipe holds a pick. Flags keep a step from starting twice. The steps
 * share tempCursor, so each removes its hand before the next makes one; the dynamite hint has its
 * own arrow.
 */
#include "tutorial/TutorController.h"

#include "base/StoredKeys.h"
#include "board/Slot.h"
#include "picks/SpawnerController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Screen.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectTransform.h"

namespace game {

using platform::Ease;
using platform::GameObject;
using platform::LoopType;
using platform::Tweens::DOLocalMove;
using platform::Tweens::DOLocalMoveX;
using platform::Tweens::DOLocalMoveY;
using platform::Tweens::DOLocalRotate;
using platform::Tweens::DOScale;
using platform::Vector3;

void TutorController::Awake() { Instance = this; }

void TutorController::OnDestroy() {
  if (Instance == this) Instance = nullptr;
  // The click handler captures this, so it must not stay on a button that outlives the tutorial.
  if (platform::Button* b = btnBuyItem.Get(); b && buyHandler_) b->onClick.Remove(buyHandler_);
}

void TutorController::Start() {
  if (GameObject* block = blockedMergePanel.Get()) block->SetActive(true);
  isTutor = true;
  isStep1Completed = false;
  Step1();
}

// Gives null when the template or the parent is missing, so callers check the result before
// animating it. With ignoreLayout the parent's layout does not place the hand, which leaves its
// local position free for the tweens.
GameObject* TutorController::MakeCursor(const platform::Template& tmpl, GameObject* parent, Vector3 local,
                                        bool ignoreLayout) {
  if (!tmpl || !parent) return nullptr;
  GameObject* g = platform::Instantiate(tmpl, {}, 0.f, &parent->transform);
  if (!g) return nullptr;
  g->transform.localPosition = local;
  g->SetActive(true);
  if (ignoreLayout) {
    auto* le = g->GetComponent<platform::LayoutElement>();
    if (!le) le = g->AddComponent<platform::LayoutElement>();
    le->ignoreLayout = true;
  }
  return g;
}

void TutorController::RemoveCursor(platform::Ref<GameObject>& cursor) {
  if (GameObject* g = cursor.Get()) {
    // The tweens hold a pointer to the transform, so they are killed before the object goes.
    // Killing them also keeps a removed hand's completion callback from firing later. An empty
    // reference is fine: it is simply reset.
    platform::Engine::Get().tweens.Kill(&g->transform);
    platform::Destroy(g);
  }
  cursor.Reset();
}

void TutorController::Step1() {
  platform::Button* buy = btnBuyItem.Get();
  if (!buy) return;
  GameObject* cursor = MakeCursor(cursorPointer, buy->gameObject(), {75, 75, 0}, false);
  tempCursor = cursor;
  if (cursor) {
    cursor->transform.localRotation = 90.f;
    DOLocalMoveY(&cursor->transform, 85.f, 1.f).SetEase(Ease::InOutBack).SetLoops(30, LoopType::Yoyo);
    DOScale(&cursor->transform, 1.25f, 0.5f).SetEase(Ease::InOutBack).SetLoops(30, LoopType::Yoyo);
  }
  // Added even when no hand could be made, since the click and not the animation ends this step.
  // The handler stays on the button, and the flag turns later clicks into no-ops.
  buyHandler_ = buy->onClick.Add([this] {
    if (isStep1Completed) return;
    isStep1Completed = true;
    if (GameObject* block = blockedMergePanel.Get()) block->SetActive(false);
    RemoveCursor(tempCursor);
    Step2();
  });
}

void TutorController::Step2() {
  if (isStep2Start) return;
  isStep2Start = true;
  // Written as step 2 begins, not at the tutorial's end: a game closed during a later step already
  // has the key at 1.
  WriteInt(keys::Tutorial, 1);
  GameObject* slot = slot2.Get();
  GameObject* parent = slot && slot->transform.parent() ? slot->transform.parent()->gameObject : nullptr;
  GameObject* cursor = MakeCursor(cursorPointer, parent, {50, 25, 0}, true);
  tempCursor = cursor;
  // This also guards the use of slot below: without a slot there is no parent, and without a
  // parent no cursor.
  if (!cursor) return;
  DOScale(&cursor->transform, 1.1f, 1.f).SetEase(Ease::OutSine).SetLoops(25, LoopType::Yoyo);
  // Ten sweeps of 1.5 s give the player 15 s before the step completes by itself.
  DOLocalMoveX(&cursor->transform, slot->transform.localPosition.x - 125.f, 1.5f)
      .SetEase(Ease::InOutSine)
      .SetLoops(10, LoopType::Restart)
      .OnComplete([this] { SetStep2Completed(); });
}

void TutorController::SetStep2Completed() {
  if (isStep2Completed) return;
  isStep2Completed = true;
  if (tempCursor) {
    RemoveCursor(tempCursor);
    Step3();
  }
}

void TutorController::Step3() {
  if (isStep3Start) return;
  isStep3Start = true;
  // The hand lies over the whole interface, the pipe's cell included: it is made on the
  // tutorial's own layer, starting where the board's hint puts it.
  tempCursor = MakeCursor(cursorPointer, cursorParent.Get(), {}, true);
  tempCursor2 = MakeCursor(imageArrow, slot1Mini.Get(), {0, 1, 0}, false);
  AnimateStep3();
}

// Takes a point in the space of the board, the parent of slot2, through world space into the space
// of cursorParent, where the hand of step 3 lives. When either is missing, the board's numbers are
// used unconverted.
Vector3 TutorController::Step3Start() const {
  const GameObject* slot = slot2.Get();
  const GameObject* root = cursorParent.Get();
  const platform::Transform* board = slot ? slot->transform.parent() : nullptr;
  if (!board || !root) return {-125, 25, 0};
  return root->transform.InverseTransformPoint(board->TransformPoint({-125, 25, 0}));
}

// A missing cell, or one without a Slot, counts as empty.
bool TutorController::PipeHoldsAPick() const {
  const GameObject* cell = slot1Mini.Get();
  const Slot* slot = cell ? cell->GetComponent<Slot>() : nullptr;
  return slot && slot->HeldId() != Slot::kEmptyId;
}

void TutorController::AnimateStep3() {
  GameObject* cursor = tempCursor.Get();
  GameObject* pipeCell = slot1Mini.Get();
  if (cursor) {
    // This method also runs again as a repeat, so the old tweens go and the pose is reset. The
    // last drag left the hand on the pipe's cell; starting from there, the next one would not
    // move.
    platform::Engine::Get().tweens.Kill(&cursor->transform);
    cursor->transform.localPosition = Step3Start();
    cursor->transform.localScale = {1, 1, 1};
    DOScale(&cursor->transform, 1.1f, 1.f).SetEase(Ease::OutSine).SetLoops(25, LoopType::Yoyo);
    // From the board to the pipe's cell wherever the screen's shape puts it: both are interface
    // elements, so the cell's place is read in the hand's parent space.
    Vector3 target = cursor->transform.localPosition;
    if (pipeCell && cursor->transform.parent())
      target = cursor->transform.parent()->InverseTransformPoint(pipeCell->transform.position());
    // Ten drags of 2 s make 20 s before the pipe is checked. Without a pipe cell the target is the
    // hand's own start, so it stands still but the time still runs.
    DOLocalMove(&cursor->transform, {target.x, target.y, 0}, 2.f)
        .SetEase(Ease::OutSine)
        .SetLoops(10, LoopType::Restart)
        .OnComplete([this] {
          // Time alone does not end the step while the pipe is empty: the tutorial's last step
          // asks the player to tap the picks it would drop, so the hint shows the drag again.
          if (!PipeHoldsAPick()) {
            AnimateStep3();
            return;
          }
          isStep3Completed = true;
          EndStep3();
        });
  }
  if (GameObject* arrow = tempCursor2.Get()) {
    platform::Engine::Get().tweens.Kill(&arrow->transform);
    arrow->transform.localPosition = {0, 1, 0};
    arrow->transform.localScale = {1, 1, 1};
    DOScale(&arrow->transform, 1.1f, 1.f).SetEase(Ease::OutSine).SetLoops(25, LoopType::Yoyo);
    // Ten swings of 2 s match the 20 s of the drag, and an even number of yoyo loops brings the
    // arrow back to y = 1.
    DOLocalMoveY(&arrow->transform, 3.f, 2.f).SetEase(Ease::OutSine).SetLoops(10, LoopType::Yoyo);
  }
}

// Ends the step ahead of the timer. Removing the hand in EndStep3 kills the drag tween, so its
// callback cannot end the step a second time.
void TutorController::SetStep3Completed() {
  if (isStep3Completed) return;
  isStep3Completed = true;
  if (tempCursor) EndStep3();
}

void TutorController::EndStep3() {
  RemoveCursor(tempCursor);
  RemoveCursor(tempCursor2);
  if (SpawnerController::Instance) SpawnerController::Instance->SpawnPickForTutor();
  Step4();
}

void TutorController::Step4() {
  if (isStep4Start) return;
  isStep4Start = true;
  Invoke(
      2.f,
      [this] {
        GameObject* parent = cursorParent.Get();
        GameObject* cursor = MakeCursor(cursorPointer, parent, {100, 175, 0}, false);
        tempCursor = cursor;
        GameObject* text = textTapAndHold.Get();
        if (cursor) {
          cursor->transform.localScale = {1.25f, 1.25f, 1.25f};
          auto pulse = platform::Tweens::Sequence();
          pulse.Append(DOScale(&cursor->transform, 1.f, 0.35f).SetEase(Ease::OutSine))
              .AppendInterval(1.f)
              .SetLoops(20, LoopType::Yoyo)
              .SetDelay(1.f)
              .SetTarget(cursor);
          // This swing sets how long the hint lasts: 20 loops of 0.5 s, so after 10 s the hand and
          // the text both go. The text's own tweens would run 20 x 0.75 = 15 s, which is why they
          // are killed before it is destroyed.
          DOLocalRotate(&cursor->transform, -5.f, 0.5f).SetLoops(20, LoopType::Yoyo).OnComplete([this] {
            RemoveCursor(tempCursor);
            if (GameObject* t = textTapAndHold.Get()) {
              platform::Engine::Get().tweens.Kill(&t->transform);
              platform::Destroy(t);
            }
          });
        }
        if (text) {
          text->SetActive(true);
          text->transform.localPosition = {150, 0, 0};
          DOLocalRotate(&text->transform, 5.f, 0.75f).SetLoops(20, LoopType::Yoyo);
          DOScale(&text->transform, 0.8f, 0.75f).SetEase(Ease::OutSine).SetLoops(20, LoopType::Yoyo);
        }
      },
      true);
}

// Shows the arrow over the pipe's cell once; the start flag stays set, so later calls do nothing.
// It goes after 5 x 2 = 10 s or as soon as MiniTutorDynamiteCompleted is called.
void TutorController::MiniTutorDynamite() {
  if (isStep5DynamiteStart) return;
  isStep5DynamiteStart = true;
  GameObject* arrow = MakeCursor(imageArrow, slot1Mini.Get(), {0, 1, 0}, false);
  hintArrow_ = arrow;
  if (!arrow) return;
  DOScale(&arrow->transform, 1.1f, 1.f).SetEase(Ease::OutSine).SetLoops(15, LoopType::Yoyo);
  DOLocalMoveY(&arrow->transform, 3.f, 2.f)
      .SetEase(Ease::OutSine)
      .SetLoops(5, LoopType::Yoyo)
      .OnComplete([this] { RemoveCursor(hintArrow_); });
}

// May come before the hint was shown or after it ran out, as removing an empty reference does
// nothing.
void TutorController::MiniTutorDynamiteCompleted() { RemoveCursor(hintArrow_); }

}  // namespace game
