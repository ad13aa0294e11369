/*
 * Plays tweens and sequences through whole engine frames and checks the values they write, the
 * callbacks they run and the handles they leave behind. A test starts tweens on the fixture's
 * object, advances time with Step or Play, then reads the transform, the counters and the
 * manager's active count. Step counts frames of a sixtieth of a second, so Step(30) is half a
 * second. Middle values are compared with a tolerance and end values mostly exactly, because a
 * finished tween has to sit on its target.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

/// Stands in for an image: a colour and a fill the tweens reach through getters and setters.
struct Tint : Component {
  // The colour channels differ from one another, so a fade that mixed them up or overwrote them
  // would be seen.
  Color color{1, 0.5f, 0.25f, 1};
  float fill = 0.f;
};

// SceneFixture is a base class and so is built before the members, which lets the initialiser of
// go call Create. The transform pointer leads into that object and must not be used once it is
// destroyed.
class TweenTest : public ::testing::Test, public testsupport::SceneFixture {
 protected:
  GameObject* go = Create("x");
  Transform* t = &go->transform;

  /// Steps whole frames over `seconds` and one more, so a tween that long has surely ended.
  void Play(float seconds) { Step(static_cast<int>(std::ceil(seconds * 60.f)) + 1); }
  // Counts the tweens the manager runs itself. Delayed calls are included, while the children of a
  // sequence count as part of it.
  int Active() const { return engine.tweens.ActiveCount(); }
};

}  // namespace

TEST_F(TweenTest, EachKindEndsExactlyOnItsValue) {
  struct Case {
    const char* name;
    std::function<void(Transform*, Tint*)> start;
    std::function<void(Transform*, Tint*)> check;
  };
  const Case cases[] = {
      {"local move",
       [](Transform* t, Tint*) {
         Tweens::DOLocalMove(t, {1.5f, -2.25f, 0.5f}, 0.4f);
       },
       [](Transform* t, Tint*) { EXPECT_EQ(t->localPosition, Vector3(1.5f, -2.25f, 0.5f)); }},
      {"move",
       [](Transform* t, Tint*) {
         Tweens::DOMove(t, {3.1f, -0.7f, 0}, 0.4f);
       },
       [](Transform* t, Tint*) { EXPECT_EQ(t->position(), Vector3(3.1f, -0.7f, 0)); }},
      {"move x and y together",
       [](Transform* t, Tint*) {
         // Two tweens share one position, so each may write its own axis alone. They also end at
         // different times: x has to stay at 4 while y is still moving.
         Tweens::DOMoveX(t, 4.f, 0.3f);
         Tweens::DOMoveY(t, -41.5f, 0.5f).SetEase(Ease::OutSine);
       },
       [](Transform* t, Tint*) { EXPECT_EQ(t->position(), Vector3(4.f, -41.5f, 0)); }},
      {"local move y keeps x",
       [](Transform* t, Tint*) {
         // A start away from zero shows that x survives; a tween writing the whole vector from a
         // blank one would reset 7 to 0.
         t->localPosition = {7, 1, 0};
         Tweens::DOLocalMoveY(t, 85.f, 0.5f).SetEase(Ease::InOutBack);
       },
       [](Transform* t, Tint*) { EXPECT_EQ(t->localPosition, Vector3(7, 85, 0)); }},
      {"scale", [](Transform* t, Tint*) { Tweens::DOScale(t, 1.25f, 0.3f).SetEase(Ease::OutBack); },
       [](Transform* t, Tint*) { EXPECT_EQ(t->localScale, Vector3(1.25f, 1.25f, 1.25f)); }},
      {"scale x", [](Transform* t, Tint*) { Tweens::DOScaleX(t, 0.5f, 0.3f).SetEase(Ease::OutElastic); },
       [](Transform* t, Tint*) { EXPECT_EQ(t->localScale, Vector3(0.5f, 1, 1)); }},
      {"local rotate",
       [](Transform* t, Tint*) {
         t->localRotation = -90.f;
         Tweens::DOLocalRotate(t, -93.f, 0.5f).SetEase(Ease::OutSine);
       },
       [](Transform* t, Tint*) { EXPECT_EQ(t->localRotation, -93.f); }},
      {"world rotate",
       [](Transform* t, Tint*) {
         // The world angle is read back within 0 to 360, so -3 appears as 357. The local rotation
         // of the case before keeps its sign.
         Tweens::DORotate(t, Vector3{0, 0, -3.f}, 0.5f);
       },
       [](Transform* t, Tint*) { EXPECT_NEAR(t->rotation(), 357.f, 1e-3f); }},
      {"colour",
       [](Transform*, Tint* c) {
         // The first argument names the tween's owner; the value itself is reached through the
         // getter and setter.
         Tweens::DOColor(
             c, [c] { return c->color; }, [c](Color v) { c->color = v; }, Color(0.63f, 1, 0.22f, 0.78f),
             0.1f);
       },
       [](Transform*, Tint* c) { EXPECT_EQ(c->color, Color(0.63f, 1, 0.22f, 0.78f)); }},
      {"fade keeps the colour",
       [](Transform*, Tint* c) {
         Tweens::DOFade(
             c, [c] { return c->color; }, [c](Color v) { c->color = v; }, 0.f, 0.25f);
       },
       [](Transform*, Tint* c) { EXPECT_EQ(c->color, Color(1, 0.5f, 0.25f, 0)); }},
      {"fill is clamped",
       [](Transform*, Tint* c) {
         // A fill runs from 0 to 1, so the end value of 1.5 is cut to 1.
         Tweens::DOFillAmount(
             c, [c] { return c->fill; }, [c](float v) { c->fill = v; }, 1.5f, 0.2f);
       },
       [](Transform*, Tint* c) { EXPECT_EQ(c->fill, 1.f); }},
      {"generic vector2",
       [](Transform* t, Tint*) {
         // The generic form knows nothing of transforms: the setter has to put z back itself, and
         // the owner is given as the last argument.
         Tweens::To<Vector2>([t] { return Vector2(t->localPosition); },
                             [t](Vector2 v) { t->localPosition = Vector3(v.x, v.y, t->localPosition.z); },
                             Vector2(-125, 25), 0.3f, t->gameObject);
       },
       [](Transform* t, Tint*) { EXPECT_EQ(t->localPosition, Vector3(-125, 25, 0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new object per case keeps the changes of one case out of the next.
    GameObject* obj = Create(c.name);
    Tint* tint = obj->AddComponent<Tint>();
    c.start(&obj->transform, tint);
    // Covers the longest cases, which last 0.5 s, so no tween may be left afterwards.
    Play(0.5f);
    c.check(&obj->transform, tint);
    EXPECT_EQ(Active(), 0);
  }
}

TEST_F(TweenTest, VirtualFloatReportsEveryStepAndEndsOnTheEnd) {
  std::vector<float> seen;
  DOVirtual::Float(8.f, 11.f, 0.5f, [&](float v) { seen.push_back(v); }).SetEase(Ease::OutSine);
  Play(0.5f);
  // Half a second is 30 frames; the bound leaves room for one report fewer.
  ASSERT_GE(seen.size(), 29u);
  EXPECT_EQ(seen.back(), 11.f);
  // Holds because OutSine never turns back; an ease with overshoot would fail here.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndTheEaseShapesTheMiddle) {
  struct Case {
    std::optional<Ease> ease;
    float atHalf;
  };
  for (Case c : {Case{std::nullopt, 0.75f}, Case{Ease::Linear, 0.5f}, Case{Ease::InQuad, 0.25f}}) {
    t->localPosition = {};
    auto h = Tweens::DOLocalMoveX(t, 1.f, 1.f);
    // Without a value no ease is set at all, which leaves the default to be measured: 0.75 at half
    // time is 1 - 0.5 * 0.5.
    if (c.ease) h.SetEase(*c.ease);
    Step(30);
    EXPECT_NEAR(t->localPosition.x, c.atHalf, 2e-3f);
    // The tween is only half done; left alive, it would go on writing x during the next case.
    h.Kill();
  }
}

TEST_F(TweenTest, LoopsPlayByTheirType) {
  struct Case {
    int loops;
    LoopType type;
    float atQuarterPastOne, atEnd;
  };
  // Scale runs from 1 to 2 in one second and is read at 1.25 s. Yoyo is then a quarter of the way
  // back, 2 - 0.25; Restart is at 1 + 0.25; Incremental goes on from 2 and reaches 2.25, then 4
  // after its third loop.
  const Case cases[] = {
      {2, LoopType::Yoyo, 1.75f, 1.f},         // back to the start
      {3, LoopType::Yoyo, 1.75f, 2.f},         // an odd count ends on the end value
      {2, LoopType::Restart, 1.25f, 2.f},      // starts over
      {3, LoopType::Incremental, 2.25f, 4.f},  // each loop goes one step further
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.loops);
    t->localScale = {1, 1, 1};
    int steps = 0, completes = 0;
    Tweens::DOScale(t, 2.f, 1.f)
        .SetEase(Ease::Linear)
        .SetLoops(c.loops, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Step(75);
    EXPECT_NEAR(t->localScale.x, c.atQuarterPastOne, 2e-3f);
    Play(static_cast<float>(c.loops));
    EXPECT_EQ(t->localScale, Vector3(c.atEnd, c.atEnd, c.atEnd));
    // The last loop counts as a step too, so there are as many step callbacks as loops, next to a
    // single completion.
    EXPECT_EQ(steps, c.loops);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverCompleteAndIgnoreComplete) {
  int completes = 0;
  auto h = Tweens::DOScale(t, 0.9f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
  Play(10.f);
  EXPECT_TRUE(h.IsActive());
  // Ten seconds of half-second loops make 20. The extra frame from Play falls into the next loop
  // and adds none.
  EXPECT_EQ(h.CompletedLoops(), 20);
  // An endless tween has no end to jump to, so completing it by handle or by target leaves it
  // running, and the manager reports 0 tweens completed.
  h.Complete();
  EXPECT_EQ(engine.tweens.Complete(go), 0);
  EXPECT_TRUE(h.IsActive());
  h.Kill();
  Step();
  EXPECT_FALSE(h.IsActive());
  EXPECT_EQ(completes, 0);
  EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, PunchAndShakeSwingAndEndExactlyOnTheStart) {
  struct Case {
    const char* name;
    std::function<TweenHandle(Transform*)> start;
    float reach;  // how far the value should get from its start, about
  };
  const Case cases[] = {
      {"punch position",
       [](Transform* t) {
         return Tweens::DOPunchPosition(t, {0.5f, 0, 0}, 0.3f);
       },
       0.5f},
      // One swing and no elasticity: out and straight back.
      {"punch scale once",
       [](Transform* t) {
         return Tweens::DOPunchScale(t, {0, 0.25f, 0}, 0.1f, 1, 0.f);
       },
       0.25f},
      {"punch scale out back",
       [](Transform* t) {
         // The punch has the length sqrt(0.2 * 0.2 + 0.2 * 0.2) = 0.283. OutBack goes about a
         // tenth further, which gives the 0.31 below.
         return Tweens::DOPunchScale(t, {-0.2f, 0.2f, 0}, 0.1f, 5, 0.5f).SetEase(Ease::OutBack);
       },
       0.31f},  // the ease swings a tenth past the punch
      {"punch rotation",
       [](Transform* t) {
         return Tweens::DOPunchRotation(t, {0, 0, -7}, 0.25f, 10, 1.f);
       },
       7.f},
      {"shake position", [](Transform* t) { return Tweens::DOShakePosition(t, 0.5f, 0.3f); }, 0.3f},
      {"shake scale",
       [](Transform* t) { return Tweens::DOShakeScale(t, 0.5f, 0.25f, 10, 90.f).SetEase(Ease::OutSine); },
       0.25f},
      {"shake scale, no fade",
       [](Transform* t) {
         // Without fading the shake keeps its strength until the end, so the return to the start
         // cannot come from the swing dying away.
         return Tweens::DOShakeScale(t, 0.5f, Vector3{0.1f, 0.3f, 0}, 10, 90.f, false);
       },
       0.3f},
      {"shake rotation", [](Transform* t) { return Tweens::DOShakeRotation(t, 0.4f, 20.f); }, 20.f},
      {"punch yoyo",
       [](Transform* t) {
         return Tweens::DOPunchScale(t, {0.2f, 0.2f, 0}, 0.2f).SetLoops(2, LoopType::Yoyo);
       },
       0.283f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* obj = Create(c.name);
    Transform* tr = &obj->transform;
    // The start differs from a new transform's values; otherwise a tween that reset to defaults
    // would pass as one that returned to its start.
    tr->localPosition = {1, 2, 0};
    tr->localScale = {1.5f, 1.5f, 1};
    tr->localRotation = 30.f;
    const Vector3 pos = tr->localPosition, scale = tr->localScale;
    const float rot = tr->localRotation;
    float reached = 0.f;
    // Tracks the largest distance from the start. One number is enough for position, scale and
    // rotation, since a case moves one of them and the others add 0.
    c.start(tr).OnUpdate([&] {
      reached = std::max({reached, Vector3::Distance(tr->localPosition, pos),
                          Vector3::Distance(tr->localScale, scale), std::fabs(tr->localRotation - rot)});
    });
    Play(0.5f);
    EXPECT_EQ(tr->localPosition, pos);
    EXPECT_EQ(tr->localScale, scale);
    EXPECT_EQ(tr->localRotation, rot);
    // A lower bound is needed as well: a tween that never moved would also end exactly on its
    // start.
    EXPECT_GT(reached, c.reach * 0.5f);
    EXPECT_LT(reached, c.reach * 1.05f);
  }
}

TEST_F(TweenTest, ShakesDrawFromTheirOwnRandomStream) {
  // A copy of the generator taken beforehand. If both give the same next value, the shakes have
  // drawn nothing from the engine's own stream.
  Random before = engine.random;
  Tweens::DOShakePosition(t, 0.5f, 1.f);
  Tweens::DOShakeScale(t, 0.5f, 1.f);
  Play(0.5f);
  EXPECT_EQ(engine.random.Value(), before.Value());
  EXPECT_EQ(t->localPosition, Vector3());
}

TEST_F(TweenTest, DelayWaitsAndTheStartIsTakenWhenItEnds) {
  int starts = 0;
  auto h = Tweens::DOLocalMoveX(t, 10.f, 1.f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
  Step(15);
  EXPECT_EQ(t->localPosition.x, 0.f);
  EXPECT_EQ(starts, 0);
  EXPECT_TRUE(h.IsPlaying());
  t->localPosition.x = 5.f;  // moved meanwhile: the tween starts from here
  // 15 frames finish the delay and 30 are half the tween: 5 + (10 - 5) / 2 = 7.5. Had the start
  // been taken at creation, x would be 5.
  Step(15 + 30);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(t->localPosition.x, 7.5f, 0.02f);
  Play(0.5f);
  EXPECT_EQ(t->localPosition.x, 10.f);
  EXPECT_EQ(starts, 1);
}

TEST_F(TweenTest, TimeScaleZeroHoldsGameTimeTweensWhileRealTimeOnesPlay) {
  engine.time.timeScale = 0.f;
  GameObject* other = Create("real");
  bool realDone = false, gameDone = false, realCall = false, gameCall = false;
  Tweens::DOScale(t, 0.f, 0.25f).OnComplete([&] { gameDone = true; });
  Tweens::DOScale(&other->transform, 0.f, 0.25f).SetUpdate(true).OnComplete([&] { realDone = true; });
  // A delayed call runs in real time unless told otherwise; the false given to the next one ties
  // it to game time.
  DOVirtual::DelayedCall(0.5f, [&] { realCall = true; });
  DOVirtual::DelayedCall(
      0.5f, [&] { gameCall = true; }, false);
  // Real time is set on the sequence alone and must reach the move inside it. Delay, interval and
  // move add up to 0.5 s, well within the second played.
  auto seq = Tweens::Sequence();
  seq.AppendInterval(0.2f)
      .Append(Tweens::DOLocalMoveX(&other->transform, 2.f, 0.2f))
      .SetDelay(0.1f)
      .SetUpdate(true);
  Play(1.f);
  EXPECT_TRUE(realDone);
  EXPECT_TRUE(realCall);
  EXPECT_EQ(other->transform.localScale, Vector3());
  EXPECT_EQ(other->transform.localPosition.x, 2.f);
  EXPECT_FALSE(gameDone);
  EXPECT_FALSE(gameCall);
  EXPECT_EQ(t->localScale, Vector3(1, 1, 1));
  engine.time.timeScale = 1.f;
  // With time running again, half a second covers both the 0.25 s scale and the 0.5 s call.
  Play(0.5f);
  EXPECT_TRUE(gameDone);
  EXPECT_TRUE(gameCall);
  EXPECT_EQ(t->localScale, Vector3());
}

TEST_F(TweenTest, KillByTargetStopsOnlyThatTargetsTweens) {
  GameObject* b = Create("b");
  Tint* tint = go->AddComponent<Tint>();
  int kills = 0, completes = 0;
  Tweens::DOLocalMoveX(t, 5.f, 1.f).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
  Tweens::DOScale(t, 2.f, 1.f).OnKill([&] { ++kills; });
  Tweens::DOLocalMoveX(&b->transform, 5.f, 1.f);
  // Owned by the component, not by its object, so killing the object's tweens leaves the fade
  // running.
  Tweens::DOFade(
      tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, 0.f, 1.f);
  auto seq = Tweens::Sequence();
  seq.Append(Tweens::DOLocalMoveY(t, 3.f, 1.f));  // belongs to the sequence, not to the object
  Step(30);
  EXPECT_TRUE(engine.tweens.IsTweening(t));
  float x = t->localPosition.x;
  // The transform and its object count as the same target. Two tweens match: the move and the
  // scale.
  EXPECT_EQ(Tweens::DOKill(t), 2);
  EXPECT_FALSE(engine.tweens.IsTweening(go));
  EXPECT_EQ(kills, 2);
  Play(1.f);
  // A plain kill leaves the value where it was, without jumping to the end or back.
  EXPECT_EQ(t->localPosition.x, x);
  EXPECT_EQ(t->localPosition.y, 3.f);
  EXPECT_EQ(b->transform.localPosition.x, 5.f);
  EXPECT_EQ(tint->color.a, 0.f);
  EXPECT_EQ(completes, 0);

  // Killing with completion jumps to the end first.
  Tweens::DOLocalMoveX(t, -1.f, 1.f).OnKill([&] { ++kills; }).OnComplete([&] { ++completes; });
  Step(2);
  // Completing first and killing after runs both callbacks, so each counter rises by one.
  EXPECT_EQ(engine.tweens.Kill(go, true), 1);
  EXPECT_EQ(t->localPosition.x, -1.f);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 3);
  EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, KillByIdAndKillAll) {
  int kills = 0;
  Tweens::DOLocalMoveX(t, 5.f, 1.f).SetId("blink").OnKill([&] { ++kills; });
  Tweens::DOScale(t, 2.f, 1.f).SetId("pulse");
  DOVirtual::DelayedCall(1.f, [] {});
  EXPECT_EQ(engine.tweens.KillById("blink"), 1);
  EXPECT_EQ(kills, 1);
  // Left are the tween with the other id and the delayed call, which has neither id nor target and
  // which KillAll still reaches.
  EXPECT_EQ(Active(), 2);
  EXPECT_EQ(engine.tweens.KillAll(), 2);
  EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, DestroyedTargetKillsItsTweensWithoutTouchingIt) {
  Tint* tint = go->AddComponent<Tint>();
  GameObject* other = Create("other");
  int updates = 0, callbacks = 0, after = 0;
  Tweens::DOScale(t, 3.f, 1.f).OnUpdate([&] { ++updates; }).OnComplete([&] { ++callbacks; }).OnKill([&] {
    ++callbacks;
  });
  Tweens::DOColor(
      tint, [tint] { return tint->color; }, [tint](Color c) { tint->color = c; }, Color::Black(), 1.f);
  Tweens::DOPunchPosition(t, {1, 0, 0}, 1.f);
  auto seq = Tweens::Sequence();
  seq.Append(Tweens::DOLocalMoveX(t, 4.f, 0.5f))
      .Join(Tweens::DOLocalMoveX(&other->transform, 4.f, 0.5f))
      .AppendCallback([&] { ++after; });
  Step(10);
  // The four are scale, colour, punch and the sequence, whose two moves are not counted.
  ASSERT_EQ(Active(), 4);
  Destroy(go);
  Step();  // destroyed at the end of this frame
  // Read after the frame of the destruction, since the scale tween may still update in that frame
  // before the object goes.
  int seen = updates;
  Play(1.f);
  EXPECT_EQ(updates, seen);
  // Neither OnComplete nor OnKill runs when the target is destroyed, so code that relies on OnKill
  // for tidying up gets no call in this case.
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(after, 1);  // the sequence plays on for what is left
  EXPECT_EQ(other->transform.localPosition.x, 4.f);
  EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, CallbacksRunOnceInOrder) {
  std::vector<std::string> log;
  auto h = Tweens::DOScale(t, 2.f, 0.2f)
               .SetDelay(0.1f)
               .SetLoops(3, LoopType::Yoyo)
               .OnStart([&] { log.push_back("start"); })
               .OnStepComplete([&] { log.push_back("step"); })
               .OnComplete([&] { log.push_back("complete"); })
               .OnKill([&] { log.push_back("kill"); });
  Play(1.f);
  // Three loops give three steps, the last one ahead of the completion. The kill callback also
  // follows a normal end, not just an explicit Kill.
  EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "step", "step", "complete", "kill"}));
  // A handle to a finished tween is inert.
  EXPECT_FALSE(h.IsActive());
  // The handle outlives its tween, so setters, Kill, Complete and Play all have to do nothing; six
  // log entries before and after show it.
  h.SetEase(Ease::InBack).SetLoops(5).OnComplete([&] { log.push_back("again"); });
  h.Kill(true);
  h.Complete();
  h.Play();
  EXPECT_EQ(h.Duration(), 0.f);
  Play(1.f);
  EXPECT_EQ(log.size(), 6u);
}

TEST_F(TweenTest, CompleteJumpsToTheEndOnce) {
  int completes = 0, starts = 0;
  auto h =
      Tweens::DOScale(t, 2.f, 5.f).SetDelay(1.f).OnStart([&] { ++starts; }).OnComplete([&] { ++completes; });
  Step(2);
  // Two frames in, the tween is still in its one-second delay. Completing skips the rest of it,
  // yet OnStart still runs once before the end.
  h.Complete();
  EXPECT_EQ(t->localScale, Vector3(2, 2, 2));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(completes, 1);
  h.Complete();
  EXPECT_EQ(completes, 1);
  // A yoyo with an even number of loops completes on its start.
  Tweens::DOLocalMoveX(t, 9.f, 1.f).SetLoops(2, LoopType::Yoyo);
  // Two yoyo loops go out to 9 and back, so completing lands on 0, not on 9.
  EXPECT_EQ(Tweens::DOComplete(t), 1);
  EXPECT_EQ(t->localPosition.x, 0.f);
}

TEST_F(TweenTest, KillFromItsOwnCallbackStopsAtOnce) {
  int updates = 0, kills = 0, completes = 0;
  // Declared on its own because the callback captures it by reference. The first update comes in a
  // later frame, when the assignment has already been made.
  TweenHandle h;
  h = Tweens::DOScale(t, 2.f, 1.f)
          .OnUpdate([&] {
            ++updates;
            h.Kill();
          })
          .OnKill([&] { ++kills; })
          .OnComplete([&] { ++completes; });
  // Another tween's callback clears everything, itself included.
  Tweens::DOLocalMoveX(t, 1.f, 0.1f).OnComplete([&] { engine.tweens.KillAll(); });
  // Still under way when the short tween ends at 0.1 s and clears the manager from inside its
  // update, so y must stop short of 1.
  Tweens::DOLocalMoveY(t, 1.f, 1.f);
  Play(1.f);
  // The kill takes effect within the running update: no second update follows, and no completion.
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_LT(t->localPosition.y, 1.f);
  EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, TweensMadeDuringTheUpdateStartNextFrame) {
  long long completedAt = -1, firstUpdateAt = -1;
  Tweens::DOScale(t, 2.f, 0.1f).OnComplete([&] {
    completedAt = engine.time.frameCount;
    // Made while the manager is updating. It must not be stepped in that same frame, so its first
    // update is expected exactly one frame later.
    Tweens::DOScale(t, 1.f, 0.1f).OnUpdate([&] {
      if (firstUpdateAt < 0) firstUpdateAt = engine.time.frameCount;
    });
  });
  // Made outside a frame: plays in the next one.
  EXPECT_EQ(Active(), 1);
  Step();
  EXPECT_GT(t->localScale.x, 1.f);
  Play(0.3f);
  ASSERT_GT(completedAt, 0);
  EXPECT_EQ(firstUpdateAt, completedAt + 1);
  EXPECT_EQ(t->localScale, Vector3(1, 1, 1));
}

TEST_F(TweenTest, SequenceTimelineAndCallbackOrder) {
  std::vector<std::string> log;
  auto note = [&](std::string what) { return [&log, what] { log.push_back(what); }; };
  auto seq = Tweens::Sequence();
  // Before the shift, x runs from 0 to 0.5 with scale beside it until 0.25, the interval ends at
  // 0.75 and y sits at 0.1 to 0.3. PrependInterval then moves everything by 0.5, making 1.25 in
  // all.
  seq.AppendCallback(note("begin"))
      .Append(Tweens::DOLocalMoveX(t, 1.f, 0.5f).SetEase(Ease::Linear).OnComplete(note("x")))
      .Join(Tweens::DOScale(t, 2.f, 0.25f).OnComplete(note("scale")))
      .AppendInterval(0.25f)
      .AppendCallback(note("after interval"))
      .Insert(0.1f, Tweens::DOLocalMoveY(t, 1.f, 0.2f).OnComplete(note("y")))
      .PrependInterval(0.5f)
      .OnComplete(note("done"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.25f);
  EXPECT_EQ(Active(), 1);  // the children belong to the sequence
  // 29 frames are about 0.48 s, just inside the prepended wait, so not even the callback at the
  // head of the timeline has run.
  Step(29);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(t->localPosition, Vector3());
  Step(16);  // 0.75 s
  // A quarter second into the half-second move gives half the way, and the joined scale ends at
  // this very moment.
  EXPECT_NEAR(t->localPosition.x, 0.5f, 0.02f);
  EXPECT_EQ(t->localScale, Vector3(2, 2, 2));
  Play(0.5f);
  // Ordered by the time at which things end, not by the order they were added: scale at 0.75, y at
  // 0.8, x at 1.0.
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "scale", "y", "x", "after interval", "done"}));
  EXPECT_EQ(t->localPosition, Vector3(1, 1, 0));
  EXPECT_EQ(Active(), 0);
}

TEST_F(TweenTest, SequenceYoyoPlaysBackToTheStartPassingCallbacksBothWays) {
  for (int loops : {2, 3}) {
    SCOPED_TRACE(loops);
    t->localPosition = {};
    int passes = 0, steps = 0, completes = 0;
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::DOLocalMoveX(t, 2.f, 0.5f).SetEase(Ease::OutBack))
        .AppendCallback([&] { ++passes; })
        .Append(Tweens::DOLocalMoveY(t, 3.f, 0.5f))
        .SetLoops(loops, LoopType::Yoyo)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // 90 frames are 1.5 s of a one-second timeline. Playing backwards, y has its half second
    // behind it and x is about to start its way back.
    Step(90);  // half way back in the second loop: y is home again, x is not yet
    EXPECT_EQ(t->localPosition.y, 0.f);
    EXPECT_GT(t->localPosition.x, 0.f);
    Play(static_cast<float>(loops));
    Vector3 end = loops % 2 == 0 ? Vector3() : Vector3(2, 3, 0);
    EXPECT_EQ(t->localPosition, end);
    // The callback at the middle of the timeline is passed once per loop, forwards or backwards.
    EXPECT_EQ(passes, loops);
    EXPECT_EQ(steps, loops);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, SequenceRestartRewindsEachLoop) {
  t->localScale = {1.15f, 1.15f, 1.15f};
  int begins = 0;
  auto seq = Tweens::Sequence();
  seq.AppendCallback([&] { ++begins; })
      .AppendInterval(1.f)
      .Append(Tweens::DOScale(t, 1.f, 0.35f).SetEase(Ease::OutSine))
      .AppendInterval(1.f)
      .SetLoops(2, LoopType::Restart);
  // One loop lasts 1 + 0.35 + 1 = 2.35 s, so this is 0.15 s into the second. The scale tween has
  // not begun again there, so the old size can only come from rewinding the loop.
  Step(150);  // 2.5 s: in the second loop's first wait
  EXPECT_EQ(t->localScale, Vector3(1.15f, 1.15f, 1.15f));
  EXPECT_EQ(begins, 2);
  // This reaches about 4.5 s. The second scale ended at 2.35 + 1.35 = 3.7 s and the closing wait
  // is still running.
  Play(2.f);
  EXPECT_EQ(t->localScale, Vector3(1, 1, 1));
  EXPECT_EQ(begins, 2);
}

TEST_F(TweenTest, SequenceCompleteFiresItsCallbacksOnlyWhenAsked) {
  for (bool withCallbacks : {false, true}) {
    int calls = 0, completes = 0;
    auto seq = Tweens::Sequence();
    seq.Append(Tweens::DOLocalMoveX(t, 3.f, 1.f)).AppendCallback([&] { ++calls; }).OnComplete([&] {
      ++completes;
    });
    Step(3);
    // The flag concerns the callbacks placed on the timeline; the sequence's own OnComplete runs
    // in both cases.
    seq.Complete(withCallbacks);
    EXPECT_EQ(t->localPosition.x, 3.f);
    EXPECT_EQ(calls, withCallbacks ? 1 : 0);
    EXPECT_EQ(completes, 1);
    // Puts x back, so the second round has a distance to jump as well.
    t->localPosition = {};
  }
}

TEST_F(TweenTest, SequenceIgnoresWhatItCannotOwn) {
  // In place before the first misuse, so that all the warnings are caught.
  LogCapture capture;
  auto move = Tweens::DOLocalMoveX(t, 1.f, 0.5f);
  auto seq = Tweens::Sequence();
  seq.Append(move).Append(move);  // already in it
  auto done = Tweens::DOScale(t, 2.f, 0.01f);
  // Long enough for the 0.01 s tween to end and for the sequence to start, which sets up the next
  // two refusals.
  Play(0.1f);
  seq.Append(done).AppendInterval(5.f);  // the tween is gone, the sequence has started
  // One warning each for appending the same move twice, for the finished tween and for the late
  // interval. None of them lengthens the sequence.
  EXPECT_EQ(capture.CountLevel(spdlog::level::warn), 3);
  EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);
  // A nested tween cannot be steered on its own.
  move.Kill();
  move.Pause();
  EXPECT_TRUE(move.IsActive());
  Play(0.5f);
  EXPECT_EQ(t->localPosition.x, 1.f);
}

TEST_F(TweenTest, NestedSequencesPlayInsideTheirParent) {
  std::vector<std::string> log;
  // The inner sequence fills the outer timeline from 0 to 0.25 and the y move the quarter second
  // after it. Two loops therefore take one second, and the inner callback has to run again in the
  // second.
  auto inner = Tweens::Sequence();
  inner.Append(Tweens::DOLocalMoveX(t, 1.f, 0.25f)).AppendCallback([&] { log.push_back("inner"); });
  auto outer = Tweens::Sequence();
  outer.AppendCallback([&] { log.push_back("outer begin"); })
      .Append(inner)
      .Append(Tweens::DOLocalMoveY(t, 1.f, 0.25f))
      .AppendCallback([&] { log.push_back("outer end"); })
      .SetLoops(2, LoopType::Restart);
  Play(1.f);
  EXPECT_EQ(log, (std::vector<std::string>{"outer begin", "inner", "outer end", "outer begin", "inner",
                                           "outer end"}));
  EXPECT_EQ(t->localPosition, Vector3(1, 1, 0));
}

TEST_F(TweenTest, FromStartsAtTheGivenValueAtOnce) {
  Tweens::DOScale(t, 1.f, 0.25f).From(0.f).SetEase(Ease::OutBack);
  // Read without a frame in between: From writes the start value itself and does not wait for the
  // first update.
  EXPECT_EQ(t->localScale, Vector3());
  t->localPosition = {5, 0, 0};
  // Without a value From swaps the two ends: x jumps to the given 2 and travels back to the 5 it
  // had.
  Tweens::DOLocalMoveX(t, 2.f, 0.25f).From();
  EXPECT_EQ(t->localPosition.x, 2.f);
  Play(0.25f);
  EXPECT_EQ(t->localScale, Vector3(1, 1, 1));
  EXPECT_EQ(t->localPosition.x, 5.f);
  LogCapture capture;
  Tweens::DOLocalMoveX(t, 2.f, 0.25f).From(Color::White());  // no colour in a position
  EXPECT_TRUE(capture.Contains("From(value) ignored"));
}

TEST_F(TweenTest, RelativeAndRotationModes) {
  struct Case {
    const char* name;
    float from, to;
    RotateMode mode;
    float atHalf, atEnd;
  };
  // Fast takes the shorter way round: 350 to 10 is +20 and ends at 370, while 10 to 300 is -70 and
  // ends at -60. Add takes the number as a distance, 30 - 720 = -690. End angles are kept as they
  // come out, not wrapped into 0 to 360.
  const Case cases[] = {
      {"fast goes the short way", 350.f, 10.f, RotateMode::Fast, 360.f, 370.f},
      {"fast backwards", 10.f, 300.f, RotateMode::Fast, -25.f, -60.f},
      {"beyond 360 goes as written", 350.f, 10.f, RotateMode::FastBeyond360, 180.f, 10.f},
      {"full spins", 0.f, 720.f, RotateMode::FastBeyond360, 360.f, 720.f},
      {"added", 30.f, -720.f, RotateMode::Add, -330.f, -690.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    t->localRotation = c.from;
    Tweens::DOLocalRotate(t, c.to, 1.f, c.mode).SetEase(Ease::Linear);
    Step(30);
    EXPECT_NEAR(t->localRotation, c.atHalf, 0.5f);
    Play(1.f);
    EXPECT_EQ(t->localRotation, c.atEnd);
  }
  t->localPosition = {0, 1, 0};
  // Relative makes the end value an offset from the start: 1 + 0.5 = 1.5.
  Tweens::DOLocalMoveY(t, 0.5f, 0.75f).SetRelative();
  Play(0.75f);
  EXPECT_EQ(t->localPosition.y, 1.5f);
}

TEST_F(TweenTest, PauseHoldsTheTweenUntilPlay) {
  auto h = Tweens::DOLocalMoveX(t, 1.f, 1.f);
  Step(20);
  h.Pause();
  float x = t->localPosition.x;
  // Longer than the whole tween, so one that ignored the pause would have finished by now.
  Play(2.f);
  EXPECT_EQ(t->localPosition.x, x);
  EXPECT_TRUE(h.IsActive());
  EXPECT_FALSE(h.IsPlaying());
  // Resumes by target and returns how many tweens it reached. About two thirds of a second remain,
  // which the second played next covers.
  EXPECT_EQ(engine.tweens.Play(go), 1);
  Play(1.f);
  EXPECT_EQ(t->localPosition.x, 1.f);
}
