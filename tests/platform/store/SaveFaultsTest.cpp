// Damaged, foreign, read-only and full save files, and the lock on the data folder.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SqliteStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives one test a folder of its own. The process id and the counter keep parallel runs and
// several tests in one process apart, and whatever an earlier run left under the same name is
// removed first.
class Dir {
 public:
  Dir() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() / fmt::format("orefall-faults-{}-{}", ::getpid(), counter++);
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Dir() {
    std::error_code ignored;
    // ReadOnlySaveIsRefused takes write permission off save.db, so the owner gets it back before
    // the removal. Where the file does not exist, the error_code overload keeps the destructor
    // from throwing.
    fs::permissions(path_ / "save.db", fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Works on a plain SQLite connection, past SqliteStore, and creates the file if it is absent. The
// ASSERT leaves only this function; the caller carries on.
void Sql(const fs::path& p, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.string().c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
  sqlite3_free(error);
  sqlite3_close(db);
}

/// A save as the game leaves it (checkpointed, rollback journal so that it is one file): Level 3,
/// Balance 1234, and enough rows that the key index has a page of its own.
void MakeSave(const fs::path& p) {
  // SQLite puts the schema on page 1, the rows on page 2 and the index of the TEXT primary key on
  // page 3. The damage cases rely on this order, so a table created before kv would shift what
  // they hit.
  Sql(p,
      "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
      "INSERT INTO kv VALUES('Level', 3), ('Balance', 1234), ('World', 0), ('SaveDestroyTiles', '{}');");
}

constexpr std::size_t kPage = 4096;

// Pages count from 1: page 3 covers bytes 8192 to 12287, so a file shorter than 12288 bytes stops
// at the ASSERT, unchanged.
void OverwritePage(const fs::path& p, std::size_t page, char fill) {
  std::string bytes = ReadBytes(p);
  ASSERT_GE(bytes.size(), page * kPage);
  for (std::size_t i = (page - 1) * kPage; i < page * kPage; ++i) bytes[i] = fill;
  WriteBytes(p, bytes);
}

// One way to spoil a save and what Open must make of it. For a refused file level is not looked
// at, and keepsCopy must be false, since the test then demands that no copy exists.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool opens;
  int level;         // read back when it opens
  bool keepsCopy;    // a copy of the damaged file beside it
};

class DamagedSaveTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSaveTest, OpensRepairsOrRefusesLeavingTheFileAsItWas) {
  const DamageCase& c = GetParam();
  Dir dir;
  const fs::path save = dir.Path() / "save.db";
  c.make(save);
  const std::string before = ReadBytes(save);
  LogCapture log;
  std::string why;
  auto store = SqliteStore::Open(save, &why);
  ASSERT_EQ(store != nullptr, c.opens) << why;
  if (c.opens) {
    // The default 1 differs from the saved 3, so a row lost in the repair shows. The empty file
    // has no row and expects the default.
    EXPECT_EQ(store->GetInt("Level", 1), c.level);
    EXPECT_EQ(store->DamagedCopy().empty(), !c.keepsCopy);
    store->SetInt("Level", 4);
    store.reset();
    auto again = SqliteStore::Open(save, &why);
    ASSERT_NE(again, nullptr) << "a repaired save opens clean: " << why;
    EXPECT_TRUE(again->DamagedCopy().empty());
    EXPECT_EQ(again->GetInt("Level", 1), 4) << "one row per key after the repair";
  } else {
    EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(ReadBytes(save), before) << "a refused file is left exactly as it was";
    EXPECT_FALSE(fs::exists(dir.Path() / "save.db-wal")) << "and never switched to WAL";
    EXPECT_FALSE(fs::exists(dir.Path() / "save.db.damaged"));
    EXPECT_FALSE(fs::exists(dir.Path() / "save.db.repair"));
  }
  if (c.keepsCopy) {
    EXPECT_EQ(ReadBytes(dir.Path() / "save.db.damaged"), before) << "the copy is the damaged file";
    EXPECT_TRUE(log.Contains("repaired"));
  }
}

// Where the damage lies decides the outcome: the index on page 3 can be rebuilt from the rows on
// page 2, but once page 2 is zeroed nothing else in the file holds the values.
INSTANTIATE_TEST_SUITE_P(
    Store, DamagedSaveTest,
    testing::Values(
        DamageCase{"Sound", MakeSave, true, 3, false},
        DamageCase{"Empty", [](const fs::path& p) { WriteBytes(p, ""); }, true, 1, false},
        DamageCase{"CutInsideItsLastPage",
                   [](const fs::path& p) {
                     MakeSave(p);
                     // Of 12288 bytes 12188 remain. SQLite fills a page with cells from its end,
                     // so the lost 100 bytes hold index entries, not rows.
                     fs::resize_file(p, fs::file_size(p) - 100);
                   },
                   true, 3, true},
        DamageCase{"IndexPageOverwritten", [](const fs::path& p) { MakeSave(p); OverwritePage(p, 3, '\x7f'); },
                   true, 3, true},
        DamageCase{"TablePageZeroed", [](const fs::path& p) { MakeSave(p); OverwritePage(p, 2, '\0'); }, false, 0,
                   false},
        DamageCase{"CutInsideItsHeader",
                   [](const fs::path& p) {
                     MakeSave(p);
                     // The header of a SQLite database takes 100 bytes, so 60 leave it incomplete.
                     fs::resize_file(p, 60);
                   },
                   false, 0, false},
        DamageCase{"PlainText", [](const fs::path& p) { WriteBytes(p, std::string(4096, 'x')); }, false, 0, false},
        DamageCase{"AnotherProgramsDatabase",
                   [](const fs::path& p) { Sql(p, "CREATE TABLE notes(id INTEGER, body TEXT); INSERT INTO notes VALUES(1,'x');"); },
                   false, 0, false},
        DamageCase{"TableOfAnotherShape",
                   [](const fs::path& p) { Sql(p, "CREATE TABLE kv(k TEXT, v TEXT, w INTEGER);"); }, false, 0, false}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(SaveFaults, ReadOnlySaveIsRefused) {
  Dir dir;
  const fs::path save = dir.Path() / "save.db";
  MakeSave(save);
  fs::permissions(save, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  std::string why;
  EXPECT_EQ(SqliteStore::Open(save, &why), nullptr);
  EXPECT_NE(why.find("read-only"), std::string::npos) << why;
}

/// The store's own page limit stands in for a full disk.
class FullDiskTest : public testing::Test {
 protected:
  // Balance 100 must be on disk while there is room, as a later test compares against it. The
  // checkpoint moves it from the write-ahead log into save.db and empties the log.
  void SetUp() override {
    store = SqliteStore::Open(dir.Path() / "save.db");
    ASSERT_NE(store, nullptr);
    store->onWritesFailing = [this](const std::string&) { ++told; };
    store->SetInt("Balance", 100);
    ASSERT_TRUE(store->ExecForTest("PRAGMA wal_checkpoint(TRUNCATE)"));
  }
  // SQLite does not lower this limit below the present size of the database, so the file simply
  // cannot grow: a write that needs a new page fails, while reads go on.
  void Fill() { ASSERT_TRUE(store->ExecForTest("PRAGMA max_page_count = 2")); }
  void Free() { ASSERT_TRUE(store->ExecForTest("PRAGMA max_page_count = 100000")); }
  // A second, read-only connection sees committed rows only, which tells the file apart from
  // values the store holds in memory. Numbers come back as text, so 100 reads as "100".
  std::string OnDisk(const char* key) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir.Path() / "save.db").string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
    std::string v = "<none>";
    if (sqlite3_step(st) == SQLITE_ROW) v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return v;
  }

  // Declared before store and so destroyed after it: the database is closed before its folder
  // goes.
  Dir dir;
  std::unique_ptr<SqliteStore> store;
  int told = 0;
};

TEST_F(FullDiskTest, WritesThatBelongTogetherLandTogetherOrNotAtAll) {
  Fill();
  {
    // Both writes are committed when claim goes out of scope. The 20000 characters need about five
    // 4096-byte pages, so they fail and must hold back the small integer with them.
    StoreBatch claim(store.get());
    store->SetInt("DailyCalendarLastDay", 2);
    store->SetString("DailyCalendarLastClaim", std::string(20000, '7'));  // needs pages the disk lacks
  }
  EXPECT_EQ(OnDisk("DailyCalendarLastDay"), "<none>") << "the day is not recorded without its claim time";
  EXPECT_EQ(store->GetInt("DailyCalendarLastDay", 0), 2) << "held in memory";
  EXPECT_EQ(store->PendingCount(), 2u);
}

TEST_F(FullDiskTest, HeldWritesAreRetriedAndThePlayerIsToldOnce) {
  LogCapture log;
  Fill();
  for (int i = 0; i < 20; ++i) store->SetString(fmt::format("Big{}", i), std::string(5000, 'a' + i % 26));
  // A number needs hardly any space, yet it has to wait behind the texts already held: the store
  // answers 250 while the file still says 100.
  store->SetInt("Balance", 250);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
  EXPECT_EQ(store->GetInt("Balance", 0), 250);
  EXPECT_EQ(OnDisk("Balance"), "100");
  Free();
  // One more write is enough to set off the retry; nothing else asks the store to flush.
  store->SetInt("Level", 2);
  EXPECT_EQ(store->PendingCount(), 0u);
  EXPECT_EQ(OnDisk("Balance"), "250") << "nothing held was lost";
  EXPECT_EQ(OnDisk("Big19"), std::string(5000, 'a' + 19));
  EXPECT_EQ(told, 1);
}

// Held writes keep their slots for the next ones (a coin writes without allocating): a slot
// taken over by another key, or by the other type, must carry only what was last written to it.
TEST_F(FullDiskTest, SlotsOfCommittedWritesServeOtherKeysAndTypes) {
  Fill();
  store->SetString("SaveDestroyTiles", std::string(20000, 'x'));
  store->SetInt("Level", 4);
  ASSERT_EQ(store->PendingCount(), 2u);
  Free();
  // Commits three values at once, the two held ones and this one, which leaves the used slots free
  // for the steps below.
  store->SetInt("Balance", 300);
  ASSERT_EQ(store->PendingCount(), 0u);
  // Now the first slots are reused: an integer where a long text was, a text where a number was.
  store->SetInt("Tickets", 9);
  {
    StoreBatch two(store.get());
    store->SetString("DailyCalendarLastClaim", "2026-12-24T07:00:00");
    store->SetInt("LevelProgress", 120);
    EXPECT_EQ(store->GetInt("LevelProgress", 0), 120) << "read back while held";
    EXPECT_EQ(store->GetInt("Level", 0), 4) << "a committed key is not shadowed by a reused slot";
  }
  EXPECT_EQ(OnDisk("SaveDestroyTiles"), std::string(20000, 'x'));
  EXPECT_EQ(OnDisk("Level"), "4");
  EXPECT_EQ(OnDisk("Balance"), "300");
  EXPECT_EQ(OnDisk("Tickets"), "9");
  EXPECT_EQ(OnDisk("DailyCalendarLastClaim"), "2026-12-24T07:00:00");
  EXPECT_EQ(OnDisk("LevelProgress"), "120");
  EXPECT_EQ(store->GetString("SaveDestroyTiles", ""), std::string(20000, 'x'));
  EXPECT_EQ(store->GetInt("Tickets", 0), 9);
  EXPECT_EQ(store->PendingCount(), 0u);
}

TEST(FolderLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  Dir dir;
  bool busy = false;
  auto first = FolderLock::Acquire(dir.Path(), &busy);
  ASSERT_NE(first, nullptr);
  // Both attempts come from the same process, so the lock has to work within one process too.
  EXPECT_EQ(FolderLock::Acquire(dir.Path(), &busy), nullptr);
  EXPECT_TRUE(busy);
  first.reset();
  EXPECT_NE(FolderLock::Acquire(dir.Path(), &busy), nullptr);
}

}  // namespace
}  // namespace platform
