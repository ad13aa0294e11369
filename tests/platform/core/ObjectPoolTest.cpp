/*
 * Checks how an object pool creates, reuses, limits and frees the objects it lends. The fixture
 * builds a config whose callbacks count creations and releases and record the ids of destroyed
 * bodies, so each test can compare the pool's own counts with what really happened. Because the
 * callbacks write to the fixture, a pool must not outlive it; the tests keep theirs as locals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/ObjectPool.h"

namespace platform {
namespace {

// Must match the pool's log text, since the tests count log entries by it.
constexpr const char* kDoubleRelease =
    "Trying to release an object that has already been released to the pool.";

struct Body {
  int id = 0;
  bool active = false;
};

/// Counts what the pool does through its callbacks; bodies are heap objects it creates and frees.
class ObjectPoolTest : public testing::Test {
 protected:
  // The defaults leave the limit far above what a test borrows and keep double-release checking
  // on.
  ObjectPoolConfig<Body> Config(int maxSize = 10000, bool collectionCheck = true) {
    ObjectPoolConfig<Body> config;
    config.create = [this] {
      ++created;
      // The counter is raised first, so ids start at 1 and follow creation order.
      return new Body{created, false};
    };
    config.onGet = [](Body* body) { body->active = true; };
    config.onRelease = [this](Body* body) {
      ++released;
      body->active = false;
    };
    config.onDestroy = [this](Body* body) {
      // The id is read before the delete, as the body is gone afterwards.
      destroyed.push_back(body->id);
      delete body;
    };
    config.collectionCheck = collectionCheck;
    config.maxSize = maxSize;
    return config;
  }

  int created = 0;
  int released = 0;
  std::vector<int> destroyed;
};

TEST_F(ObjectPoolTest, GetCreatesWhenEmptyAndReusesTheLastReleased) {
  ObjectPool<Body> pool(Config());
  Body* a = pool.Get();
  Body* b = pool.Get();
  ASSERT_NE(a, b);
  EXPECT_EQ(created, 2);
  EXPECT_TRUE(a->active && b->active);
  EXPECT_EQ(pool.CountAll(), 2);
  EXPECT_EQ(pool.CountActive(), 2);
  EXPECT_EQ(pool.CountInactive(), 0);

  pool.Release(a);
  pool.Release(b);
  EXPECT_FALSE(a->active || b->active);
  EXPECT_EQ(pool.CountAll(), 2);
  EXPECT_EQ(pool.CountActive(), 0);
  EXPECT_EQ(pool.CountInactive(), 2);

  // Last in, first out: b was released after a, so it comes back first.
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.Get(), a);
  EXPECT_TRUE(a->active && b->active) << "reused objects pass through onGet too";
  EXPECT_EQ(created, 2);
  EXPECT_EQ(pool.CountActive(), 2);
  // Handing both back lets the pool free them when it goes out of scope; a body still on loan
  // would leak.
  pool.Release(a);
  pool.Release(b);
}

TEST_F(ObjectPoolTest, DoubleReleaseIsReportedAndIgnored) {
  ObjectPool<Body> pool(Config());
  Body* a = pool.Get();
  pool.Release(a);
  LogCapture log;
  pool.Release(a);
  EXPECT_EQ(log.Count(kDoubleRelease), 1);
  EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
  EXPECT_EQ(released, 1) << "the second release must not reach onRelease";
  EXPECT_EQ(pool.CountInactive(), 1);
  // Were it kept twice, two borrowers would get the same object.
  Body* first = pool.Get();
  // The single pooled copy is already lent, so this call has to create a new body.
  Body* second = pool.Get();
  EXPECT_EQ(first, a);
  EXPECT_NE(second, a);
  pool.Release(first);
  pool.Release(second);
  EXPECT_EQ(log.Count(kDoubleRelease), 1);
}

TEST_F(ObjectPoolTest, ReleasesBeyondMaxSizeAreDestroyed) {
  // The limit bounds how many idle bodies are kept, not how many are lent: four can be borrowed at
  // once.
  ObjectPool<Body> pool(Config(/*maxSize=*/2));
  std::vector<Body*> bodies;
  for (int i = 0; i < 4; ++i) bodies.push_back(pool.Get());
  for (Body* body : bodies) pool.Release(body);
  // Bodies over the limit still pass through onRelease before they are destroyed.
  EXPECT_EQ(released, 4);
  EXPECT_EQ(pool.CountInactive(), 2);
  // Bodies 1 and 2 fill the two places, so 3 and 4 are destroyed and leave the total count.
  EXPECT_EQ(destroyed, (std::vector<int>{3, 4}));
  EXPECT_EQ(pool.CountAll(), 2);
  EXPECT_EQ(pool.CountActive(), 0);
}

TEST_F(ObjectPoolTest, ClearDestroysPooledObjectsAndKeepsLoanedOnesCounted) {
  ObjectPool<Body> pool(Config());
  Body* a = pool.Get();
  Body* b = pool.Get();
  Body* loaned = pool.Get();
  pool.Release(a);
  pool.Release(b);
  pool.Clear();
  EXPECT_EQ(destroyed.size(), 2u);
  EXPECT_EQ(pool.CountInactive(), 0);
  // Three were created and two destroyed, so the one on loan still counts as active.
  EXPECT_EQ(pool.CountAll(), 1);
  EXPECT_EQ(pool.CountActive(), 1);

  pool.Release(loaned);
  EXPECT_EQ(pool.CountActive(), 0);
  // A body lent before Clear is pooled as usual on return, so no fourth is created.
  EXPECT_EQ(pool.Get(), loaned);
  EXPECT_EQ(created, 3);
  pool.Release(loaned);
}

TEST_F(ObjectPoolTest, DestroyingThePoolDestroysOnlyPooledObjects) {
  Body* loaned = nullptr;
  {
    ObjectPool<Body> pool(Config());
    Body* a = pool.Get();
    loaned = pool.Get();
    pool.Release(a);
  }
  EXPECT_EQ(destroyed, (std::vector<int>{1}));
  std::unique_ptr<Body> owned(loaned);  // the borrower's to free once the pool is gone
  EXPECT_EQ(owned->id, 2);
}

TEST_F(ObjectPoolTest, NullObjectsAreNeitherCountedNorKept) {
  ObjectPoolConfig<Body> config = Config();
  // Simulates a factory that fails to deliver an object.
  config.create = [] { return nullptr; };
  ObjectPool<Body> pool(std::move(config));
  LogCapture log;
  EXPECT_EQ(pool.Get(), nullptr);
  pool.Release(nullptr);
  EXPECT_EQ(pool.CountAll(), 0);
  EXPECT_EQ(pool.CountInactive(), 0);
  EXPECT_EQ(released, 0);
  // The failed Get and the null Release together log one warning.
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 1);
}

}  // namespace
}  // namespace platform
