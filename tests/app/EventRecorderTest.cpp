#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/EventRecorder.h"
#include "platform/store/MemoryStore.h"

namespace {

/// Every row the recorder wrote after its header, without the time and balance columns.
std::vector<std::string> Rows(std::FILE* f) {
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
    s = s.substr(s.find(',') + 1);        // drop the time
    s = s.substr(0, s.rfind(','));         // drop the balance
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
       {"level,100,2,2,0", "world,,1,2,1"}},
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
