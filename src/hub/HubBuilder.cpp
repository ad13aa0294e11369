/*
 * Builds the hub object, the back button, the hints and the effects of the main scene, and hands
 * the effects back as callbacks. Each callback captures Refs to the objects it drives and returns
 * quietly when they are gone, so the hub can hold it without owning them. BuildEffectsAndHints
 * joins the pieces: it wraps the confetti callback already on the hub, sets the fire callback and
 * stores the hint objects. Hints and floating texts start hidden and are shown later by the hub or
 * by their own callback.
 */
#include "hub/HubBuilder.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/BackKey.h"
#include "base/Bursts.h"
#include "base/FollowWorldTransform.h"
#include "base/UiKit.h"
#include "hub/GameManager.h"
#include "platform/Engine.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace game {

using namespace platform;

namespace {

// The sell hint's hand slides this far either side of its rest, once a second each way.
constexpr float kSlideReach = 170.f;
constexpr float kSlideSeconds = 1.f;
// Shared by the dynamite and the sell hint, so both speak in the same size.
constexpr float kHintTextSize = 84.f;

/// Slides its object to and fro on real time while shown, as the tutorial's hand moves.
class SlideToAndFro : public Component {
 public:
  float reach = kSlideReach;
  float seconds = kSlideSeconds;

  void OnEnable() override {
    // The rest position is read before the shift below. Read after it, each showing would begin
    // one reach further left.
    home_ = transform()->localPosition;
    transform()->localPosition = home_ - Vector3(reach, 0, 0);
    // Runs from home - reach to home + reach, so with the default 170 each leg crosses 340 units
    // in one second. The loop count of -1 repeats until OnDisable kills the tween.
    tween_ = Tweens::DOLocalMoveX(transform(), home_.x + reach, seconds)
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetUpdate(true);
  }
  void OnDisable() override {
    // The endless tween is stopped first, so it cannot move the object again after the rest
    // position is restored.
    tween_.Kill();
    transform()->localPosition = home_;
  }

 private:
  Vector3 home_{};
  TweenHandle tween_;
};

}  // namespace

DynamiteHintParts BuildDynamiteHint(Scene& scene, Canvas& canvas) {
  DynamiteHintParts parts;
  Transform* root = &canvas.gameObject()->transform;
  // Over the mine, under the top bar: the ore the blast threw loose is there to be tapped.
  GameObject* group = ui::Element(scene, "Dynamite Hint", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                  {0, 420}, {700, 380});
  GameObject* text = ui::Centered(scene, "Dynamite Hint Text", &group->transform, {0, 110}, {700, 140});
  ui::Label(scene, &text->transform, Message("Tap to collect!"), kHintTextSize)->color = ui::kGold;
  GameObject* arrow = ui::Centered(scene, "Dynamite Hint Arrow", &group->transform, {0, -90}, {140, 140});
  ui::Icon(arrow, "arrow_down");
  // The parts are handed over hidden. The hub shows the group and scales arrow and text
  // separately, which is why all three are returned.
  group->SetActive(false);
  parts.group = group;
  parts.arrow = arrow;
  parts.text = text;
  return parts;
}

GameObject* BuildSellHint(Scene& scene, Canvas& canvas, Vector3 wordsAt) {
  Transform* root = &canvas.gameObject()->transform;
  GameObject* group =
      ui::Element(scene, "Sell Hint", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 120}, {760, 420});
  GameObject* hand = ui::Centered(scene, "Hand", &group->transform, {0, 80}, {150, 150});
  ui::Icon(hand, "icon_hand");
  hand->AddComponent<SlideToAndFro>();
  GameObject* text = ui::Centered(scene, "Hold And Slide", &group->transform, {0, -110}, {760, 140});
  ui::Label(scene, &text->transform, Message("Hold and slide"), kHintTextSize);
  // The words stand over a point of the sell area, whatever the screen's shape.
  GameObject* spot = scene.CreateGameObject("Sell Hint Spot");
  // The spot has no parent, so its local position is the world point itself.
  spot->transform.localPosition = wordsAt;
  // Only the words follow the spot; the hand keeps its place in the group.
  text->AddComponent<FollowWorldTransform>()->target = spot;
  group->SetActive(false);
  return group;
}

