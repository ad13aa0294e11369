/*
 * Pins the order in which the engine calls component hooks, and what hiding and destroying objects
 * do to them. Probe components append each hook to a shared journal, the fixture loads an empty
 * scene and steps the engine in frames of 1/60 s, and the tests compare the journal with the
 * expected sequence. Other tests cover timers bound to a component, nested engines and transform
 * composition.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/scene/Template.h"

using namespace platform;

namespace {

// Shared by the probes of all tests, so SetUp empties it; tests clear it again to look at later
// frames alone.
std::vector<std::string> journal;

// Logs each hook as its id, a dot and the hook name, which lets one journal show how several
// components interleave.
struct Probe : Component {
  std::string id;
  int setByBuilder = 0;
  int seenInAwake = -1;
  explicit Probe(std::string i = "p") : id(std::move(i)) {}
  void Awake() override {
    // Copies the field at wake time; it stays -1 if Awake has not run, and 0 if Awake ran before
    // the builder set it.
    seenInAwake = setByBuilder;
    journal.push_back(id + ".Awake");
  }
  void OnEnable() override { journal.push_back(id + ".OnEnable"); }
  void Start() override { journal.push_back(id + ".Start"); }
  void Update() override { journal.push_back(id + ".Update"); }
  void LateUpdate() override { journal.push_back(id + ".LateUpdate"); }
  void OnDisable() override { journal.push_back(id + ".OnDisable"); }
  void OnDestroy() override { journal.push_back(id + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  Engine engine{7};
  Scene* scene = nullptr;
  void SetUp() override {
    journal.clear();
    // The scene must be registered under index 0 before LoadScene(0) can build it; the empty
    // builder leaves it without objects.
    engine.scenes.Register(0, "main", [](Scene&) {});
    scene = engine.scenes.LoadScene(0);
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) engine.Frame(1.f / 60.f);
  }
};

}  // namespace

TEST_F(LifecycleTest, CreatedShownStartedThenUpdatedEachFrame) {
  GameObject* g = scene->CreateGameObject("a");
  g->AddComponent<Probe>("a");
  // Awake and OnEnable run inside AddComponent, before any frame; Start waits for the first frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  journal.clear();
  Step(2);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, HiddenThenShownAgainCallsOnlyEnableHooks) {
  GameObject* g = scene->CreateGameObject("a");
  g->AddComponent<Probe>("a");
  Step();
  journal.clear();
  g->SetActive(false);
  // A frame while hidden adds nothing to the journal.
  Step();
  g->SetActive(true);
  Step();
  // Showing the object again repeats neither Awake nor Start, which belong to the first showing.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectIsNotCreatedUntilFirstShown) {
  GameObject* parent = scene->CreateGameObject("root");
  parent->SetActive(false);
  // The child is active itself; its parent's state is what holds the hooks back.
  GameObject* child = scene->CreateGameObject("child", &parent->transform);
  auto* p = child->AddComponent<Probe>("c");
  Step();
  EXPECT_TRUE(journal.empty());
  EXPECT_FALSE(p->isActiveAndEnabled());
  parent->SetActive(true);
  // Activating the parent wakes the child's component at once, without a frame in between.
  EXPECT_EQ(journal, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

TEST_F(LifecycleTest, DestroyWaitsForFrameEndAndRefGoesNull) {
  GameObject* g = scene->CreateGameObject("a");
  auto* p = g->AddComponent<Probe>("a");
  GameObject* child = scene->CreateGameObject("kid", &g->transform);
  child->AddComponent<Probe>("k");
  Ref<Probe> ref(p);
  Ref<GameObject> kidRef(child);
  Step();
  journal.clear();
  // Destroying the parent takes the child with it, so both references are watched.
  Destroy(g);
  EXPECT_TRUE(ref);  // still there until the frame ends
  Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(kidRef);
  EXPECT_EQ(ref.Get(), nullptr);
  // It still lives through its last frame, then the exit hooks run at the frame end.
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "k.Update", "a.LateUpdate", "k.LateUpdate", "a.OnDisable",
                                               "k.OnDisable", "a.OnDestroy", "k.OnDestroy"}));
  EXPECT_EQ(scene->objectCount(), 0u);
}

TEST_F(LifecycleTest, InstantiateWakesAfterTemplateSetsFields) {
  Template tmpl = [](GameObject& root) {
    root.name = "pick";
    // The probe is added before its field is set, so Awake has to wait until the template returns.
    auto* p = root.AddComponent<Probe>("t");
    p->setByBuilder = 42;
  };
  GameObject* g = Instantiate(tmpl, {1, 2, 0}, 90.f);
  ASSERT_NE(g, nullptr);
  auto* p = g->GetComponent<Probe>();
  EXPECT_EQ(p->seenInAwake, 42);
  EXPECT_EQ(g->transform.position(), (Vector3{1, 2, 0}));
  EXPECT_FLOAT_EQ(g->transform.rotation(), 90.f);
}

TEST_F(LifecycleTest, DestroyingAComponentAloneKeepsTheObject) {
  GameObject* g = scene->CreateGameObject("a");
  auto* p = g->AddComponent<Probe>("a");
  auto* q = g->AddComponent<Probe>("b");
  Step();
  journal.clear();
  Destroy(p);
  Destroy(p);  // twice in one frame is harmless
  Step();
  // Only the first probe goes; the second stays attached to the live object.
  EXPECT_EQ(g->GetComponents<Probe>(), std::vector<Probe*>{q});
  EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "a.OnDisable",
                                               "a.OnDestroy"}));
}

TEST_F(LifecycleTest, HidingStopsRoutinesButNotDelayedCalls) {
  GameObject* g = scene->CreateGameObject("a");
  auto* p = g->AddComponent<Probe>("a");
  int ticks = 0, delayed = 0;
  // Six frames last 0.1 s, enough for a 0.05 s repeat to tick but too short for the 0.2 s call.
  p->StartRepeating(0.05f, [&] { ++ticks; });
  p->Invoke(0.2f, [&] { ++delayed; });
  Step(6);
  int before = ticks;
  EXPECT_GT(before, 0);
  g->SetActive(false);
  // Thirty more frames add 0.5 s, well past the delayed call's due time, while the repeat stays
  // stopped.
  Step(30);
  EXPECT_EQ(ticks, before);
  EXPECT_EQ(delayed, 1);
}

TEST_F(LifecycleTest, TimersOfADestroyedOwnerNeverFire) {
  GameObject* g = scene->CreateGameObject("a");
  auto* p = g->AddComponent<Probe>("a");
  int fired = 0;
  p->Invoke(0.1f, [&] { ++fired; });
  Destroy(g);
  // Twenty frames last about 0.33 s, so the 0.1 s call would have come due had its owner lived.
  Step(20);
  EXPECT_EQ(fired, 0);
}

TEST_F(LifecycleTest, ASecondEngineTakesTheServicesAndHandsThemBack) {
  auto* outer = scene->CreateGameObject("outer")->AddComponent<Probe>("outer");
  int outerFired = 0, innerFired = 0;
  {
    // Constructing an engine makes its services the current ones; the block's end destroys it and
    // restores the outer engine's.
    Engine inner{8};
    EXPECT_EQ(Scheduler::Current(), &inner.scheduler);
    EXPECT_EQ(SceneManager::Current(), &inner.scenes);
    EXPECT_EQ(TweenManager::Current(), &inner.tweens);
    EXPECT_EQ(PhysicsWorld::Current(), &inner.physics);
    inner.scenes.Register(0, "inner", [](Scene&) {});
    auto* p = inner.scenes.LoadScene(0)->CreateGameObject("in")->AddComponent<Probe>("in");
    p->Invoke(0.01f, [&] { ++innerFired; });
    // The call made through the inner component went to the inner scheduler, leaving the outer one
    // empty.
    EXPECT_EQ(engine.scheduler.size(), 0u);
    inner.Frame(0.1f);
    EXPECT_EQ(innerFired, 1);
  }
  EXPECT_EQ(Scheduler::Current(), &engine.scheduler);
  EXPECT_EQ(SceneManager::Current(), &engine.scenes);
  EXPECT_EQ(TweenManager::Current(), &engine.tweens);
  EXPECT_EQ(PhysicsWorld::Current(), &engine.physics);
  // A component made before the inner engine existed still schedules on the outer one afterwards.
  outer->Invoke(0.01f, [&] { ++outerFired; });
  Step(2);
  EXPECT_EQ(outerFired, 1);
}

TEST(TransformTest, RotationReadsNormalizedAndParentsCompose) {
  Engine engine;
  Scene scene("t", 0);
  GameObject* a = scene.CreateGameObject("a");
  GameObject* b = scene.CreateGameObject("b", &a->transform);
  a->transform.localPosition = {10, 0, 0};
  a->transform.localRotation = 90.f;
  b->transform.localPosition = {1, 0, 0};
  Vector3 p = b->transform.position();
  // The parent's 90 degrees turn the child's offset (1, 0) into (0, 1); adding (10, 0) gives (10,
  // 1).
  EXPECT_NEAR(p.x, 10.f, 1e-5);
  EXPECT_NEAR(p.y, 1.f, 1e-5);
  // -450 plus two full turns reads as 270, which turns the offset to (0, -1) and puts the child at
  // (10, -1).
  a->transform.localRotation = -450.f;
  EXPECT_FLOAT_EQ(a->transform.rotation(), 270.f);
  b->transform.SetParent(nullptr);  // world pose kept
  EXPECT_NEAR(b->transform.position().x, 10.f, 1e-4);
  EXPECT_NEAR(b->transform.position().y, -1.f, 1e-4);
}
