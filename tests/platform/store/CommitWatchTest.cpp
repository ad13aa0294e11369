// The browser build copies its save to the browser's storage after each commit: CommitWatch says
// when one happened, once per write or per outermost batch that wrote, after the store has it.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/store/CommitWatch.h"
#include "platform/store/MemoryStore.h"

namespace platform {
namespace {

// Each case runs its writes against a fresh store and records the balance at every call, which
// checks both how often the callback comes and that the store already holds the write by then.
TEST(CommitWatchTest, OneCallPerCommitAfterTheStoreHasTheWrite) {
  struct Case {
    const char* what;
    std::function<void(KeyValueStore&)> writes;
    int commits;
    int balanceAtFirstCommit;  ///< what the store held when first told (-1: no balance written)
  };
  // Two loose writes make two calls, while the same writes inside a batch make one.
  const std::vector<Case> cases = {
      {"one number", [](KeyValueStore& s) { s.SetInt("Balance", 75); }, 1, 75},
      {"one text", [](KeyValueStore& s) { s.SetString("SaveDestroyTiles", "{}"); }, 1, -1},
      {"two writes", [](KeyValueStore& s) { s.SetInt("Balance", 75), s.SetInt("Level", 2); }, 2, 75},
      {"a batch",
       [](KeyValueStore& s) {
         StoreBatch batch(&s);
         s.SetInt("Balance", 75);
         s.SetInt("Slot_1", 0);
       },
       1, 75},
      {"batches in a batch",
       [](KeyValueStore& s) {
         StoreBatch outer(&s);
         s.SetInt("Balance", 75);
         {
           StoreBatch inner(&s);
           s.SetInt("Slot_1", 0);
         }
         // Written after the inner batch has closed. Had that close counted as a commit, there
         // would be two calls instead of one.
         s.SetString("Daily", "2026-01-01T00:00:00");
       },
       1, 75},
      {"reads only", [](KeyValueStore& s) { s.GetInt("Balance", 50), s.GetString("Daily", ""); }, 0, -1},
      {"an empty batch, as every frame opens",
       [](KeyValueStore& s) {
         StoreBatch frame(&s);
         s.GetInt("Balance", 50);
       },
       0, -1},
      {"an empty batch, then a write in the next",
       [](KeyValueStore& s) {
         { StoreBatch quiet(&s); }
         // The quiet batch has already ended without writing, so the single call must come from
         // this one.
         StoreBatch busy(&s);
         s.SetInt("Balance", 75);
       },
       1, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto memory = std::make_unique<MemoryStore>();
    // Taken before the move, since the watch then owns the store; the pointer stays good as long
    // as the watch lives.
    MemoryStore* inner = memory.get();
    std::vector<int> balances;  // what the store held at each call
    // Reads the store directly, not through the watch, so it sees what has really arrived; -1
    // marks a balance that was never written.
    CommitWatch watch(std::move(memory), [&] { balances.push_back(inner->GetInt("Balance", -1)); });
    c.writes(watch);
    // Batches in the cases are locals of the lambda, so they have all closed by now.
    EXPECT_EQ(static_cast<int>(balances.size()), c.commits);
    if (!balances.empty()) EXPECT_EQ(balances.front(), c.balanceAtFirstCommit);
  }
}

TEST(CommitWatchTest, ReadsAndWritesReachTheStoreItWraps) {
  auto memory = std::make_unique<MemoryStore>();
  MemoryStore* inner = memory.get();
  // With no callback to call, writes must still go through.
  CommitWatch watch(std::move(memory), nullptr);
  watch.SetInt("Balance", 125);
  watch.SetString("Daily", "2026-01-01T00:00:00");
  // Read from both sides: the inner store shows that the write got there, the watch that reads
  // come back through it.
  EXPECT_EQ(inner->GetInt("Balance", 0), 125);
  EXPECT_EQ(watch.GetInt("Balance", 0), 125);
  EXPECT_EQ(watch.GetString("Daily", ""), "2026-01-01T00:00:00");
  // The caller's default must pass through for a key nobody wrote.
  EXPECT_EQ(watch.GetInt("Missing", 7), 7);
  EXPECT_EQ(&watch.inner(), inner);
}

}  // namespace
}  // namespace platform