std::function<void(Vector3 at)> BuildFloatingText(Scene& scene, Canvas& canvas, const char* name,
                                                  const Message& words, Color color, float rise,
                                                  float duration, float linger, GameObject* keepOver) {
  GameObject* g = ui::Element(scene, name, &canvas.gameObject()->transform, {0, 0}, {0, 0}, {0.5f, 0.5f},
                              {0, 0}, {520, 110});
  ui::Label(scene, &g->transform, words, 64)->color = color;
  g->SetActive(false);
  Ref<GameObject> text(g);
  Ref<Canvas> canvasRef(&canvas);
  // Null when no keepOver is given, in which case the callback leaves at.x as it came.
  Ref<GameObject> over(keepOver);
  // Each showing numbers itself so an older one's timer does not hide a newer one.
  auto serial = std::make_shared<int>(0);
  // Copies of this callback share one counter through the shared_ptr, so they also agree on which
  // showing is the latest.
  return [text, canvasRef, over, serial, rise, duration, linger](Vector3 at) {
    GameObject* t = text.Get();
    if (!t) return;
    if (GameObject* o = over.Get()) {
      auto* area = o->GetComponent<RectTransform>();
      auto* self = t->GetComponent<RectTransform>();
      if (area && self) {
        Vector3 c[4];
        area->GetWorldCorners(c);
        // rect() is in canvas units while the corners are in world units, so the half width is
        // scaled: 520 wide at a scale of 1.5 gives 390.
        const float half = self->rect().width * 0.5f * (canvasRef ? canvasRef->scaleFactor() : 1.f);
        const float left = c[0].x + half, right = c[2].x - half;
        // With an area from 100 to 900 and a half width of 260 the centre may lie from 360 to 640,
        // so 150 becomes 360. An area from 100 to 500 gives 360 and 240; std::clamp must not get
        // crossed limits, so the text is centred at 300.
        at.x = left <= right ? std::clamp(at.x, left, right) : (c[0].x + c[2].x) * 0.5f;
      }
    }
    const int mine = ++*serial;
    // Ends the rise of an earlier showing, which would otherwise pull the text away from its new
    // place.
    Tweens::DOKill(&t->transform);
    t->SetActive(true);
    t->transform.SetPosition({at.x, at.y, 0});
    const float scale = canvasRef ? canvasRef->scaleFactor() : 1.f;
    // The rise is given in canvas units: 80 at a scale of 1.5 moves the text 120 units in world
    // space.
    Tweens::DOMoveY(&t->transform, at.y + rise * scale, duration)
        .SetEase(Ease::OutSine)
        .SetUpdate(true)
        .OnComplete([text, serial, mine, linger] {
          Engine::Get().scheduler.Delay(
              linger,
              [text, serial, mine] {
                // Showing 1 may still be waiting here when showing 2 sets the counter to 2. 1 no
                // longer matches, so the text stays up until the timer of showing 2.
                if (GameObject* o = text.Get(); o && *serial == mine) o->SetActive(false);
              },
              nullptr, true);
        });
  };
}

std::function<void(Vector3 at)> BuildFireBurst(Scene& scene, Canvas& canvas) {
  GameObject* g = ui::Element(scene, "Fire Burst", &canvas.gameObject()->transform, {0, 0}, {0, 0},
                              {0.5f, 0.5f}, {0, 0}, {10, 10});
  Ref<ParticleSystem> fire(AddCanvasBurst(
      g,
      {.sprite = "particle_fire", .lifetime = {0.5f, 0.9f}, .speed = {1.5f, 3.5f}, .size = {0.4f, 0.8f},
       .gravity = -0.4f, .shape = ParticleShapeType::Cone, .angle = 35.f, .radius = 0.3f, .fadeFrom = 0.7f},
      100.f));
  return [fire](Vector3 at) {
    ParticleSystem* p = fire.Get();
    if (!p) return;
    p->transform()->SetPosition({at.x, at.y, 0});
    // One system serves all bursts: it is moved to the point and told to emit 18 flames there.
    p->Emit(18);
  };
}

