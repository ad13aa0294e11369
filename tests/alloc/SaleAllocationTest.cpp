// The real main scene allocates nothing per frame once it has warmed up, in the middle of a big
// sale (the store written on every coin, the labels that change on every coin, the sounds, the
// gates' clones and the feedback all reuse what they made) and in the mine while the pipes fire
// and picks wear out (a pick flies again from its pipe's pool); so do the store and a particle
// system once their buffers have been sized. A binary of its own, since it counts every operator
// new of the process.

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "base/RunStats.h"
#include "base/WorldLayout.h"
#include "board/Slot.h"
#include "economy/ResourceStorage.h"
#include "economy/SpawnerOres.h"
#include "hub/GameManager.h"
#include "mine/TileController.h"
#include "picks/PickController.h"
#include "platform/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleRenderer.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/store/SqliteStore.h"
#include "platform/tilemap/Tilemap.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "support/Process.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long long> gCount{0};
// SALE_ALLOC_TRAP=n stops at the n-th counted allocation (run it under a debugger to see where).
const long long gTrapAt = std::getenv("SALE_ALLOC_TRAP") ? std::atoll(std::getenv("SALE_ALLOC_TRAP")) : 0;
std::atomic<long long> gCounted{0};
}  // namespace

// GCC sees malloc and free behind replaced operators and takes them for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) {
    gCount.fetch_add(1, std::memory_order_relaxed);
    if (++gCounted == gTrapAt) __builtin_trap();
  }
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
// The nothrow forms too (std::stable_sort's buffer uses them): every new here pairs with free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  if (gCounting.load(std::memory_order_relaxed)) gCount.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

using namespace platform;

namespace {

/// Heap allocations made while `work` runs.
template <class F>
long long Allocations(F&& work) {
  gCount = 0;
  gCounting = true;
  work();
  gCounting = false;
  return gCount.load();
}

class Sale {
 public:
  explicit Sale(const std::map<std::string, int>& save) {
    {
      auto store = SqliteStore::Open(std::filesystem::path(dir_.path()) / "save.db");
      for (const auto& [key, value] : save) store->SetInt(key, value);
    }
    game::AppOptions o;
    o.headless = true;
    o.seconds = 1;
    o.dataDir = dir_.path();
    o.seed = 3;
    app_ = std::make_unique<game::GameApp>(o);
    started = app_->Start();
  }
  ~Sale() {
    engine().onRender = nullptr;
    app_->Quit();
  }

  bool started = false;
  Engine& engine() { return app_->engine(); }
  void Run(double seconds) { app_->RunHeadless(seconds); }
  GameObject* Find(const char* name) { return engine().scenes.GetActiveScene()->Find(name); }
  static Vector2 Center(GameObject* g) { return g->GetComponent<RectTransform>()->ScreenCenter(); }
  void Pointer(PointerAction action, Vector2 at) {
    engine().input.QueuePointer(action, at);
    Run(1.0 / 60);
  }
  void Tap(Vector2 at) {
    Pointer(PointerAction::Down, at);
    Pointer(PointerAction::Up, at);
  }
  bool TapOn(const char* name) {
    GameObject* g = Find(name);
    if (!g) return false;
    Tap(Center(g));
    return true;
  }
  game::Slot* Cell(int id) {
    for (GameObject* root : engine().scenes.GetActiveScene()->GetRootGameObjects())
      for (game::Slot* s : root->GetComponentsInChildren<game::Slot>(true))
        if (s->id == id) return s;
    return nullptr;
  }
  /// A finger drag from one cell to another, in small moves.
  void Drag(Vector2 from, Vector2 to) {
    Pointer(PointerAction::Down, from);
    for (int i = 1; i <= 12; ++i)
      Pointer(PointerAction::Move, from + (to - from) * (static_cast<float>(i) / 12.f));
    Pointer(PointerAction::Up, to);
  }
  int Stored() {
    return game::ResourceStorage::Instance ? game::ResourceStorage::Instance->GetCountOre() : -1;
  }
  bool Down() { return game::GameManager::Instance && game::GameManager::Instance->isMoveDown; }
  /// Taps the ore in the mine until the storage is full (the view then goes down by itself).
  bool FillStorage() {
    for (int i = 0; i < 3000 && !Down(); ++i) {
      Pointer(PointerAction::Down, kMinePoint);
      Run(0.05);
      Pointer(PointerAction::Up, kMinePoint);
      Run(0.05);
    }
    return Down();
  }
  /// Draws every frame into an off-screen renderer of the phone's size (one renderer for the
  /// whole run, so its caches carry over), or stops drawing.
  void Draw(bool on) {
    if (on && !renderer_) renderer_ = Renderer::CreateSoftware(540, 960);
    engine().onRender = on && renderer_ ? std::function<void()>([this] { renderer_->Draw(engine().scenes); })
                                        : std::function<void()>();
  }
  bool drawing() { return renderer_ != nullptr && engine().onRender != nullptr; }

