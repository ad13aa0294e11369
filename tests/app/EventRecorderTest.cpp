#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/EventRecorder.h"
#include "platform/store/MemoryStore.h"

namespace {

/// Every row the recorder wrote after its header, without the time, balance and earned columns
/// (`money`: only those two).
std::vector<std::string> Rows(std::FILE* f, bool money = false) {
  std::fflush(f);
  std::rewind(f);
  std::vector<std::string> out;
  char line[256];
  bool header = true;
  while (std::fgets(line, sizeof line, f)) {
    if (header) {
      header = false;
      continue;
    }
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    size_t earned = s.rfind(','), balance = s.rfind(',', earned - 1);
    if (money) {
      out.push_back(s.substr(balance + 1));
      continue;
    }
    s = s.substr(0, balance);        // drop the balance and what was earned
    s = s.substr(s.find(',') + 1);  // drop the time
    out.push_back(s);
  }
  return out;
}

}  // namespace

// The recorder turns the game's own save writes into the report's events: only rises count, since
// a world's end writes the run's keys back to their start values.
TEST(EventRecorderTest, SaveWritesBecomeProgressEvents) {
  struct Write {
    const char* key;
    int value;
  };
  struct Case {
    const char* name;
    std::vector<Write> writes;
    std::vector<std::string> rows;  // kind,detail,value,level,world
  };
  const std::vector<Case> cases = {
      {"a pick bought and an upgrade", {{"LvlItem", 1}, {"Speed", 1}}, {"pick,,1,1,0", "upgrade,speed,1,1,0"}},
      {"a level pays the prize of the level completed", {{"Level", 2}, {"Level", 3}},
       {"level,100,2,2,0", "level,150,3,3,0"}},
      {"a new best pick, not the same one again", {{"MaxLevelMergeItem", 2}, {"MaxLevelMergeItem", 2}},
       {"best,,2,1,0"}},
      {"a world completed resets without events", {{"Level", 2}, {"World", 1}, {"Level", 1}, {"ExpandZone", 0}},
       {"level,100,2,2,0", "world,0,1,2,1"}},
      // The second world played again writes the value the key already holds.
      {"each repeat of the second world is one more world",
       {{"World", 1}, {"Level", 1}, {"Level", 2}, {"World", 1}, {"Level", 1}, {"World", 1}},
       {"world,0,1,1,1", "level,300,2,2,1", "world,1,1,2,1", "world,1,1,1,1"}},
      {"a pipe bought, an ad shown", {{"SlotSpawn_0", 1}, {"KVRewardedsNb", 1}}, {"slot,SlotSpawn_0,1,1,0", "ad,,1,1,0"}},
      {"other keys are no events", {{"Slot_3", 4}, {"Tutorial", 1}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::MemoryStore inner;
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    double now = 0;
    {
      game::EventRecorder rec(inner, f, [&] { return now; }, 1e9);
      for (const Write& w : c.writes) {
        now += 1;
        rec.SetInt(w.key, w.value);
        EXPECT_EQ(inner.GetInt(w.key, -99), w.value) << "the write must reach the real store";
      }
    }
    std::vector<std::string> rows = Rows(f);
    std::fclose(f);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), "coins,start,50,1,0");
    rows.erase(rows.begin());
    EXPECT_EQ(rows, c.rows);
  }
}

// What the balance gains adds up, purchases take nothing back: the curve of coins earned rises
// where the balance falls to nothing at each purchase.
TEST(EventRecorderTest, CoinsEarnedOnlyGrow) {
  platform::MemoryStore inner;
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  double now = 0;
  {
    game::EventRecorder rec(inner, f, [&] { return now; }, 1.0);
    for (int balance : {80, 0, 30, 30, 10, 60}) {
      now += 2;  // past the sampling period: every write is sampled
      rec.SetInt("Balance", balance);
    }
    rec.SetInt("LvlItem", 1);
    rec.Finish();
  }
  const std::vector<std::string> rows = Rows(f, true);
  std::fclose(f);
  EXPECT_EQ(rows, (std::vector<std::string>{"50,0", "80,30", "0,30", "30,60", "30,60", "10,60", "60,110",
                                            "60,110", "60,110"}));
}

// A physics step's writes are one commit of the save: watching them must not split them.
TEST(EventRecorderTest, TheGamesBatchesReachTheStoreItWatches) {
  struct Counting : platform::KeyValueStore {
    int GetInt(std::string_view key, int def) override { return values.GetInt(key, def); }
    void SetInt(std::string_view key, int value) override { values.SetInt(key, value); }
    std::string GetString(std::string_view key, std::string_view def) override { return values.GetString(key, def); }
    void SetString(std::string_view key, std::string_view value) override { values.SetString(key, value); }
    void BeginBatch() override { ++begun; }
    void EndBatch() override { ++ended; }
    platform::MemoryStore values;
    int begun = 0, ended = 0;
  } inner;
  std::FILE* f = std::tmpfile();
  ASSERT_TRUE(f);
  game::EventRecorder recorder(inner, f, [] { return 0.0; });
  {
    platform::StoreBatch batch(&recorder);
    recorder.SetInt("Balance", 120);
    recorder.SetInt("Balance", 140);
    EXPECT_EQ(inner.begun, 1);
    EXPECT_EQ(inner.ended, 0) << "still open while the step writes";
  }
  EXPECT_EQ(inner.ended, 1);
  EXPECT_EQ(inner.GetInt("Balance", 0), 140);
  std::fclose(f);
}
