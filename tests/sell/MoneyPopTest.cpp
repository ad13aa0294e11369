#include <gtest/gtest.h>

#include <set>

#include "feedback/WorldText.h"
#include "sell/MoneyPop.h"
#include "support/SceneFixture.h"

using namespace platform;

namespace {

class MoneyPopTest : public ::testing::Test, public testsupport::SceneFixture {
 protected:
  /// The pops now shown, by object.
  std::set<GameObject*> Shown() {
    std::set<GameObject*> shown;
    for (GameObject* root : scene->GetRootGameObjects())
      for (game::MoneyPop* pop : root->GetComponentsInChildren<game::MoneyPop>(true))
        if (pop->gameObject()->activeInHierarchy()) shown.insert(pop->gameObject());
    return shown;
  }
  int Made() {
    int made = 0;
    for (GameObject* root : scene->GetRootGameObjects())
      made += static_cast<int>(root->GetComponentsInChildren<game::MoneyPop>(true).size());
    return made;
  }
};

}  // namespace

// A sale pops an amount ten times a second: the pops rise, fade, hide, and are shown again
// rather than made anew, however long the sale.
TEST_F(MoneyPopTest, PopsRiseFadeAndAreShownAgain) {
  game::PopMoney(*scene, {1.f, -39.5f, 0.f}, 25);
  std::set<GameObject*> first = Shown();
  ASSERT_EQ(first.size(), 1u);
  GameObject* pop = *first.begin();
  auto* text = pop->GetComponent<game::WorldText>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "+0.25");
  const float startY = pop->transform.position().y;
  StepSeconds(0.5);
  EXPECT_GT(pop->transform.position().y, startY + 0.5f) << "it rises";
  EXPECT_LT(text->style.color.a, 0.9f) << "and fades over its second half";
  StepSeconds(0.3);
  EXPECT_TRUE(Shown().empty()) << "gone once faded";

  // A stream of sales: ten a second for five seconds keeps only the few that overlap.
  for (int i = 0; i < 50; ++i) {
    game::PopMoney(*scene, {0.f, -39.5f, 0.f}, 100);
    StepSeconds(0.1);
  }
  EXPECT_LE(Made(), 8);
  EXPECT_GE(Shown().size(), 5u);
}
