// The hierarchy's epoch moves with every change of its shape, and only then: what a walk found
// may be kept while it stands still.

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/HierarchyEpoch.h"
#include "platform/core/Scene.h"

namespace platform {
namespace {

// Empty, so adding it changes the object's shape and nothing else.
class Probe : public Component {};

TEST(HierarchyEpochTest, MovesWithEveryChangeOfShapeAndOnlyThen) {
  Engine engine;
  engine.scenes.Register(0, "t", [](Scene&) {});
  Scene* scene = engine.scenes.LoadScene(0);
  GameObject* a = scene->CreateGameObject("A");
  GameObject* b = scene->CreateGameObject("B");
  GameObject* c = scene->CreateGameObject("C", &a->transform);
  struct Case {
    const char* name;
    std::function<void()> change;
    bool moves;
  };
  // The cases run in order on the same objects. Reparenting puts b under a, behind c, and only
  // then does sibling index 0 really move it.
  const Case cases[] = {
      {"an object made", [&] { scene->CreateGameObject("D"); }, true},
      {"a component added", [&] { b->AddComponent<Probe>(); }, true},
      {"a parent changed", [&] { b->transform.SetParent(&a->transform); }, true},
      {"a place among siblings changed", [&] { b->transform.SetSiblingIndex(0); }, true},
      {"an object destroyed", [&] {
         Destroy(c);
         // The frame lets the destruction take effect. The last case runs a frame alone and
         // expects no move, so the change seen here comes from the destroyed object.
         engine.Frame(1.f / 60.f);
       },
       true},
      {"hidden and shown, moved, renamed, retagged",
       [&] {
         a->SetActive(false);
         a->SetActive(true);
         a->transform.localPosition = {3, 4, 0};
         a->name = "A2";
         a->tag = "Wall";
       },
       false},
      {"a frame with nothing to destroy", [&] { engine.Frame(1.f / 60.f); }, false},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Read anew for each case, as earlier ones have already moved it.
    const uint64_t before = HierarchyEpoch::Current();
    k.change();
    // Only a difference counts; how far the epoch moves is left open.
    EXPECT_EQ(HierarchyEpoch::Current() != before, k.moves);
  }
}

}  // namespace
}  // namespace platform
