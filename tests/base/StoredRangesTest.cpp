// Stored extremes: every number the game reads at start is brought into its range once, with one
// warning, and a save full of extremes plays on sanely.

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "base/StoredKeys.h"
#include "base/StoredRanges.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/UnlockTime.h"
#include "support/Process.h"

namespace game {
namespace {

using platform::DateTime;
using platform::MemoryStore;
using Raw = MemoryStore::Value;

const DateTime kNow = DateTime::FromCivil(2026, 12, 23, 12, 0, 0);

struct ExtremeCase {
  const char* key;
  Raw stored;
  Raw expected;
  /// What is recorded beside an unlock date the clock stands far behind (nothing: no record).
  Raw cap = {};
};

class StoredExtremeTest : public testing::TestWithParam<ExtremeCase> {};

TEST_P(StoredExtremeTest, ComesBackInRangeWithOneWarning) {
  const ExtremeCase& c = GetParam();
  MemoryStore store;
  store.SetRaw(c.key, c.stored);
  store.SetRaw("Haptic", std::int64_t{1});
  platform::LogCapture log;
  const bool changes = c.stored != c.expected;
  EXPECT_EQ(ClampStoredValues(store, kNow), changes ? 1 : 0);
  EXPECT_EQ(*store.FindRaw(c.key), c.expected);
  const Raw* cap = store.FindRaw(platform::CappedKey(c.key));
  EXPECT_EQ(cap ? *cap : Raw{}, c.cap);
  EXPECT_EQ(log.Count(std::string("Save: ") + c.key + " "), changes ? 1 : 0);
  EXPECT_EQ(ClampStoredValues(store, kNow), 0) << "a clamped save is left alone the next time";
  EXPECT_EQ(*store.FindRaw("Haptic"), Raw{std::int64_t{1}}) << "keys in range are untouched";
}

constexpr std::int64_t kMax = INT_MAX;
constexpr std::int64_t kMin = INT_MIN;

INSTANTIATE_TEST_SUITE_P(
    Save, StoredExtremeTest,
    testing::Values(
        ExtremeCase{"Capacity", kMax, std::int64_t{20}}, ExtremeCase{"Speed", kMax, std::int64_t{20}},
        ExtremeCase{"ExpandZone", kMin, std::int64_t{0}},
        ExtremeCase{"CountSession", kMax, std::int64_t{2'000'000'000}},
        ExtremeCase{"World", std::int64_t{-1}, std::int64_t{0}},
        ExtremeCase{"World", std::int64_t{1'000'000}, std::int64_t{1}},
        ExtremeCase{"Level", std::int64_t{-1}, std::int64_t{1}},
        ExtremeCase{"Level", std::int64_t{1'000'000}, std::int64_t{10'000}},
        ExtremeCase{"LevelProgress", kMin, std::int64_t{0}},
        ExtremeCase{"World_0", kMax, std::int64_t{350'000}},
        ExtremeCase{"BalanceTickets", std::int64_t{-3}, std::int64_t{0}},
        ExtremeCase{"Balance", std::int64_t{-1}, std::int64_t{0}},
        ExtremeCase{"Slot_0", std::int64_t{99}, std::int64_t{18}},
        ExtremeCase{"Slot_5", std::int64_t{-7}, std::int64_t{-1}},
        ExtremeCase{"SlotSpawn_2", std::int64_t{2}, std::int64_t{1}},
        ExtremeCase{"DailyCalendarLastDay", std::int64_t{8}, std::int64_t{7}},
        ExtremeCase{"Level", std::int64_t{4}, std::int64_t{4}},
        ExtremeCase{"AwayCoins", kMax, std::int64_t{10'000'000}}, ExtremeCase{"AwayCoins", std::int64_t{-5}, std::int64_t{0}},
        ExtremeCase{"WorldRounds", std::int64_t{-1}, std::int64_t{0}},
        // Another type or beyond 32 bits: left for the reader, which uses its default.
        ExtremeCase{"Level", std::string("abc"), std::string("abc")},
        ExtremeCase{"Level", std::int64_t{1} << 40, std::int64_t{1} << 40},
        // Unlock dates are gone by never further ahead of now than one wait past the usual one; the
        // date itself is never written over, so a clock set right again finds it as it was.
        ExtremeCase{"FreeSpinTime", std::string("2030-01-01T00:00:00"), std::string("2030-01-01T00:00:00"),
                    std::string("2026-12-23T20:00:00 for 2030-01-01T00:00:00")},
        ExtremeCase{"FreeSpinTime", std::string("2026-12-23T13:00:00"), std::string("2026-12-23T13:00:00")},
        ExtremeCase{"DailyCalendarLastClaim", std::string("2027-06-01T08:00:00"),
                    std::string("2027-06-01T08:00:00"),
                    std::string("2026-12-24T12:00:00 for 2027-06-01T08:00:00")},
        ExtremeCase{"FreeSpinTime", std::string("not a date"), std::string("not a date")}),
    [](const testing::TestParamInfo<ExtremeCase>& info) {
      return std::to_string(info.index) + "_" + info.param.key;
    });

TEST(StoredRangesTest, EveryIntegerKeyHasARangeThatHoldsItsDefault) {
  for (const StoredRange& r : StoredRanges()) {
    EXPECT_LE(r.min, r.max) << r.key;
    EXPECT_LE(r.min, 1) << r.key;
  }
}

// What a clock set back goes by is recorded beside each date under a key of the table, so the
// save matrix plays it and a world completion's reset knows it.
TEST(StoredRangesTest, EveryDateHasItsCapRecordInTheTable) {
  for (const DateKey& d : kDateKeys) {
    const std::string cap = platform::CappedKey(d.name);
    EXPECT_NE(std::find(StoredTexts().begin(), StoredTexts().end(), cap), StoredTexts().end()) << cap;
  }
}

// A whole save at one extreme: the real game plays on it by pointer and keeps every number sane.
class ExtremeSaveTest : public testing::TestWithParam<std::int64_t> {};

TEST_P(ExtremeSaveTest, PlaysOnAndKeepsEveryNumberInRange) {
  testsupport::TempDir dir;
  const std::filesystem::path save = std::filesystem::path(dir.path()) / "save.db";
  {
    auto store = platform::SqliteStore::Open(save);
    ASSERT_NE(store, nullptr);
    platform::StoreBatch batch(store.get());
    for (const StoredRange& r : StoredRanges()) store->SetInt(r.key, static_cast<int>(GetParam()));
  }
  {
    AppOptions o;
    o.headless = true;
    o.autoplay = true;
    o.seconds = 30;
    o.dataDir = dir.path();
    o.seed = 11;
    GameApp app(o);
    ASSERT_TRUE(app.Start());
    app.RunHeadless(30);
    app.Quit();
  }
  auto store = platform::SqliteStore::Open(save);
  ASSERT_NE(store, nullptr);
  for (const StoredRange& r : StoredRanges()) {
    const int v = store->GetInt(r.key, r.min);
    EXPECT_GE(v, r.min) << r.key;
    // Counters may grow past their start range in play; they must only never wrap.
    EXPECT_LE(v, r.max >= 1'000'000'000 ? INT_MAX : r.max) << r.key;
  }
}

INSTANTIATE_TEST_SUITE_P(Save, ExtremeSaveTest, testing::Values(std::int64_t{INT_MAX}, std::int64_t{INT_MIN}, std::int64_t{-1}),
                         [](const auto& info) {
                           return info.param == INT_MAX ? std::string("IntMax") : info.param == INT_MIN ? std::string("IntMin") : std::string("MinusOne");
                         });

}  // namespace
}  // namespace game