Button* BuildBackToMine(Scene& scene, Transform* canvas) {
  GameObject* g = ui::Element(scene, "Back To Mine", canvas, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {300, 150});
  ui::Panel(g, "button_blue");
  auto* button = g->AddComponent<Button>();
  ui::Label(scene, &g->transform, Message::InContext("back to the mine", "Mine"), 60);
  g->AddComponent<BackKey>();  // Escape or Back in the sell area goes back up
  g->SetActive(false);
  // No press action is attached here; the caller gets the button to add one.
  return button;
}

GameManager* BuildHub(Scene& scene, GameObject* bottomPanel, GameObject* backToMine) {
  // Only the two views' objects are set here. The hub's other references and callbacks must be
  // filled in by whoever builds the scene.
  auto* hub = scene.CreateGameObject("Game Manager")->AddComponent<GameManager>();
  hub->panelBottom = bottomPanel;
  hub->btnBackMine = backToMine;
  return hub;
}

std::function<void(Vector3, bool)> BuildMergeConfetti(Scene& scene, Transform* canvas) {
  GameObject* root =
      ui::Element(scene, "Merge Confetti", canvas, {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  std::vector<Ref<ParticleSystem>> papers;
  // One system per picture, confetti_0 to confetti_5, since each burst description names a single
  // sprite.
  for (int i = 0; i < 6; ++i) {
    GameObject* g =
        ui::Element(scene, "Paper", &root->transform, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
    papers.emplace_back(AddCanvasBurst(
        g,
        {.sprite = "confetti_" + std::to_string(i), .lifetime = {1.4f, 2.0f}, .speed = {5.f, 10.f},
         .size = {0.24f, 0.36f}, .rotation = {0.f, 360.f}, .spin = {-420.f, 420.f}, .gravity = 1.1f,
         .shape = ParticleShapeType::Cone, .angle = 60.f, .radius = 0.3f, .fadeFrom = 0.75f},
        100.f));
  }
  Ref<GameObject> rootRef(root);
  return [rootRef, papers](Vector3 at, bool small) {
    GameObject* r = rootRef.Get();
    if (!r) return;
    // The papers' systems are children of this root, so moving it places all six at once.
    r->transform.SetPosition({at.x, at.y, 0});
    for (const auto& p : papers)
      if (ParticleSystem* ps = p.Get()) ps->Emit(small ? 3 : 7);
  };
}

void BuildEffectsAndHints(Scene& scene, Canvas& canvas, GameManager& hub, GameObject* board,
                          Vector3 sellHintWordsAt) {
  // Taken by value before the member is replaced below, so the new callback can call the old one
  // without calling itself. BuildMergeConfetti's result must therefore be on the hub before this
  // runs; assigned later, it would replace the \"New pick!\" texts.
  auto confetti = hub.playMergeConfetti;
  // The board's floating texts keep over the board, clear of the sell button beside it.
  auto newPick =
      BuildFloatingText(scene, canvas, "New Pick Text", Message("New pick!"), ui::kGold, 80.f, 1.f, 0.f, board);
  // No keepOver here: the small text rises over the pipe cells and need not stay within the board.
  // It climbs 40 units, half as far as the large one.
  auto newPickMini =
      BuildFloatingText(scene, canvas, "New Pick Text Mini", Message("New pick!"), ui::kGold, 40.f, 1.f, 0.f);
  hub.playMergeConfetti = [confetti, newPick, newPickMini](Vector3 at, bool small) {
    if (confetti) confetti(at, small);
    (small ? newPickMini : newPick)(at);
  };
  auto fire = BuildFireBurst(scene, canvas);
  auto special = BuildFloatingText(scene, canvas, "Special Pick Text", Message("Special pick!"), ui::kPriceNo, 100.f,
                                   1.5f, 2.f, board);
  // Neither callback is tested before use, because both builders return a filled function whatever
  // they are given.
  hub.playFireEffect = [fire, special](Vector3 at, bool withText) {
    fire(at);
    if (withText) special(at);
  };
  DynamiteHintParts dynamite = BuildDynamiteHint(scene, canvas);
  hub.parentTutorDynamite = dynamite.group;
  hub.objArrowTutor = dynamite.arrow;
  hub.objTextTutor = dynamite.text;
  hub.sellHint = BuildSellHint(scene, canvas, sellHintWordsAt);
}

}  // namespace game
