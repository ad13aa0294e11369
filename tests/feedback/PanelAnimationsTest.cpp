// Panel animations: what runs on real time, what stands still at time scale 0, the decline
// text's wait, and the offers' closing.

#include <gtest/gtest.h>

#include "boosts/AnimPackMoney.h"
#include "boosts/AutoTapAnim.h"
#include "feedback/AnimDotAvailable.h"
#include "feedback/AnimLimitedOffer.h"
#include "feedback/AnimText.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "support/SceneFixture.h"

namespace {

using platform::GameObject;

// Steps a simulated clock over panel animations and reads scale, rotation, colour and active state
// just before and just after the moments when they should change. Setting the time scale to 0
// separates what runs on real time from what runs on game time. The tests fill in a component's
// fields inside the Build callback and find its starting values in place once Build returns. Where
// a test expects DOKill to return 0, it shows that hiding the panel left no tween running on that
// object.
class PanelAnimationsTest : public ::testing::Test, public testsupport::SceneFixture {
 protected:
  float Scale(GameObject* g) const { return g->transform.localScale.x; }
};

TEST_F(PanelAnimationsTest, DotWaitsFiveSecondsThenBlinksOutAndBackIn) {
  platform::Image* img = Create("Dot")->AddComponent<platform::Image>();
  img->color = platform::Color(1, 0, 0, 1);
  Create("Holder");
  img->gameObject()->AddComponent<game::AnimDotAvailable>();
  StepSeconds(4.9);
  EXPECT_FLOAT_EQ(img->color.a, 1.f);
  StepSeconds(1.1);  // one second into the blink: faded out
  EXPECT_LT(img->color.a, 0.1f);
  StepSeconds(1.2);  // back in, waiting again
  EXPECT_FLOAT_EQ(img->color.a, 1.f);
  // The blink may change only alpha, so the red set at the start has to survive it.
  EXPECT_FLOAT_EQ(img->color.r, 1.f);
  // A cycle takes about 7 s: 5 s of waiting and about 1 s each way. At 11.7 s the second wait is
  // still running, and at 12.7 s the second fade has begun.
  StepSeconds(4.5);
  EXPECT_FLOAT_EQ(img->color.a, 1.f);
  StepSeconds(1.0);
  EXPECT_LT(img->color.a, 1.f);  // the second cycle
}

TEST_F(PanelAnimationsTest, AtTimeScaleZeroTheOfferPopsInWhileTheDotStandsStill) {
  // Set before anything is built. StepSeconds goes on advancing real time, so only animations that
  // ignore the time scale can move.
  engine.time.timeScale = 0.f;
  platform::Image* dot = Create("Dot")->AddComponent<platform::Image>();
  dot->gameObject()->AddComponent<game::AnimDotAvailable>();
  GameObject *panel = nullptr, *content = nullptr, *pulse = nullptr, *noThx = nullptr;
  Build([&](platform::Scene& s) {
    panel = s.CreateGameObject("Offer");
    content = s.CreateGameObject("Content", &panel->transform);
    pulse = s.CreateGameObject("Pulse", &content->transform);
    noThx = s.CreateGameObject("No Thanks", &content->transform);
    noThx->SetActive(false);
    auto* anim = panel->AddComponent<game::AnimLimitedOffer>();
    anim->content = content;
    anim->scaleObj = pulse;
    anim->noThxText = noThx;
  });
  // No step has run yet, so these are the starting values that the animation sets by itself.
  EXPECT_FLOAT_EQ(Scale(content), 0.f);
  EXPECT_FLOAT_EQ(Scale(pulse), 0.75f);
  StepSeconds(0.4);
  EXPECT_NEAR(Scale(content), 1.f, 1e-4f);
  EXPECT_GT(Scale(pulse), 0.75f);
  StepSeconds(10.0);
  // 10.4 s have passed, well beyond the dot's 5 s wait, so an unchanged alpha shows that the wait
  // counts game time.
  EXPECT_FLOAT_EQ(dot->color.a, 1.f);
  EXPECT_TRUE(noThx->activeSelf());  // the decline text counts real time too
}

// Builds an offer without assigning content, so the animation has to run with that field null. The
// decline text starts hidden, because the tests watch for the moment it appears.
class LimitedOfferTest : public PanelAnimationsTest {
 protected:
  LimitedOfferTest() {
    Build([&](platform::Scene& s) {
      panel = s.CreateGameObject("Offer");
      pulse = s.CreateGameObject("Pulse", &panel->transform);
      noThx = s.CreateGameObject("No Thanks", &panel->transform);
      noThx->SetActive(false);
      auto* anim = panel->AddComponent<game::AnimLimitedOffer>();
      anim->scaleObj = pulse;
      anim->noThxText = noThx;
    });
  }
  GameObject *panel = nullptr, *pulse = nullptr, *noThx = nullptr;
};

TEST_F(LimitedOfferTest, DeclineTextAppearsAfterTwoSecondsAndHidesWithThePanel) {
  // 1.9 s and then 2.1 s bracket the two-second wait closely.
  StepSeconds(1.9);
  EXPECT_FALSE(noThx->activeSelf());
  StepSeconds(0.2);
  EXPECT_TRUE(noThx->activeSelf());
  panel->SetActive(false);
  EXPECT_FALSE(noThx->activeSelf());
  EXPECT_EQ(platform::Tweens::DOKill(&pulse->transform), 0);  // the pulse went with it
}

TEST_F(LimitedOfferTest, HidingBeforeTheDeclineTextStartsTheWaitAnew) {
  StepSeconds(1.5);
  panel->SetActive(false);
  Step();
  panel->SetActive(true);
  // The panel has now been visible for 3 s in total but only 1.5 s since it was shown again. A
  // wait that carried on would already have revealed the text.
  StepSeconds(1.5);
  EXPECT_FALSE(noThx->activeSelf());
  StepSeconds(0.6);
  EXPECT_TRUE(noThx->activeSelf());
}

TEST_F(PanelAnimationsTest, MoneyPackClosesOnceEvenWhenAskedTwice) {
  GameObject* pack = nullptr;
  game::AnimPackMoney* anim = nullptr;
  Build([&](platform::Scene& s) {
    pack = s.CreateGameObject("Pack");
    anim = pack->AddComponent<game::AnimPackMoney>();
  });
  EXPECT_FLOAT_EQ(Scale(pack), 0.f);
  StepSeconds(0.5);
  EXPECT_GT(Scale(pack), 0.85f);  // popped in, pulsing

  anim->OnClosePanel();
  StepSeconds(0.15);
  // The flag is set while the pack is closing and cleared once it is hidden. It makes a second
  // request harmless and still lets the pack close again after it is reopened.
  EXPECT_TRUE(anim->isAlreadyClose);
  anim->OnClosePanel();  // must not restart the shrink
  StepSeconds(0.2);
  EXPECT_FALSE(pack->activeSelf());
  EXPECT_FALSE(anim->isAlreadyClose);

  // Reopening starts from scale 0 again. That the pack is still active half a second later shows
  // that no earlier close is left pending.
  pack->SetActive(true);
  EXPECT_FLOAT_EQ(Scale(pack), 0.f);
  StepSeconds(0.5);
  EXPECT_TRUE(pack->activeSelf());
}

TEST_F(PanelAnimationsTest, MoneyPackClosesItselfAfterTwentySecondsOfRealTime) {
  engine.time.timeScale = 0.f;  // only the delay is real time; the shrink waits for the game
  GameObject* pack = nullptr;
  Build([&](platform::Scene& s) {
    pack = s.CreateGameObject("Pack");
    pack->AddComponent<game::AnimPackMoney>();
  });
  StepSeconds(19.9);
  auto* anim = pack->GetComponent<game::AnimPackMoney>();
  EXPECT_FALSE(anim->isAlreadyClose);
  // At 20.1 s the close has begun, but only the flag can show it, because the shrink makes no
  // progress at time scale 0.
  StepSeconds(0.2);
  EXPECT_TRUE(anim->isAlreadyClose);
  engine.time.timeScale = 1.f;
  StepSeconds(0.4);
  EXPECT_FALSE(pack->activeSelf());
}

TEST_F(PanelAnimationsTest, TextPulsesInRealTimeAndStopsWhenHidden) {
  engine.time.timeScale = 0.f;
  GameObject *holder = nullptr, *label = nullptr;
  Build([&](platform::Scene& s) {
    holder = s.CreateGameObject("Holder");
    label = s.CreateGameObject("Label", &holder->transform);
    auto* anim = holder->AddComponent<game::AnimText>();
    anim->text = label;
    // The wobble has to be switched on here, otherwise a rotation of 0 below would prove nothing
    // about which clock it uses.
    anim->isRotate = true;
  });
  StepSeconds(1.0);
  EXPECT_NEAR(Scale(label), 1.f, 1e-3f);
  EXPECT_FLOAT_EQ(label->transform.localRotation, 0.f);  // the wobble runs on game time
  holder->SetActive(false);
  EXPECT_EQ(platform::Tweens::DOKill(&label->transform), 0);
}

TEST_F(PanelAnimationsTest, AutoTapOfferSpinsSwaysAndClosesAfterTwentySeconds) {
  GameObject *offer = nullptr, *decor = nullptr, *title = nullptr, *cursor = nullptr;
  game::AutoTapAnim* anim = nullptr;
  Build([&](platform::Scene& s) {
    offer = s.CreateGameObject("Auto Tap");
    decor = s.CreateGameObject("Decor", &offer->transform);
    title = s.CreateGameObject("Title", &offer->transform);
    cursor = s.CreateGameObject("Cursor", &offer->transform);
    anim = offer->AddComponent<game::AutoTapAnim>();
    anim->decorBg = decor;
    anim->titleText = title;
    anim->cursorPointer = cursor;
  });
  // The title sways around a resting angle of -90, not 0, so the later values are offsets from it:
  // -93 is three degrees to one side.
  EXPECT_FLOAT_EQ(title->transform.localRotation, -90.f);
  EXPECT_FLOAT_EQ(Scale(cursor), 1.15f);
  StepSeconds(2.0);
  EXPECT_NEAR(title->transform.localRotation, -93.f, 1e-3f);
  EXPECT_NEAR(Scale(title), 1.15f, 1e-3f);
  EXPECT_NEAR(Scale(cursor), 1.f, 1e-3f);  // waited a second, pressed in 0.35 s
  StepSeconds(8.0);
  // Past a full turn halfway through: the spin takes the whole angle, not the short way.
  EXPECT_GT(decor->transform.localRotation, 360.f);
  EXPECT_LT(decor->transform.localRotation, 720.f);

  // This brings the clock to 2 + 8 + 10.1 = 20.1 s, by which time the offer has to be hidden, with
  // its closing animation done.
  StepSeconds(10.1);
  EXPECT_FALSE(offer->activeSelf());
  EXPECT_FALSE(anim->isAlreadyClose);  // cleared again when hidden
  EXPECT_EQ(platform::Tweens::DOKill(&decor->transform), 0);
}

TEST_F(PanelAnimationsTest, AutoTapInverseTitleSwaysTheOtherWayFaster) {
  GameObject* title = nullptr;
  Build([&](platform::Scene& s) {
    GameObject* offer = s.CreateGameObject("Auto Tap");
    title = s.CreateGameObject("Title", &offer->transform);
    auto* anim = offer->AddComponent<game::AutoTapAnim>();
    // Only the title is assigned, so the background and cursor animations have to cope with null
    // fields.
    anim->titleText = title;
    anim->inverseAnimText = true;
  });
  StepSeconds(1.0);
  // Two degrees up from -90 after one second, where the normal title goes three degrees down and
  // is read after two seconds.
  EXPECT_NEAR(title->transform.localRotation, -88.f, 1e-3f);
}

}  // namespace
