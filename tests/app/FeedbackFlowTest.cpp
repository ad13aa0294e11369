// Feedback on the real main scene, played by pointer: the haptic pulse of a level-up and the
// settings' effects switch.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/ShopPrice.h"
#include "board/Slot.h"
#include "hub/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/sdk/Haptics.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "support/MainSceneFlow.h"

using namespace platform;
using testsupport::MainSceneFlow;

namespace {

/// Records every pulse the game hands the haptics library while it lives.
class HapticsRecord {
 public:
  HapticsRecord() {
    auto rec = std::make_unique<sdk::RecordingHaptics>();
    rec_ = rec.get();
    sdk::Haptics::Set(std::move(rec));
  }
  ~HapticsRecord() { sdk::Haptics::Set(nullptr); }
  int Count(sdk::HapticClip clip) const {
    int n = 0;
    for (const auto& p : rec_->pulses) n += p.clip == clip ? 1 : 0;
    return n;
  }
  void Clear() { rec_->pulses.clear(); }

 private:
  sdk::RecordingHaptics* rec_;
};

/// Opens the settings, presses one switch, closes them again.
void FlipSetting(MainSceneFlow& f, const char* name) {
  ASSERT_TRUE(f.TapOn("Settings"));
  f.Run(0.6);
  ASSERT_TRUE(f.TapOn(name)) << name;
  f.Run(0.3);
  ASSERT_TRUE(f.TapOn("Close"));
  f.Run(0.6);
}

TEST(FeedbackFlowTest, ALevelUpIsOneHardPulse) {
  struct Case {
    const char* name;
    int level;
    bool vibrationOff;
    int pulses;
  };
  const Case cases[] = {
      {"the first level", 1, false, 1},
      {"a later level", 4, false, 1},
      {"the vibration switched off", 1, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HapticsRecord haptics;
    MainSceneFlow f({{"Tutorial", 1},
                     {"Slot_6", 5},
                     {"Level", c.level},
                     {"LevelProgress", game::ShopPrice::GetLvlProgress(c.level, 0) - 1}});
    ASSERT_TRUE(f.started);
    if (c.vibrationOff) FlipSetting(f, "Vibration");
    ASSERT_TRUE(f.CollectOre(10));
    haptics.Clear();
    ASSERT_TRUE(f.CompleteLevelBySale());
    f.Run(1.5);  // the roulette's own opening, with time stopped
    EXPECT_EQ(haptics.Count(sdk::HapticClip::Hard), c.pulses);
  }
}

// The settings' fourth switch turns the floating texts and the celebrations off (the sounds stay),
// is drawn struck through while off, and is kept for the next start.
TEST(FeedbackFlowTest, TheEffectsSwitchTurnsFloatingTextsAndConfettiOff) {
  for (const bool off : {false, true}) {
    SCOPED_TRACE(off ? "switched off" : "left on");
    MainSceneFlow f({{"Tutorial", 1}, {"LvlItem", 2}, {"Slot_0", 2}, {"Slot_1", 2}});
    ASSERT_TRUE(f.started);
    ASSERT_TRUE(f.TapOn("Settings"));
    f.Run(0.6);
    GameObject* effects = f.Find("Effects");
    ASSERT_NE(effects, nullptr) << "beside Sound, Music and Vibration";
    for (const char* other : {"Sound", "Music", "Vibration"})
      EXPECT_EQ(f.Find(other)->transform.parent(), effects->transform.parent()) << other;
    const RectInt area = MainSceneFlow::Bounds(effects);
    const testsupport::ScreenFrame on = f.Frame();
    if (off) {
      f.Tap(MainSceneFlow::Center(effects));
      f.Run(0.3);
      EXPECT_GT(f.Frame().CountChanged(on, area), area.w * area.h / 20) << "the switch is drawn off";
    }
    EXPECT_EQ(f.engine().store()->GetInt("EffectTextDollar", 1), off ? 0 : 1);
    ASSERT_TRUE(f.TapOn("Close"));
    f.Run(0.6);
    // A merge to a new best pick.
    const Vector2 a = MainSceneFlow::Center(f.Cell(0)->gameObject());
    const Vector2 b = MainSceneFlow::Center(f.Cell(1)->gameObject());
    f.Press(a);
    for (int i = 1; i <= 6; ++i) f.MoveTo(a + (b - a) * (i / 6.f));
    f.Release(b);
    f.Run(0.1);
    ASSERT_EQ(f.Cell(1)->HeldId(), 3) << "merged";
    EXPECT_EQ(f.Find("New Pick Text") != nullptr, !off) << "the floating text";
    int papers = 0;
    for (ParticleSystem* ps : f.Find("Merge Confetti")->GetComponentsInChildren<ParticleSystem>())
      papers += ps->particleCount();
    EXPECT_EQ(papers > 0, !off) << "the confetti";
    f.Run(2.0);
  }
}

}  // namespace