  static constexpr Vector2 kMinePoint{270, 300};
  static constexpr Vector2 kPourPoint{270, 560};

 private:
  testsupport::TempDir dir_;
  std::unique_ptr<game::GameApp> app_;
  std::unique_ptr<Renderer> renderer_;
};

TEST(SaleAllocationTest, ASaleInFullFlowAllocatesNothingPerFrame) {
  struct Case {
    const char* name;
    bool draw;
  };
  const Case cases[] = {{"headless", false}, {"drawn every frame", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A storage of 70, a level far from done (no roulette stops the sale), ads removed (no
    // interstitial covers the Sell button while the storage fills), one pick in the pipe.
    Sale s({{"Tutorial", 1},
            {"Slot_0", -1},
            {"Slot_6", 5},
            {"Level", 30},
            {"Capacity", 8},
            {"ExpandZone", 3},
            {"RemoveAds", 1}});
    ASSERT_TRUE(s.started);
    s.Run(0.5);
    // A first sale: the pools and caches grow to what a sale of this storage needs.
    ASSERT_TRUE(s.FillStorage()) << "the storage never filled";
    const int full = s.Stored();
    ASSERT_GE(full, 60);
    // Drawn from here, when the case draws: a whole sale fills the renderer's text cache as a
    // session's sales do.
    if (c.draw) s.Draw(true);
    s.Run(1.5);
    s.engine().input.QueuePointer(PointerAction::Down, Sale::kPourPoint);
    for (int i = 0; i < 1200 && s.Stored() > 0; ++i) s.Run(1.0 / 60);
    s.Pointer(PointerAction::Up, Sale::kPourPoint);
    for (int i = 0; i < 1200 && s.Down(); ++i) s.Run(1.0 / 60);
    ASSERT_FALSE(s.Down()) << "the first sale never ended";

    // The second, counted one.
    s.Draw(false);
    ASSERT_TRUE(s.FillStorage()) << "the storage never filled again";
    // Back up, and the pick out of the pipe into the board: the mine stops digging, so what is
    // counted is the sale alone.
    ASSERT_TRUE(s.TapOn("Back To Mine"));
    s.Run(1.5);
    ASSERT_FALSE(s.Down());
    game::Slot* pipe = s.Cell(6);
    game::Slot* board = s.Cell(0);
    ASSERT_TRUE(pipe && board);
    s.Drag(Sale::Center(pipe->gameObject()), Sale::Center(board->gameObject()));
    ASSERT_EQ(pipe->HeldId(), -1);
    // The picks still out land; the mine's damage is saved within ten seconds of the last hit.
    s.Run(6);

    // The sale: a finger held over the sale point pours the storage out, ten ore a second.
    if (c.draw) {
      s.Draw(true);
      ASSERT_TRUE(s.drawing());
    }
    ASSERT_TRUE(s.TapOn("Sell"));
    s.Run(1.5);
    ASSERT_TRUE(s.Down());
    s.engine().input.QueuePointer(PointerAction::Down, Sale::kPourPoint);
    // Money in flight through every gate before counting.
    s.Run(3);

    constexpr int kFrames = 90;
    const int storedBefore = s.Stored();
    int leastMoney = 1 << 30;
    long long allocations = 0;
    for (int i = 0; i < kFrames; ++i) {
      allocations += Allocations([&] { s.Run(1.0 / 60); });
      if (game::SpawnerOres::Instance)
        leastMoney = std::min(leastMoney, game::SpawnerOres::Instance->CountMoneyOut());
    }
    // Still mid-sale: ore going in, money falling through the gates the whole time.
    EXPECT_LT(s.Stored(), storedBefore - 10);
    EXPECT_GT(s.Stored(), 0);
    // How many coins are out at once depends on the run of the mine before the sale (12 to 70 over
    // the seeds tried); ten still keeps coins falling through the whole count.
    EXPECT_GE(leastMoney, 10) << "money in flight";
    EXPECT_TRUE(s.Down());
    EXPECT_GT(s.engine().time.timeScale, 0.f);
    EXPECT_EQ(allocations, 0) << "heap allocations over " << kFrames << " frames of the sale";
    s.engine().input.QueuePointer(PointerAction::Up, Sale::kPourPoint);
  }
}

TEST(PickAllocationTest, PipesFiringAndPicksWearingOutAllocateNothingPerFrame) {
  struct Case {
    const char* name;
    int item;  // what every pipe fires
    int pipes;
    int speed;  // speed level: how often the pipes fire
  };
  const Case cases[] = {
      {"one pipe of the first shovel", 0, 1, 20},
      {"four pipes of a stronger shovel", 9, 4, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, int> save = {
        {"Tutorial", 1}, {"Slot_0", -1}, {"Speed", c.speed}, {"ExpandZone", 5}, {"RemoveAds", 1}};
    // Every prize box of the mine opened already: a box a pick hits opens a panel once, no frame of
    // the steady state.
    for (int i = 0; i < 16; ++i) save["case_" + std::to_string(i)] = 1;
    for (int i = 0; i < c.pipes; ++i) {
      save["Slot_" + std::to_string(6 + i)] = c.item;
      if (i > 0) save["SlotSpawn_" + std::to_string(i - 1)] = 1;
    }
    Sale s(save);
    ASSERT_TRUE(s.started);
    s.Run(0.5);
    // The mine dug out to its floor: the picks only meet walls, so no tile is broken and no
    // mine damage is saved; what is counted is the picks alone.
    game::TileController* tiles = game::TileController::Instance;
    ASSERT_TRUE(tiles && tiles->tilemap);
    std::vector<Vector3Int> cells;
    for (int y = game::layout::kMineBottomY; y <= game::layout::kMineTopY; ++y)
      for (int x = game::layout::kMineMinX; x <= game::layout::kMineMaxX; ++x) cells.push_back({x, y, 0});
    tiles->tilemap->SetTiles(cells, std::vector<const TileBase*>(cells.size(), nullptr));
    // The mine writes its damage map out every ten seconds, damage or not; that is the mine's
    // own cost, held off here.
    tiles->timerDelay = tiles->timer = 1e9f;
    // Warm-up: every pipe fires and its picks wear out a few times, so the pools hold what a
    // pipe's picks need.
    s.Run(100);
    ASSERT_FALSE(s.Down());

    constexpr int kFrames = 60 * 60;
    const long long firedBefore = game::RunStats::Get().picksSpawned;
    std::set<game::PickController*> live(game::PickController::All().begin(),
                                         game::PickController::All().end());
    int retired = 0;
    long long allocations = 0;
    for (int i = 0; i < kFrames; ++i) {
      allocations += Allocations([&] { s.Run(1.0 / 60); });
      // Bookkeeping outside the count: a pick that left the mine since the last frame retired.
      std::set<game::PickController*> now(game::PickController::All().begin(),
                                          game::PickController::All().end());
      for (game::PickController* p : live) retired += now.count(p) ? 0 : 1;
      live = std::move(now);
    }
    const long long fired = game::RunStats::Get().picksSpawned - firedBefore;
    EXPECT_GE(fired, 2 * c.pipes) << "the pipes stopped firing";
    EXPECT_GE(retired, 2 * c.pipes) << "too few picks wore out";
    EXPECT_FALSE(s.Down());
    EXPECT_EQ(allocations, 0) << "heap allocations over " << kFrames << " frames of " << fired
                              << " picks fired and " << retired << " worn out";
  }
}

}  // namespace

// A store's keys switch between numbers and texts and come in any order from one commit to the
// next; the mine's long text must not grow a buffer each time it lands in another key's slot.
TEST(StoreAllocationTest, KeysThatChangeOrderAndTypeAllocateNothingOnceSeen) {
  testsupport::TempDir dir;
  {
    auto store = platform::SqliteStore::Open(std::filesystem::path(dir.path()) / "save.db");
    ASSERT_TRUE(store);
    const std::string mine(6000, 'm'), shortText(40, 's');
    const std::vector<std::string> keys = {"Balance", "Level", "WorldProgress", "MineData", "Tickets"};
    // One commit: the keys from `first` on, each a number or a text as the round says.
    auto commit = [&](size_t first, int round) {
      platform::StoreBatch batch(store.get());
      for (size_t i = 0; i < keys.size(); ++i) {
        const std::string& key = keys[(first + i) % keys.size()];
        if (key == "MineData")
          store->SetString(key, mine);
        else if ((round + i) % 2 == 0)
          store->SetString(key, shortText);
        else
          store->SetInt(key, round);
        if (i == first % keys.size()) break;  // commits of different sizes
      }
    };
    for (int round = 0; round < 2 * static_cast<int>(keys.size() * keys.size()); ++round)
      commit(static_cast<size_t>(round) % keys.size(), round);
    const long long allocations = Allocations([&] {
      for (int round = 0; round < 200; ++round) commit(static_cast<size_t>(round * 7) % keys.size(), round);
    });
    EXPECT_EQ(allocations, 0) << "allocations over 200 commits of keys already seen";
    EXPECT_EQ(store->GetString("MineData", ""), mine);
  }
}

// A particle system's list and its mesh are sized at the first emission: bigger bursts later, up
// to the system's maximum, grow nothing.
TEST(ParticleAllocationTest, BurstsUpToTheMaximumAllocateNothingAfterTheFirst) {
  platform::Engine engine{7};
  engine.scenes.Register(0, "t", [](platform::Scene&) {});
  engine.scenes.LoadScene(0);
  auto renderer = platform::Renderer::CreateSoftware(64, 64);
  engine.onRender = [&] { renderer->Draw(engine.scenes); };
  platform::GameObject* go = engine.scenes.GetActiveScene()->CreateGameObject("fx");
  auto* ps = go->AddComponent<platform::ParticleSystem>();
  go->AddComponent<platform::ParticleRenderer>();
  ps->playOnAwake = false;
  ps->rateOverTime = 0.f;
  ps->startLifetime = 5.f;
  ps->maxParticles = 200;
  ps->Emit(1);
  engine.Frame(1.f / 60);
  const long long allocations = Allocations([&] {
    for (int burst = 10; burst <= 200; burst += 30) {
      ps->Emit(burst);
      engine.Frame(1.f / 60);
    }
  });
  EXPECT_EQ(ps->particleCount(), 200);
  EXPECT_EQ(allocations, 0) << "allocations while the system filled up";
}

// A finger that holds a pick and wanders over the board moves it every frame: the pointer's
// path through the interface and the board's drag handling allocate nothing per frame.
TEST(DragAllocationTest, APickDraggedAroundTheBoardAllocatesNothingPerFrame) {
  Sale s({{"Tutorial", 1}, {"Slot_0", 3}, {"Slot_6", -1}, {"RemoveAds", 1}});
  ASSERT_TRUE(s.started);
  s.Run(0.5);
  game::Slot* cell = s.Cell(0);
  ASSERT_TRUE(cell);
  ASSERT_EQ(cell->HeldId(), 3);
  const Vector2 from = Sale::Center(cell->gameObject());
  s.Pointer(PointerAction::Down, from);
  auto wander = [&](int frame) {
    const float a = static_cast<float>(frame) * 0.1f;
    s.Pointer(PointerAction::Move, from + Vector2(std::cos(a) * 60.f, std::sin(a) * 40.f + 40.f));
  };
  for (int i = 0; i < 60; ++i) wander(i);
  ASSERT_TRUE(platform::EventSystem::current() && platform::EventSystem::current()->dragging());
  long long allocations = 0;
  for (int i = 60; i < 180; ++i) allocations += Allocations([&] { wander(i); });
  s.Pointer(PointerAction::Move, from);
  s.Pointer(PointerAction::Up, from);
  s.Run(0.5);
  EXPECT_EQ(s.Cell(0)->HeldId(), 3) << "the pick dropped back on its cell";
  EXPECT_EQ(allocations, 0) << "heap allocations over 120 frames of dragging";
}
