// A chest under the locked zone is drawn dark like the locked tiles, and gets its colours back
// when the zone opens over it.

#include <gtest/gtest.h>

#include "mine/LockedDim.h"
#include "mine/MineFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/SpriteRenderer.h"

using minetest::MineFixture;
using platform::Color;

TEST(LockedDimTest, DarkWhileLockedItsOwnColoursOnceOpen) {
  MineFixture f;
  f.Rows(-1, 0, {"DDD", "DDD"});
  // Locks row -1 only, columns -1 to 1. The point (0.5, -0.5) lies in cell (0, -1), under the
  // lock, while (0.5, 0.5) lies in cell (0, 0), which stays open.
  f.LockRows(-1, -1, -1, 1);
  f.Build();
  struct Case {
    const char* name;
    platform::Vector3 at;
    bool locked;
  };
  const Case cases[] = {{"open row", {0.5f, 0.5f, 0.f}, false}, {"locked row", {0.5f, -0.5f, 0.f}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::GameObject* box = f.root->scene()->CreateGameObject("Case");
    box->transform.localPosition = c.at;
    auto* art = box->AddComponent<platform::SpriteRenderer>();
    const Color glowColour(1.f, 0.9f, 0.4f, 0.7f);
    auto* glow =
        f.root->scene()->CreateGameObject("Light", &box->transform)->AddComponent<platform::SpriteRenderer>();
    // Set before the first step and deliberately not white, so getting it back shows that each
    // renderer's own colour is restored and not simply reset to white.
    glow->color = glowColour;
    auto* dim = box->AddComponent<game::LockedDim>();
    dim->renderers = {platform::Ref<platform::SpriteRenderer>(art),
                      platform::Ref<platform::SpriteRenderer>(glow)};
    f.Step(2);
    EXPECT_EQ(dim->locked(), c.locked);
    EXPECT_EQ(art->color == Color::White(), !c.locked);
    if (c.locked) {
      // The sprite was white, so red must fall from 1 to below 0.6 for the dimming to count.
      EXPECT_LT(art->color.r, 0.6f);
      EXPECT_LT(glow->color.r, glowColour.r);
      EXPECT_FLOAT_EQ(glow->color.a, glowColour.a) << "darker, not more transparent";
      // The zone opens over it.
      f.lockZone->SetTile({0, -1, 0}, nullptr);
      // Nothing calls the component: it must notice the removed lock tile by itself within one
      // frame.
      f.Step();
      EXPECT_FALSE(dim->locked());
      EXPECT_EQ(art->color, Color::White());
      EXPECT_EQ(glow->color, glowColour);
    }
  }
}
