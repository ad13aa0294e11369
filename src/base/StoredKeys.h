#pragma once
// Every key the game keeps in the store, each declared once with all the game knows about it: its
// name, what a read gives before the first write, the range a save may hold (a damaged or edited
// save is brought into it once at start), and what completing a world writes. Reads and writes
// name one of these rows.

#include <string>
#include <string_view>

#include "base/ItemIds.h"
#include "base/ShopPrice.h"
#include "platform/Forward.h"
#include "platform/sdk/DailyCalendar.h"

namespace game {

/// What the stored numbers may hold, shared with the rules that make them.
namespace limits {
/// Counters that only grow stop well short of the 32-bit edge, so one more never wraps.
inline constexpr int kCounter = 2'000'000'000;
/// The highest level a save keeps, for the main game and the mini game alike.
inline constexpr int kPlayLevel = 10'000;
inline constexpr int kWorlds = 2;
/// The shop's upgrade cells stop at this level.
inline constexpr int kUpgradeLevel = 20;
/// Picks bought in one world at the most (the buy button then reads "Max items").
inline constexpr int kPicksBought = 4999;
inline constexpr int kBoardCells = 6;
/// Pipe slots for sale after the base pipe.
inline constexpr int kPipeSlots = 3;
inline constexpr int kCases = 5;
inline constexpr int kBoostLevels = 100;
/// The fortune wheel's free spin comes back after this wait.
inline constexpr double kFreeSpinWaitSeconds = 4 * 3600.0;
/// Coins earned while away and not collected yet (hundredths): eight hours of four pipes of the
/// best pick at the top speed on the richest ore, with the round bonus at its cap, pay about 7.5
/// million; a save holding more was damaged.
inline constexpr int kAwayCoins = 10'000'000;
}  // namespace limits

/// A completion of the world leaves the key as it is.
inline constexpr int kKeep = -2'147'483'647 - 1;

/// An integer key.
struct IntKey {
  std::string_view name;
  /// What a read gives before the first write.
  int def;
  /// What a save may hold.
  int min;
  int max;
  /// What completing a world writes, or kKeep.
  int atWorldEnd = kKeep;
};

/// Integer keys "name_0", "name_1", ... (a world, a cell, a pipe slot, a case). The range and the
/// reset cover the first `count` of them.
struct IntKeyFamily {
  IntKey key;
  int count;
};

/// A text key (JSON records and the like, read as they come).
struct TextKey {
  std::string_view name;
  /// Completing a world empties it.
  bool emptiedAtWorldEnd = false;
};

/// A date-time key (ISO 8601 local time); a text that does not parse reads as already past.
struct DateKey {
  std::string_view name;
  /// A stored moment further ahead of now than this is moved back at start (0: left as it is).
  double longestAheadSeconds = 0;
};

// The tables. Columns of an integer row: name, default, lowest, highest, what completing a world
// writes. A new key is one row here. The names are the stored texts.
// clang-format off
#define OREFALL_INT_KEYS(X)                                                                        \
  X(Balance,              50, 0, limits::kCounter,                         kKeep)                  \
  X(BalanceTickets,        0, 0, limits::kCounter,                         kKeep)                  \
  /* the collector writes the next world's index */                                                \
  X(World,                 0, 0, limits::kWorlds - 1,                      kKeep)                  \
  X(Level,                 1, 1, limits::kPlayLevel,                       1)                      \
  /* also 0 when the scene is reloaded */                                                          \
  X(LevelProgress,         0, 0, limits::kCounter,                         0)                      \
  X(ExpandZone,            0, 0, limits::kUpgradeLevel,                    0)                      \
  X(Capacity,              0, 0, limits::kUpgradeLevel,                    0)                      \
  X(Speed,                 0, 0, limits::kUpgradeLevel,                    0)                      \
  X(LvlItem,               0, 0, limits::kPicksBought,                     0)                      \
  /* later worlds start the pick-level upgrades at 5 */                                            \
  X(LvlUpdateItem,         0, 0, items::kLast,                             5)                      \
  X(MaxLevelMergeItem,     1, 0, items::kLast,                             kKeep)                  \
  X(ProbabilityItemLevel,  5, 0, 100,                                      5)                      \
  X(Tutorial,              0, 0, 1,                                        kKeep)                  \
  X(TutorialDynamite,      0, 0, 1,                                        kKeep)                  \
  X(MiniTutorDynamite,     0, 0, 1,                                        kKeep)                  \
  /* the sell area's first-visit hint was shown */                                                 \
  X(SellHintShown,         0, 0, 1,                                        kKeep)                  \
  X(EffectTextDollar,      1, 0, 1,                                        kKeep)                  \
  X(Haptic,                1, 0, 1,                                        kKeep)                  \
  X(Sound,                 1, 0, 1,                                        kKeep)                  \
  X(Music,                 1, 0, 1,                                        kKeep)                  \
  X(RemoveAds,             0, 0, 1,                                        kKeep)                  \
  X(CountRemoveAds,        0, 0, limits::kCounter,                         kKeep)                  \
  X(AutoBoostLevel,        0, 0, limits::kBoostLevels,                     kKeep)                  \
  X(SellX2Level,           0, 0, limits::kBoostLevels,                     kKeep)                  \
  X(PackMoneyLevel,        0, 0, limits::kBoostLevels,                     0)                      \
  X(CountSession,          0, 0, limits::kCounter,                         kKeep)                  \
  X(MiniGameLevel,         0, 0, limits::kPlayLevel,                       kKeep)                  \
  X(MiniGameProgress,      0, 0, limits::kCounter,                         kKeep)                  \
  /* the daily calendar's own (platform::DailyCalendar) */                                         \
  X(DailyCalendarLastDay,  0, 0, platform::DailyCalendar::kDays,           kKeep)                  \
  /* the publisher toolkit's own */                                                                \
  X(KVInterstitialsNb,     0, 0, limits::kCounter,                         kKeep)                  \
  X(KVRewardedsNb,         0, 0, limits::kCounter,                         kKeep)                  \
  /* coins earned while away that the player has not collected yet: kept until the panel pays */   \
  /* them, so a game killed under the panel loses nothing */                                       \
  X(AwayCoins,             0, 0, limits::kAwayCoins,                       kKeep)                  \
  /* second worlds completed; each makes ore pay more for good */                                  \
  X(WorldRounds,           0, 0, limits::kCounter,                         kKeep)

// Families: name, stored prefix, keys covered, then the integer columns. Keys read "prefix_index".
#define OREFALL_INT_KEY_FAMILIES(X)                                                                \
  /* a world's progress; the collector writes 0 for the world it completes */                     \
  X(WorldProgress, "World",     limits::kWorlds + 1, 0,            0,            ShopPrice::kMaxWorldProgress, kKeep) \
  /* a merge cell's item id (the board rewrites its cells when a world is completed) */           \
  X(Slot,          "Slot",      limits::kBoardCells, items::kEmpty, items::kEmpty, items::kLast,              kKeep) \
  /* an extra pipe slot was bought (1) */                                                          \
  X(SlotSpawn,     "SlotSpawn", limits::kPipeSlots,  0,            0,            1,                            0)     \
  /* a pick case was opened (1) */                                                                 \
  X(Case,          "case",      limits::kCases,      0,            0,            1,                            0)

// Texts: name, emptied when a world is completed.
#define OREFALL_TEXT_KEYS(X)                                                                       \
  /* the tile grid's damage as JSON records */                                                     \
  X(SaveDestroyTiles, true)                                                                        \
  /* the publisher toolkit's ad revenue not yet reported */                                        \
  X(KVDivArodRevenue, false)                                                                       \
  /* the player's language, a catalogue code ("de", "pt_BR"); absent until the first start */      \
  X(Language,         false)                                                                       \
  /* while the clock stands behind the last-seen time (it was set back): the latest time it has */ \
  /* shown since, and the last-seen time that stands for ("<time> for <last-seen time>") */         \
  X(AwayLastSeenCap,  false)                                                                       \
  /* while the clock stands far behind an unlock date (it was set back): the moment gone by in */  \
  /* its place, and the date that stands for ("<moment> for <date>", platform/store/UnlockTime.h) */ \
  X(FreeSpinTimeCap,           false)                                                              \
  X(TimeAvaibleMiniGameCap,    false)                                                              \
  X(DailyCalendarLastClaimCap, false)

// Dates: name, how far ahead of now a stored moment may lie (0: any). An unlock moment is never
// more than one wait ahead: capping it at now plus one wait would give a free reward for every
// turn of the clock forward and back.
#define OREFALL_DATE_KEYS(X)                                                                       \
  X(FreeSpinTime,           2 * limits::kFreeSpinWaitSeconds)                                      \
  /* the misspelling is the key players' saves already hold; the mini game caps it itself */       \
  X(TimeAvaibleMiniGame,    0)                                                                     \
  X(DailyCalendarLastClaim, platform::DailyCalendar::kClaimAheadSeconds)                            \
  /* the latest local time the game was seen running, time away counts from it; earnings while */  \
  /* away read it by their own rules (away/AwayEarnings.h) */                                      \
  X(AwayLastSeen,           0)
// clang-format on

/// The rows by name, e.g. keys::Balance, keys::Slot.
namespace keys {
#define OREFALL_INT_KEY(name, def, min, max, end) inline constexpr IntKey name{#name, def, min, max, end};
#define OREFALL_INT_KEY_FAMILY(name, prefix, count, def, min, max, end) \
  inline constexpr IntKeyFamily name{{prefix, def, min, max, end}, count};
#define OREFALL_TEXT_KEY(name, emptied) inline constexpr TextKey name{#name, emptied};
#define OREFALL_DATE_KEY(name, ahead) inline constexpr DateKey name{#name, ahead};
OREFALL_INT_KEYS(OREFALL_INT_KEY)
OREFALL_INT_KEY_FAMILIES(OREFALL_INT_KEY_FAMILY)
OREFALL_TEXT_KEYS(OREFALL_TEXT_KEY)
OREFALL_DATE_KEYS(OREFALL_DATE_KEY)
#undef OREFALL_INT_KEY
#undef OREFALL_INT_KEY_FAMILY
#undef OREFALL_TEXT_KEY
#undef OREFALL_DATE_KEY
}  // namespace keys

/// Every row of each table, in table order.
#define OREFALL_LIST_ROW(name, ...) keys::name,
inline constexpr IntKey kIntKeys[] = {OREFALL_INT_KEYS(OREFALL_LIST_ROW)};
inline constexpr IntKeyFamily kIntKeyFamilies[] = {OREFALL_INT_KEY_FAMILIES(OREFALL_LIST_ROW)};
inline constexpr TextKey kTextKeys[] = {OREFALL_TEXT_KEYS(OREFALL_LIST_ROW)};
inline constexpr DateKey kDateKeys[] = {OREFALL_DATE_KEYS(OREFALL_LIST_ROW)};
#undef OREFALL_LIST_ROW

/// The stored text of family member `index`: "Slot_0", "World_1", "case_3".
std::string KeyName(const IntKeyFamily& family, int index);

// Reads and writes through a row. Without a store (no engine, or a bare test) a read gives the
// row's default and a write does nothing; the forms without a store use the running engine's.
int ReadInt(platform::KeyValueStore* store, const IntKey& key);
int ReadInt(platform::KeyValueStore* store, const IntKeyFamily& family, int index);
void WriteInt(platform::KeyValueStore* store, const IntKey& key, int value);
void WriteInt(platform::KeyValueStore* store, const IntKeyFamily& family, int index, int value);
std::string ReadText(platform::KeyValueStore* store, const TextKey& key);
/// The text, or `absent` when the key was never written (to tell a reset to the empty text apart).
std::string ReadText(platform::KeyValueStore* store, const TextKey& key, std::string_view absent);
void WriteText(platform::KeyValueStore* store, const TextKey& key, std::string_view value);
std::string ReadDate(platform::KeyValueStore* store, const DateKey& key);
void WriteDate(platform::KeyValueStore* store, const DateKey& key, std::string_view iso);

int ReadInt(const IntKey& key);
int ReadInt(const IntKeyFamily& family, int index);
void WriteInt(const IntKey& key, int value);
void WriteInt(const IntKeyFamily& family, int index, int value);
std::string ReadText(const TextKey& key);
void WriteText(const TextKey& key, std::string_view value);
std::string ReadDate(const DateKey& key);
void WriteDate(const DateKey& key, std::string_view iso);

/// A level read from the store: below the row's lowest (a damaged save) it reads as the lowest,
/// with a warning.
int ReadLevel(const IntKey& key);

/// Writes what completing a world leaves in every row that says so, in table order (integers,
/// families, texts). The balances, the switches and the counters stay.
void ResetAtWorldEnd(platform::KeyValueStore& store);

}  // namespace game
