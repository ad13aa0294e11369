// Damaged, foreign, read-only and full save files, and the lock on the data folder.

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/store/FolderLock.h"
#include "platform/store/SqliteStore.h"
#include "support/FullDisk.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A fresh folder for each object, named by pid and counter, and removed with its contents at the
// end. The constructor uses the throwing calls, so a folder that cannot be prepared fails the test
// at once.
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
    // Some tests take away the rights to the save. The owner gets them back before the folder is
    // removed, and the error for a test that left no save.db is ignored.
    fs::permissions(path_ / "save.db", fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// The stream buffer iterators take each byte as it is, spaces and zero bytes included. A file that
// cannot be opened gives an empty string, just as an empty file does.
std::string ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream is a temporary, so the bytes are flushed and the file
// closed when the statement ends.
void WriteBytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

// Creates the file when it is missing. Closing matters as much as the statements: in WAL mode the
// last connection to close folds the log into the file and deletes it, which WalSave relies on.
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
  // The damage cases rely on the resulting layout: page 1 holds the schema, page 2 the rows, and
  // page 3 the index that SQLite adds for a TEXT primary key. The value column has no type, so
  // integers and texts keep theirs.
  Sql(p,
      "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
      "INSERT INTO kv VALUES('Level', 3), ('Balance', 1234), ('World', 0), ('SaveDestroyTiles', '{}');");
}

/// The save a killed game leaves: Level 3 and Balance 1234 in the file, then Level 5 and Balance
/// 6717 only in its log (save.db-wal), with the log's shared index (save.db-shm) when `withShm`.
void KilledWalSave(const fs::path& p, bool withShm) {
  // Appending with concat changes the path it is called on, hence the copy of `p`. It adds no
  // separator, so the scratch folder is save.db.scratch beside the save.
  const fs::path scratch = fs::path(p).concat(".scratch");
  fs::create_directories(scratch);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((scratch / "save.db").string().c_str(), &db), SQLITE_OK);
  // The order of the statements makes the split: the checkpoint moves the first rows into the file
  // and empties the log, then automatic checkpoints are switched off, so the two updates stay in
  // the log only.
  ASSERT_EQ(
      sqlite3_exec(
          db,
          "PRAGMA journal_mode=WAL;"
          "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
          "INSERT INTO kv VALUES('Level', 3), ('Balance', 1234), ('World', 0), ('SaveDestroyTiles', '{}');"
          "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint=0;"
          "UPDATE kv SET value = 5 WHERE key = 'Level'; UPDATE kv SET value = 6717 WHERE key = 'Balance';",
          nullptr, nullptr, nullptr),
      SQLITE_OK);
  // Copied while the connection is open: what a kill leaves behind.
  fs::copy_file(scratch / "save.db", p);
  fs::copy_file(scratch / "save.db-wal", fs::path(p).concat("-wal"));
  if (withShm) fs::copy_file(scratch / "save.db-shm", fs::path(p).concat("-shm"));
  // Closing must come after the copies, because it folds the scratch log into its file and deletes
  // it.
  sqlite3_close(db);
  // The scratch folder has to go before the test takes its snapshot of the folder.
  fs::remove_all(scratch);
}

/// A save in WAL mode with everything in the file and no log beside it, as a clean quit leaves it.
void WalSave(const fs::path& p) {
  // The journal mode is recorded in the file, so a later connection finds the save in WAL mode as
  // well.
  Sql(p,
      "PRAGMA journal_mode=WAL;"
      "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
      "INSERT INTO kv VALUES('Level', 3), ('Balance', 1234), ('World', 0), ('SaveDestroyTiles', '{}');");
}

