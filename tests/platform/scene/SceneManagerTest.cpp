/*
 * Checks loading, unloading and replacing scenes through a real engine that is stepped frame by
 * frame. The fixture registers two scenes, each with one object whose component counts its
 * awakenings and destructions in static counters. The tests read those counters to see which
 * scenes were really built and torn down.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/scene/Template.h"

using namespace platform;

namespace {

struct Marker : Component {
  static inline int awakes = 0;
  static inline int destroys = 0;
  void Awake() override { ++awakes; }
  void OnDestroy() override { ++destroys; }
};

class SceneManagerTest : public ::testing::Test {
 protected:
  Engine engine;
  void SetUp() override {
    // The counters are static and outlive each test's engine, so they must start from 0 again.
    Marker::awakes = Marker::destroys = 0;
    engine.scenes.Register(0, "main", [](Scene& s) { s.CreateGameObject("hub")->AddComponent<Marker>(); });
    engine.scenes.Register(1, "mini", [](Scene& s) { s.CreateGameObject("play")->AddComponent<Marker>(); });
  }
  void Step() { engine.Frame(1.f / 60.f); }
};

}  // namespace

TEST_F(SceneManagerTest, AdditiveLoadCompletesOverFramesAndChangesActiveScene) {
  Scene* main = engine.scenes.LoadScene(0);
  std::vector<std::pair<std::string, std::string>> changes;
  // Added after the first load, so that change is not recorded. Either scene may be null and is
  // then noted as an empty name.
  uint64_t h = engine.scenes.activeSceneChanged.Add(
      [&](Scene* a, Scene* b) { changes.push_back({a ? a->name() : "", b ? b->name() : ""}); });
  bool done = false;
  auto op = engine.scenes.LoadSceneAsync(1, LoadSceneMode::Additive);
  op->OnCompleted([&](AsyncOperation& o) {
    done = true;
    engine.scenes.SetActiveScene(o.scene());
  });
  EXPECT_FALSE(done);
  Step();
  EXPECT_EQ(engine.scenes.sceneCount(), 2);
  // One awakening from each scene, so the new scene is already built while its completion is still
  // pending.
  EXPECT_EQ(Marker::awakes, 2);
  EXPECT_FALSE(done);  // the completion comes a frame later
  Step();
  EXPECT_TRUE(done);
  EXPECT_EQ(engine.scenes.GetActiveScene()->name(), "mini");
  EXPECT_EQ(engine.scenes.GetSceneAt(0), main);

  bool unloaded = false;
  engine.scenes.UnloadSceneAsync(1)->OnCompleted([&](AsyncOperation&) { unloaded = true; });
  Step();
  Step();
  EXPECT_TRUE(unloaded);
  EXPECT_EQ(engine.scenes.sceneCount(), 1);
  EXPECT_EQ(Marker::destroys, 1);
  // Nobody sets main active again: unloading the active scene falls back to it, which is the
  // second recorded change.
  EXPECT_EQ(engine.scenes.GetActiveScene(), main);
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, std::string>>{{"main", "mini"}, {"mini", "main"}}));
  // The handler refers to a local vector, while the engine belongs to the fixture and lives
  // longer.
  engine.scenes.activeSceneChanged.Remove(h);
}

TEST_F(SceneManagerTest, SingleLoadReplacesScenesButSurvivorsStay) {
  engine.scenes.LoadScene(0);
  GameObject* sound = Instantiate([](GameObject& g) { g.name = "sound"; });
  DontDestroyOnLoad(sound);
  // Shows whether the object still exists, which the raw pointer can't tell.
  Ref<GameObject> ref(sound);
  engine.scenes.LoadScene(0);  // reload
  Step();
  EXPECT_TRUE(ref);
  EXPECT_EQ(engine.scenes.sceneCount(), 1);
  EXPECT_EQ(Marker::destroys, 1);
  // One from the first load and one from the reload.
  EXPECT_EQ(Marker::awakes, 2);
}

TEST_F(SceneManagerTest, UnknownBuildIndexIsAnErrorNotACrash) {
  EXPECT_EQ(engine.scenes.LoadScene(9), nullptr);
}
