// The stored-key table: what a fresh save reads, what a completed world leaves, and the reads and
// writes that go through its rows.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/StoredKeys.h"
#include "platform/core/Log.h"
#include "platform/store/MemoryStore.h"
#include "support/SceneFixture.h"

namespace game {
namespace {

TEST(StoredKeysTest, FamilyKeysJoinTheirPrefixAndTheIndex) {
  struct Case {
    std::string built;
    const char* expected;
  };
  const Case cases[] = {
      {KeyName(keys::Slot, 0), "Slot_0"},         {KeyName(keys::Slot, 12), "Slot_12"},
      {KeyName(keys::Slot, -1), "Slot_-1"},       {KeyName(keys::WorldProgress, 1), "World_1"},
      {KeyName(keys::SlotSpawn, 2), "SlotSpawn_2"}, {KeyName(keys::Case, 3), "case_3"},
      {KeyName(keys::Case, 10), "case_10"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

TEST(StoredKeysTest, AFreshSaveReadsTheDefaultsOfTheRules) {
  platform::MemoryStore store;
  struct Case {
    const IntKey& key;
    int expected;
  };
  const Case cases[] = {
      {keys::Balance, 50},     {keys::Level, 1},         {keys::World, 0},
      {keys::ProbabilityItemLevel, 5}, {keys::MaxLevelMergeItem, 1}, {keys::Sound, 1},
      {keys::Music, 1},        {keys::Haptic, 1},        {keys::EffectTextDollar, 1},
      {keys::BalanceTickets, 0}, {keys::LvlUpdateItem, 0}, {keys::Tutorial, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadInt(&store, c.key), c.expected) << c.key.name;
  for (int cell = 0; cell < 10; ++cell) EXPECT_EQ(ReadInt(&store, keys::Slot, cell), items::kEmpty);
  EXPECT_EQ(ReadText(&store, keys::SaveDestroyTiles), "");
  EXPECT_EQ(ReadDate(&store, keys::FreeSpinTime), "");
  EXPECT_EQ(ReadInt(nullptr, keys::Balance), 50) << "without a store a read gives the default";
}

TEST(StoredKeysTest, EveryRowHasAUniqueNameAndARangeHoldingItsDefault) {
  // Plain keys and family prefixes each name one row ("World" and "World_0" are different keys).
  std::set<std::string_view> names, prefixes;
  auto row = [&](const IntKey& k, std::set<std::string_view>& seen) {
    EXPECT_TRUE(seen.insert(k.name).second) << k.name;
    EXPECT_LE(k.min, k.def) << k.name;
    EXPECT_LE(k.def, k.max) << k.name;
    if (k.atWorldEnd != kKeep) {
      EXPECT_GE(k.atWorldEnd, k.min) << k.name;
      EXPECT_LE(k.atWorldEnd, k.max) << k.name;
    }
  };
  for (const IntKey& k : kIntKeys) row(k, names);
  for (const IntKeyFamily& f : kIntKeyFamilies) {
    row(f.key, prefixes);
    EXPECT_GT(f.count, 0) << f.key.name;
  }
  for (const TextKey& t : kTextKeys) EXPECT_TRUE(names.insert(t.name).second) << t.name;
  for (const DateKey& d : kDateKeys) EXPECT_TRUE(names.insert(d.name).second) << d.name;
}

TEST(StoredKeysTest, ACompletedWorldResetsTheRunAndKeepsTheRest) {
  platform::MemoryStore store;
  // A player deep in a run: everything moved off its reset value.
  const std::pair<const IntKey&, int> before[] = {
      {keys::Level, 14},        {keys::LevelProgress, 900}, {keys::LvlItem, 60},  {keys::LvlUpdateItem, 3},
      {keys::Capacity, 9},      {keys::Speed, 8},           {keys::ExpandZone, 7}, {keys::PackMoneyLevel, 4},
      {keys::ProbabilityItemLevel, 11}, {keys::Balance, 123}, {keys::BalanceTickets, 7},
      {keys::MaxLevelMergeItem, 9}, {keys::Sound, 0}, {keys::AutoBoostLevel, 5}, {keys::SellX2Level, 6},
      {keys::World, 1},         {keys::Tutorial, 1},        {keys::MiniGameLevel, 3},
  };
  for (const auto& [key, value] : before) WriteInt(&store, key, value);
  for (int i = 0; i < 3; ++i) WriteInt(&store, keys::SlotSpawn, i, 1);
  for (int i = 0; i < 5; ++i) WriteInt(&store, keys::Case, i, 1);
  WriteInt(&store, keys::Slot, 0, 4);
  WriteInt(&store, keys::WorldProgress, 0, 777);
  WriteText(&store, keys::SaveDestroyTiles, R"({"Items":[]})");

  ResetAtWorldEnd(store);

  const std::pair<const IntKey&, int> after[] = {
      {keys::Level, 1},         {keys::LevelProgress, 0}, {keys::LvlItem, 0},    {keys::LvlUpdateItem, 5},
      {keys::Capacity, 0},      {keys::Speed, 0},         {keys::ExpandZone, 0}, {keys::PackMoneyLevel, 0},
      {keys::ProbabilityItemLevel, 5},
      // Kept: the balances, the switches, the best merge, the other boosts, the world (the
      // collector writes the next one), the tutorial and the mini game.
      {keys::Balance, 123},     {keys::BalanceTickets, 7}, {keys::MaxLevelMergeItem, 9}, {keys::Sound, 0},
      {keys::AutoBoostLevel, 5}, {keys::SellX2Level, 6},   {keys::World, 1},      {keys::Tutorial, 1},
      {keys::MiniGameLevel, 3},
  };
  for (const auto& [key, value] : after) EXPECT_EQ(ReadInt(&store, key), value) << key.name;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(ReadInt(&store, keys::SlotSpawn, i), 0) << i;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ReadInt(&store, keys::Case, i), 0) << i;
  EXPECT_EQ(ReadInt(&store, keys::Slot, 0), 4) << "the board rewrites its own cells";
  EXPECT_EQ(ReadInt(&store, keys::WorldProgress, 0), 777) << "the collector zeroes the world it completes";
  EXPECT_EQ(ReadText(&store, keys::SaveDestroyTiles), "");
}

TEST(StoredKeysTest, ALevelBelowItsRangeReadsAsTheLowestWithAWarning) {
  testsupport::SceneFixture f;
  platform::LogCapture log;
  WriteInt(keys::Speed, -7);
  WriteInt(keys::Capacity, 4);
  EXPECT_EQ(ReadLevel(keys::Speed), 0);
  EXPECT_TRUE(log.Contains("Stored Speed is -7"));
  EXPECT_EQ(ReadLevel(keys::Capacity), 4);
  EXPECT_EQ(ReadLevel(keys::ExpandZone), 0);
  WriteInt(keys::Level, -3);
  EXPECT_EQ(ReadLevel(keys::Level), 1) << "the lowest level is 1";
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 2);
}

}  // namespace
}  // namespace game