/// Every file of the folder with its size and a digest of its bytes ("folder" for a folder). The
/// log's shared index (-shm) counts only by being there: it is SQLite's scratch, built anew by
/// the first connection after a kill.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  // The map is sorted by name, so two snapshots compare equal whatever order the directory is
  // listed in. Only the folder itself is listed, not the contents of folders inside it.
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    const std::string bytes = e.is_directory() ? "" : ReadBytes(e.path());
    // std::hash need only give the same result within one run of the program, which is enough here
    // because snapshots are compared in the same test.
    files[name] = e.is_directory() ? "folder"
                  : name.ends_with("-shm")
                      ? "index"
                      : fmt::format("{} bytes, {:x}", bytes.size(), std::hash<std::string>{}(bytes));
  }
  return files;
}

// SQLite's default page size. It must match the pages of the saves built above, or OverwritePage
// would hit the wrong bytes.
constexpr std::size_t kPage = 4096;

// Pages count from 1, as in SQLite: page 3 covers the bytes 8192 to 12287. The assertion stops a
// write past the end when the file has fewer pages than the case expects.
void OverwritePage(const fs::path& p, std::size_t page, char fill) {
  std::string bytes = ReadBytes(p);
  ASSERT_GE(bytes.size(), page * kPage);
  for (std::size_t i = (page - 1) * kPage; i < page * kPage; ++i) bytes[i] = fill;
  WriteBytes(p, bytes);
}

// One row of the table below: `make` builds the file, and `opens` chooses which half of the test
// applies. What `hold` returns keeps the condition up for as long as it is owned; shared_ptr<void>
// remembers how to release it, so a full disk and a database connection fit the same field.
struct DamageCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  bool opens;
  int level;         // read back when it opens (or, when a held condition refused it, once it ends)
  bool keepsCopy;    // a copy of the damaged file beside it
  const char* said = "";  // the reason of a refusal names this
  // A condition of the machine held during the first open (a full disk, another program's lock).
  std::function<std::shared_ptr<void>(const fs::path&)> hold = {};
};

class DamagedSaveTest : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedSaveTest, OpensRepairsOrRefusesLeavingTheFileAsItWas) {
  const DamageCase& c = GetParam();
  Dir dir;
  const fs::path save = dir.Path() / "save.db";
  c.make(save);
  // Taken once the damage is done and before the store sees the file, so they show what a refusal
  // must leave alone and what the kept copy must contain.
  const std::string before = ReadBytes(save);
  const auto folderBefore = Snapshot(dir.Path());
  LogCapture log;
  std::string why;
  std::shared_ptr<void> held = c.hold ? c.hold(save) : nullptr;
  auto store = SqliteStore::Open(save, &why);
  ASSERT_EQ(store != nullptr, c.opens) << why;
  if (c.opens) {
    EXPECT_EQ(store->GetInt("Level", 1), c.level);
    held.reset();
    EXPECT_EQ(store->DamagedCopy().empty(), !c.keepsCopy);
    // Writes a value that none of the cases reads back, then closes and reopens, so the 4 expected
    // below can only come from this write.
    store->SetInt("Level", 4);
    store.reset();
    auto again = SqliteStore::Open(save, &why);
    ASSERT_NE(again, nullptr) << "a repaired save opens clean: " << why;
    EXPECT_TRUE(again->DamagedCopy().empty());
    EXPECT_EQ(again->GetInt("Level", 1), 4) << "one row per key after the repair";
  } else {
    EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
    EXPECT_FALSE(why.empty());
    // An empty `said` is found in any text, so cases without an expected reason pass here.
    EXPECT_NE(why.find(c.said), std::string::npos) << why;
    // For a case that names another cause, such as a full disk or a lock, the reason must not
    // speak of damage. The case that expects "beyond repair" itself is left out.
    if (*c.said != '\0' && std::string_view(c.said).find("beyond repair") == std::string_view::npos) {
      EXPECT_EQ(why.find("beyond repair"), std::string::npos) << "only real damage is called damage: " << why;
    }
    EXPECT_EQ(ReadBytes(save), before) << "a refused file is left exactly as it was";
    EXPECT_EQ(Snapshot(dir.Path()), folderBefore) << "and nothing is written into its folder";
    if (held) {
      // Dropping the owner ends the condition. The untouched save must then open, which shows that
      // the refusal came from the machine and not from the file.
      held.reset();
      auto freed = SqliteStore::Open(save, &why);
      ASSERT_NE(freed, nullptr) << "the same save opens once the machine lets it: " << why;
      EXPECT_EQ(freed->GetInt("Level", 1), c.level);
    }
  }
  if (c.keepsCopy) {
    EXPECT_EQ(ReadBytes(dir.Path() / "save.db.damaged"), before) << "the copy is the damaged file";
    EXPECT_TRUE(log.Contains("repaired"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Store, DamagedSaveTest,
    testing::Values(
        DamageCase{"Sound", MakeSave, true, 3, false},
        DamageCase{"Empty", [](const fs::path& p) { WriteBytes(p, ""); }, true, 1, false},
        DamageCase{"CutInsideItsLastPage",
                   [](const fs::path& p) {
                     // The last page is the key index, so the cut leaves the rows on page 2 whole
                     // and Level still reads 3.
                     MakeSave(p);
                     fs::resize_file(p, fs::file_size(p) - 100);
                   },
                   true, 3, true},
        DamageCase{"IndexPageOverwritten",
                   [](const fs::path& p) {
                     MakeSave(p);
                     // Page 3 holds only the key index, which can be rebuilt from the rows on page
                     // 2.
                     OverwritePage(p, 3, '\x7f');
                   },
                   true, 3, true},
        DamageCase{"TablePageZeroed",
                   [](const fs::path& p) {
                     MakeSave(p);
                     // Page 2 holds the rows themselves. With them gone there is nothing to
                     // rebuild from, so the save is refused rather than replaced by an empty one.
                     OverwritePage(p, 2, '\0');
                   },
                   false, 0, false},
        DamageCase{"CutInsideItsHeader",
                   [](const fs::path& p) {
                     MakeSave(p);
                     // An SQLite file begins with a header of 100 bytes, so 60 bytes do not even
                     // hold that.
                     fs::resize_file(p, 60);
                   },
                   false, 0, false},
        DamageCase{"PlainText", [](const fs::path& p) { WriteBytes(p, std::string(4096, 'x')); }, false, 0,
                   false},
        DamageCase{"AnotherProgramsDatabase",
                   [](const fs::path& p) {
                     // A sound database, but without the store's table: it belongs to something
                     // else and must not be taken over.
                     Sql(p, "CREATE TABLE notes(id INTEGER, body TEXT); INSERT INTO notes VALUES(1,'x');");
                   },
                   false, 0, false},
        DamageCase{"TableOfAnotherShape",
                   [](const fs::path& p) { Sql(p, "CREATE TABLE kv(k TEXT, v TEXT, w INTEGER);"); }, false, 0,
                   false},
        DamageCase{"LeftoverLogOnADiskWithAFewKilobytesFree",
                   [](const fs::path& p) { KilledWalSave(p, false); }, false, 5, false, "disk is full",
                   [](const fs::path&) { return std::make_shared<testsupport::FullDisk>(4096); }},
        // The first open after a kill builds the log's index anew, which needs room.
        DamageCase{"LeftoverLogAndIndexOnAFullDisk", [](const fs::path& p) { KilledWalSave(p, true); }, false,
                   5, false, "disk is full",
                   [](const fs::path&) { return std::make_shared<testsupport::FullDisk>(0); }},
        DamageCase{"RepairOnAFullDisk",
                   [](const fs::path& p) {
                     // The same damage as in IndexPageOverwritten, which is repaired when there is
                     // room. Here the repair has to be refused without a trace and must succeed
                     // once the disk has space again.
                     MakeSave(p);
                     OverwritePage(p, 3, '\x7f');
                   },
                   false, 3, false, "disk is full",
                   [](const fs::path&) { return std::make_shared<testsupport::FullDisk>(0); }},
        DamageCase{"LockedByAnotherProgram", MakeSave, false, 3, false, "another program",
                   [](const fs::path& p) -> std::shared_ptr<void> {
                     sqlite3* db = nullptr;
                     sqlite3_open(p.string().c_str(), &db);
                     sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr,
                                  nullptr);
                     // Closing the connection rolls back its open transaction and frees the lock,
                     // so resetting the holder is enough to let the store in.
                     return std::shared_ptr<sqlite3>(db, [](sqlite3* d) { sqlite3_close(d); });
                   }},
        DamageCase{"LogIsAFolder",
                   [](const fs::path& p) {
                     WalSave(p);
                     // A folder now stands where SQLite would put its log. The snapshot lists it
                     // as "folder", so a store that removed it to get on would be caught.
                     fs::create_directory(fs::path(p).concat("-wal"));
                   },
                   false, 0, false, "save.db-wal' is a folder"},
        DamageCase{"EmptyBesideAWholeLog",
                   [](const fs::path& p) {
                     // A save made in WAL mode that was never folded into its file: the log holds every page.
                     const fs::path scratch = fs::path(p).concat(".scratch");
                     fs::create_directories(scratch);
                     sqlite3* db = nullptr;
                     sqlite3_open((scratch / "save.db").string().c_str(), &db);
                     sqlite3_exec(db,
                                  "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                                  "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
                                  "INSERT INTO kv VALUES('Level', 16), ('Balance', 6717);",
                                  nullptr, nullptr, nullptr);
                     // The log is copied while the connection is open, before closing can fold it
                     // in. The file beside it is then emptied, so Level 16 can only come from the
                     // log.
                     fs::copy_file(scratch / "save.db-wal", fs::path(p).concat("-wal"));
                     WriteBytes(p, "");
                     sqlite3_close(db);
                     fs::remove_all(scratch);
                   },
                   true, 16, true},
        DamageCase{"EmptyBesideAPartOfItsLog",
                   [](const fs::path& p) {
                     // Here the log holds only the pages changed after the checkpoint. With the
                     // file emptied, the remaining pages exist nowhere, so the save cannot be put
                     // together from the log as in the case above.
                     KilledWalSave(p, false);
                     fs::resize_file(p, 0);
                   },
                   false, 0, false, "empty"},
        DamageCase{"HotRollbackJournal",
                   [](const fs::path& p) {
                     MakeSave(p);
                     // A writer killed half way through its transaction leaves its journal hot.
                     const pid_t child = ::fork();
                     // The child leaves through _exit without a commit, a rollback or a close.
                     // That keeps the journal beside a half changed file; the next open must play
                     // it back, so Level reads 3 and not 99.
                     if (child == 0) {
                       sqlite3* db = nullptr;
                       sqlite3_open(p.string().c_str(), &db);
                       // A cache of a few pages spills the change into the file before the commit.
                       sqlite3_exec(
                           db,
                           "PRAGMA cache_size=1; BEGIN; UPDATE kv SET value = 99;"
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 300)"
                           " INSERT INTO kv SELECT 'k' || i, zeroblob(2000) FROM n;",
                           nullptr, nullptr, nullptr);
                       ::_exit(0);
                     }
                     int status = 0;
                     ::waitpid(child, &status, 0);
                     // Guards the case itself: without a journal on disk the test would only be
                     // opening an ordinary save.
                     ASSERT_TRUE(fs::exists(fs::path(p).concat("-journal")));
                   },
                   true, 3, false},
        DamageCase{"NoOneMayReadIt",
                   [](const fs::path& p) {
                     MakeSave(p);
                     fs::permissions(p, fs::perms::none);
                   },
                   false, 0, false, "permissions"},
        DamageCase{"ReadOnlyInWalMode",
                   [](const fs::path& p) {
                     WalSave(p);
                     // The rights are taken away only after the save is complete, since building
                     // it needs to write.
                     fs::permissions(p, fs::perms::owner_read | fs::perms::group_read);
                   },
                   false, 0, false, "read-only"},
        DamageCase{"DamagedInWalMode",
                   [](const fs::path& p) {
                     WalSave(p);
                     // Loses the rows as TablePageZeroed does, but in a WAL save, and the reason
                     // given is checked too.
                     OverwritePage(p, 2, '\0');
                   },
                   false, 0, false, "damaged beyond repair"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The counterpart of ReadOnlyInWalMode for a save with a rollback journal: everyone may read it,
// but a store that cannot write is no use to the game.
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
  // Leaves a working store with Balance 100 in the file and an empty log. Each test then starts
  // from the same pages, and `told` counts how often the store reports failing writes.
  void SetUp() override {
    store = SqliteStore::Open(dir.Path() / "save.db");
    ASSERT_NE(store, nullptr);
    store->onWritesFailing = [this](const std::string&) { ++told; };
    store->SetInt("Balance", 100);
    ASSERT_TRUE(store->ExecForTest("PRAGMA wal_checkpoint(TRUNCATE)"));
  }
  // SQLite does not lower the limit below the present size of the database, so this stops it at
  // its current pages. Changes that fit into those pages still succeed; whatever needs a new page
  // fails as on a full disk.
  void Fill() { ASSERT_TRUE(store->ExecForTest("PRAGMA max_page_count = 2")); }
  void Free() { ASSERT_TRUE(store->ExecForTest("PRAGMA max_page_count = 100000")); }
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

  Dir dir;
  std::unique_ptr<SqliteStore> store;
  int told = 0;
};

TEST_F(FullDiskTest, WritesThatBelongTogetherLandTogetherOrNotAtAll) {
  Fill();
  {
    StoreBatch claim(store.get());
    // This number would fit into an existing page if it were written alone. It must fail all the
    // same, because it shares the batch with the text below.
    store->SetInt("DailyCalendarLastDay", 2);
    store->SetString("DailyCalendarLastClaim", std::string(20000, '7'));  // needs pages the disk lacks
  }
  // The batch ended with the block above, so by now its commit has been tried and has failed.
  EXPECT_EQ(OnDisk("DailyCalendarLastDay"), "<none>") << "the day is not recorded without its claim time";
  EXPECT_EQ(store->GetInt("DailyCalendarLastDay", 0), 2) << "held in memory";
  EXPECT_EQ(store->PendingCount(), 2u);
}

TEST_F(FullDiskTest, HeldWritesAreRetriedAndThePlayerIsToldOnce) {
  LogCapture log;
  Fill();
  // Each text is longer than a page of 4096 bytes, so none of them fits. The letter changes with
  // the index: text 19 is made of 't'.
  for (int i = 0; i < 20; ++i) store->SetString(fmt::format("Big{}", i), std::string(5000, 'a' + i % 26));
  store->SetInt("Balance", 250);
  EXPECT_EQ(told, 1);
  EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
  EXPECT_EQ(store->GetInt("Balance", 0), 250);
  // The new Balance would have fitted by itself, but it waits behind the texts already held, so
  // the file keeps the 100 from SetUp.
  EXPECT_EQ(OnDisk("Balance"), "100");
  Free();
  // Freeing the space does nothing until the next write, which takes all the held ones along.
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
  // The long text needs new pages and fails; the Level after it is then held as well, which makes
  // two slots in use, one for each type.
  store->SetString("SaveDestroyTiles", std::string(20000, 'x'));
  store->SetInt("Level", 4);
  ASSERT_EQ(store->PendingCount(), 2u);
  Free();
  // Commits the two held writes and its own, leaving the slots free to be used again.
  store->SetInt("Balance", 300);
  ASSERT_EQ(store->PendingCount(), 0u);
  // Now the first slots are reused: an integer where a long text was, a text where a number was.
  store->SetInt("Tickets", 9);
  {
    // The batch keeps both writes held until the block ends, so the reads inside it meet held and
    // committed values side by side.
    StoreBatch two(store.get());
    store->SetString("DailyCalendarLastClaim", "2026-12-24T07:00:00");
    store->SetInt("LevelProgress", 120);
    EXPECT_EQ(store->GetInt("LevelProgress", 0), 120) << "read back while held";
    EXPECT_EQ(store->GetInt("Level", 0), 4) << "a committed key is not shadowed by a reused slot";
  }
  // Reads back each key written in this test from the file, so a value that leaked from an old
  // slot into another key would show up.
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

// A disk that really fills: the log cannot grow, so the commit itself fails, not one write in it.
TEST(SaveFaults, AFullDiskLineNamesTheWritesItHolds) {
  Dir dir;
  // Declared before the store, so it outlives it. The limit is -1 while writes have to succeed and
  // 0 while they have to fail.
  testsupport::FullDisk disk(-1);
  auto store = SqliteStore::Open(dir.Path() / "save.db");
  ASSERT_NE(store, nullptr);
  std::string told;
  store->onWritesFailing = [&](const std::string& reason) { told = reason; };
  store->SetInt("Balance", 100);
  LogCapture log;
  disk.SetFree(0);
  {
    // The two writes are committed together when the block ends, and that commit is what fails,
    // leaving both of them pending.
    StoreBatch sale(store.get());
    store->SetInt("Balance", 250);
    store->SetInt("LevelProgress", 40);
  }
  ASSERT_EQ(store->PendingCount(), 2u);
  EXPECT_TRUE(log.Contains("'Balance'")) << "the line says what is held";
  // A failing commit is not tied to one write, yet the line must name real keys rather than a
  // placeholder.
  EXPECT_FALSE(log.Contains("'?'"));
  EXPECT_NE(told.find("disk is full"), std::string::npos) << told;
  disk.SetFree(-1);
  store->SetInt("Level", 2);
  EXPECT_EQ(store->PendingCount(), 0u);
  // The store is closed first, so that the value read below comes from the file and not from its
  // memory.
  store.reset();
  auto reopened = SqliteStore::Open(dir.Path() / "save.db");
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->GetInt("Balance", 0), 250) << "nothing held was lost";
}

// On a small disk the log must not grow to megabytes for a save of a few pages.
TEST(SaveFaults, AShortSessionKeepsTheLogNearTheSaveSize) {
  Dir dir;
  auto store = SqliteStore::Open(dir.Path() / "save.db");
  ASSERT_NE(store, nullptr);
  std::uintmax_t largest = 0;
  std::error_code ec;
  // Small writes to one key, with a text of 3000 characters rewritten on every hundredth round, 30
  // times in all. The log grows with each commit although the save itself hardly does.
  for (int i = 0; i < 3000; ++i) {
    store->SetInt("Balance", i);
    if (i % 100 == 0)
      store->SetString("SaveDestroyTiles", std::string(3000, static_cast<char>('a' + i % 26)));
    // Measured after each round, because the limit is on the peak and a checkpoint may have shrunk
    // the log by the end. When the size cannot be read, file_size returns the largest possible
    // number, so a missing log fails the limit too.
    largest = std::max(largest, fs::file_size(dir.Path() / "save.db-wal", ec));
  }
  const std::uintmax_t save = fs::file_size(dir.Path() / "save.db");
  EXPECT_LE(save, 32u * 1024) << "a save of a few pages";
  EXPECT_LE(largest, 64u * 1024) << "the log stays within a few times the save's size";
}

/// What a player (or a cleaning tool) does to the data folder while the game runs.
struct Vanishing {
  const char* name;
  // Runs while the store has the save open. On POSIX systems an open file stays usable after its
  // name is gone, so writes to it could go on succeeding without reaching any file the player can
  // find.
  std::function<void(const fs::path& dir)> act;
  const char* said;
};

class VanishedSaveTest : public testing::TestWithParam<Vanishing> {};

TEST_P(VanishedSaveTest, IsToldOnceAndTheGameKeepsItsProgressInMemory) {
  const Vanishing& c = GetParam();
  Dir dir;
  auto store = SqliteStore::Open(dir.Path() / "save.db");
  ASSERT_NE(store, nullptr);
  int told = 0;
  std::string reason;
  store->onWritesFailing = [&](const std::string& r) {
    ++told;
    reason = r;
  };
  store->SetInt("Balance", 100);
  LogCapture log;
  c.act(dir.Path());
  // Listing a deleted folder would throw, so an empty map stands for it. The snapshot is taken
  // after the change and before the store writes again.
  const auto after = fs::exists(dir.Path()) ? Snapshot(dir.Path()) : std::map<std::string, std::string>{};
  // Twenty failing writes, ending with 219, must give a single report and a single error line.
  for (int i = 0; i < 20; ++i) store->SetInt("Balance", 200 + i);
  EXPECT_EQ(told, 1);
  EXPECT_NE(reason.find(c.said), std::string::npos) << reason;
  EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
  EXPECT_EQ(store->GetInt("Balance", 0), 219) << "the progress stays in memory";
  EXPECT_GT(store->PendingCount(), 0u);
  if (fs::exists(dir.Path())) {
    // One more write under another key, to show that the store neither makes the save anew nor
    // touches the file that replaced it.
    store->SetInt("Level", 2);
    EXPECT_EQ(Snapshot(dir.Path()), after) << "what took the save's place is left alone";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Store, VanishedSaveTest,
    testing::Values(Vanishing{"DataFolderDeleted", [](const fs::path& d) { fs::remove_all(d); }, "removed"},
                    Vanishing{"SaveDeleted",
                              [](const fs::path& d) {
                                // The log and its index go with the save. fs::remove only returns
                                // false for a file that is not there, so it does not matter which
                                // of them exist.
                                for (const char* f : {"save.db", "save.db-wal", "save.db-shm"})
                                  fs::remove(d / f);
                              },
                              "removed"},
                    Vanishing{"SaveReplaced",
                              [](const fs::path& d) {
                                // The copy has the same name and the same bytes but is another
                                // file, so comparing names or contents would not reveal the
                                // change. The old file is deleted only after the copy is made,
                                // which keeps its inode number from being given to the new one.
                                fs::rename(d / "save.db", d / "old.db");
                                fs::copy_file(d / "old.db", d / "save.db");
                                fs::remove(d / "old.db");
                              },
                              "replaced"}),
    [](const testing::TestParamInfo<Vanishing>& info) { return std::string(info.param.name); });

TEST(FolderLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  Dir dir;
  bool busy = false;
  auto first = FolderLock::Acquire(dir.Path(), &busy);
  ASSERT_NE(first, nullptr);
  // The second attempt comes from the same process, so the lock has to refuse a second holder
  // there too. `busy` tells this refusal from other failures.
  EXPECT_EQ(FolderLock::Acquire(dir.Path(), &busy), nullptr);
  EXPECT_TRUE(busy);
  // Destroying the holder releases the lock. The attempt after it must succeed, with the folder
  // still in place.
  first.reset();
  EXPECT_NE(FolderLock::Acquire(dir.Path(), &busy), nullptr);
}

TEST(FolderLockTest, RemovingOrReplacingItsFileLetsNoSecondHolderIn) {
  Dir dir;
  auto first = FolderLock::Acquire(dir.Path());
  ASSERT_NE(first, nullptr);
  std::error_code ignored;
  // The first holder stays alive throughout. A lock resting on this file alone would fail here,
  // since a second holder could create a new file and lock that one.
  fs::remove(dir.Path() / ".lock", ignored);
  bool busy = false;
  EXPECT_EQ(FolderLock::Acquire(dir.Path(), &busy), nullptr) << "a removed lock file";
  EXPECT_TRUE(busy);
  // Now a file of the right name exists again, but it is not the one that was there when the first
  // holder took the lock.
  WriteBytes(dir.Path() / ".lock", "");
  EXPECT_EQ(FolderLock::Acquire(dir.Path(), &busy), nullptr) << "a new lock file in its place";
}

}  // namespace
}  // namespace platform
