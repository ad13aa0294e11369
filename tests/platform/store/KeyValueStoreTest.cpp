/*
 * Runs one set of contract tests against the in-memory and the SQLite store through their common
 * KeyValueStore interface, then tests of the SQLite file alone: its format, its failures and its
 * durability. Each typed test gets a backend of its own, which says whether its store opened,
 * hands it out and can plant a raw value behind its back. For SQLite that planting, and the
 * looking under the store, goes through a second connection to the same file. The last test kills
 * a forked writer and compares the file with the writes it had confirmed over a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Raw = MemoryStore::Value;

/// A fresh directory under the system temp folder, removed with its contents at the end.
class TempDir {
 public:
  // The pid keeps apart test processes running at the same time, and the counter keeps apart the
  // objects within one process: the second directory made by process 812 ends in "-812-1". Failing
  // to create the directory throws, so a test cannot go on without one.
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = fs::temp_directory_path() / fmt::format("orefall-store-{}-{}", ::getpid(), counter++);
    std::error_code ignored;
    fs::remove_all(path_, ignored);  // left over from an earlier run that shared this pid
    fs::create_directories(path_);
  }
  ~TempDir() {
    // The overload taking an error code does not throw for file errors, which matters in a
    // destructor.
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  // A copy would remove the same directory a second time, while the other object may still be
  // using it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

/// A second, plain connection to a store's file, to look under the store and to plant values the
/// game never writes.
class RawDb {
 public:
  // Without the create flag a missing file is an error rather than a new empty database. The
  // handle is taken over even when opening failed, because SQLite usually hands one out then too
  // and it still has to be closed.
  explicit RawDb(const fs::path& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    db_.reset(raw);
  }

  // The error code belongs to the latest call on the connection, so this tells about the open only
  // when it is asked before any other statement runs.
  bool Ok() const { return db_ && sqlite3_errcode(db_.get()) == SQLITE_OK; }

  // Exactly one alternative of the value is bound. For std::monostate none of the branches
  // applies, parameter 2 stays unbound, and SQLite stores NULL.
  void Put(std::string_view key, const Raw& value) {
    Statement statement = Prepare("INSERT OR REPLACE INTO kv(key, value) VALUES(?1, ?2)");
    // The length is passed because a string_view need not end in a zero byte, and SQLITE_TRANSIENT
    // makes SQLite take its own copy.
    sqlite3_bind_text(statement.get(), 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (const auto* i = std::get_if<std::int64_t>(&value)) sqlite3_bind_int64(statement.get(), 2, *i);
    if (const auto* d = std::get_if<double>(&value)) sqlite3_bind_double(statement.get(), 2, *d);
    if (const auto* s = std::get_if<std::string>(&value)) {
      sqlite3_bind_text(statement.get(), 2, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(statement.get()), SQLITE_DONE) << sqlite3_errmsg(db_.get());
  }

  /// The first column of the first row of `sql` (one text parameter bound to ?1) as text.
  std::string Query(const char* sql, std::string_view param = {}) {
    Statement statement = Prepare(sql);
    // With an empty `param` nothing is bound, so statements without a parameter can use the same
    // method.
    if (!param.empty()) {
      sqlite3_bind_text(statement.get(), 1, param.data(), static_cast<int>(param.size()), SQLITE_TRANSIENT);
    }
    // A missing row and a NULL value give different markers, so a failed expectation shows which
    // of the two it met.
    if (sqlite3_step(statement.get()) != SQLITE_ROW) return "<no row>";
    // SQLite turns numbers into text here, so a count of 2 comes back as "2". The pointer belongs
    // to the statement, and the returned string copies the bytes before the statement is
    // finalized.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    return text != nullptr ? text : "<null>";
  }

  void Exec(const char* sql) {
    EXPECT_EQ(sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_.get());
  }

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  using Statement = std::unique_ptr<sqlite3_stmt, Finalizer>;

  // A failed prepare is recorded but does not stop the test. The statement is then null, which
  // SQLite answers with a misuse code: Put reports a second failure and Query returns "<no row>".
  Statement Prepare(const char* sql) {
    sqlite3_stmt* statement = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db_.get(), sql, -1, &statement, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_.get());
    return Statement(statement);
  }

  std::unique_ptr<sqlite3, Closer> db_;
};

// --- The same contract for both stores ---

struct MemoryBackend {
  MemoryStore store;
  bool Ready() const { return true; }
  KeyValueStore& Store() { return store; }
  void PutRaw(std::string_view key, const Raw& value) { store.SetRaw(key, value); }
};

// The order of the members matters: the directory must exist before the store opens a file in it,
// and on destruction the store closes before the directory is removed.
struct SqliteBackend {
  TempDir dir;
  std::unique_ptr<SqliteStore> store = SqliteStore::Open(dir.Path() / "save.db");
  bool Ready() const { return store != nullptr; }
  KeyValueStore& Store() { return *store; }
  // The extra connection lives only for this statement, so the value is committed and the
  // connection closed before the store reads again.
  void PutRaw(std::string_view key, const Raw& value) { RawDb(store->Path()).Put(key, value); }
};

// Gives the typed tests a readable name in place of their index in the type list.
struct BackendNames {
  template <class T>
  static std::string GetName(int) {
    return std::is_same_v<T, MemoryBackend> ? "Memory" : "Sqlite";
  }
};

// GoogleTest builds a new fixture for each test, so each one starts with an empty store. The
// assertion in SetUp keeps a test body from running when the store did not open, since Store()
// dereferences it unchecked.
template <class Backend>
class KeyValueStoreTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(backend.Ready()); }
  KeyValueStore& Store() { return backend.Store(); }

  Backend backend;
};

using Backends = testing::Types<MemoryBackend, SqliteBackend>;
TYPED_TEST_SUITE(KeyValueStoreTest, Backends, BackendNames);

TYPED_TEST(KeyValueStoreTest, IntegersRoundTripAndOverwrite) {
  // The list holds both ends of the int range and both signs. The default 12345 is not in it, so a
  // read that fell back to the default cannot pass for a stored value.
  for (int value : {50, 0, -1, 1, INT_MIN, INT_MAX, 7}) {
    this->Store().SetInt("Balance", value);
    EXPECT_EQ(this->Store().GetInt("Balance", 12345), value);
  }
}

TYPED_TEST(KeyValueStoreTest, TextsRoundTripAndOverwrite) {
  // The text with a zero byte is three bytes long and would come back as "a" if it were handled as
  // a C string. The empty text comes last, so it must replace the long one and still read as
  // stored, not as "default".
  const std::vector<std::string> texts = {
      "2024-05-01 12:00:00",  R"({"Items":[{"x":1}]})", "Z\xC3\xBCrich \xE2\x9B\x8F",
      std::string("a\0b", 3), std::string(100000, 'x'), "",
  };
  for (const std::string& text : texts) {
    this->Store().SetString("FreeSpinTime", text);
    EXPECT_EQ(this->Store().GetString("FreeSpinTime", "default"), text);
  }
  // An empty view may carry a null pointer; it is still the empty text, not a missing value.
  this->Store().SetString("TimeAvaibleMiniGame", std::string_view{});
  EXPECT_EQ(this->Store().GetString("TimeAvaibleMiniGame", "default"), "");
}

TYPED_TEST(KeyValueStoreTest, MissingKeyReadsDefault) {
  LogCapture log;
  EXPECT_EQ(this->Store().GetInt("Level", 1), 1);
  EXPECT_EQ(this->Store().GetInt("Slot_0", -1), -1);
  EXPECT_EQ(this->Store().GetString("SaveDestroyTiles", ""), "");
  EXPECT_EQ(this->Store().GetString("FreeSpinTime", "never"), "never");
  // Keys are exact texts: another case is another key.
  this->Store().SetInt("balance", 3);
  EXPECT_EQ(this->Store().GetInt("Balance", 50), 50);
  EXPECT_EQ(log.CountLevel(spdlog::level::warn), 0) << "a missing key is normal, not worth a warning";
}

TYPED_TEST(KeyValueStoreTest, WrongTypeReadsDefaultAndWarnsOncePerKey) {
  struct Case {
    const char* what;
    Raw raw;
    bool askInt;
  };
  // These are values a lenient conversion would let through: 2.0 and "12" look like ints, and 2^40
  // cut to 32 bits would read as 0. In the other direction SQLite itself would gladly give the
  // integer 7 as the text "7".
  const std::vector<Case> cases = {
      {"real asked as int", 1.5, true},
      {"whole real asked as int", 2.0, true},
      {"numeric text asked as int", std::string("12"), true},
      {"null asked as int", std::monostate{}, true},
      {"64-bit integer asked as int", std::int64_t{1} << 40, true},
      {"integer asked as text", std::int64_t{7}, false},
      {"real asked as text", 0.25, false},
      {"null asked as text", std::monostate{}, false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    // Each case has a key of its own, so a warning already given for one case cannot silence the
    // next.
    const std::string key = fmt::format("bad_{}", i);
    this->backend.PutRaw(key, c.raw);
    // Capturing starts after the value is planted and afresh for each case, so the counts cover
    // only the three reads below.
    LogCapture log;
    for (int read = 0; read < 3; ++read) {
      if (c.askInt) {
        EXPECT_EQ(this->Store().GetInt(key, -9), -9);
      } else {
        EXPECT_EQ(this->Store().GetString(key, "def"), "def");
      }
    }
    EXPECT_EQ(log.CountLevel(spdlog::level::warn), 1);
    EXPECT_EQ(log.Count(key), 1) << "the warning names the key";
    // A proper write replaces the bad value.
    if (c.askInt) {
      this->Store().SetInt(key, 4);
      EXPECT_EQ(this->Store().GetInt(key, -9), 4);
    } else {
      this->Store().SetString(key, "fine");
      EXPECT_EQ(this->Store().GetString(key, "def"), "fine");
    }
  }
}

TYPED_TEST(KeyValueStoreTest, IntAndTextShareOneValuePerKey) {
  this->Store().SetInt("k", 5);
  this->Store().SetString("k", "5");
  // The text "5" is not parsed back into a number. The latest write decides the type of the key,
  // and asking for the other type gives the default.
  EXPECT_EQ(this->Store().GetInt("k", -1), -1);
  EXPECT_EQ(this->Store().GetString("k", ""), "5");
  this->Store().SetInt("k", 6);
  EXPECT_EQ(this->Store().GetString("k", "none"), "none");
  EXPECT_EQ(this->Store().GetInt("k", -1), 6);
}

TYPED_TEST(KeyValueStoreTest, KeysAndTextsWithQuotesOrSqlAreStoredLiterally) {
  const std::vector<std::string> keys = {
      "it's", "say \"hi\"", "x'); DROP TABLE kv; --", "' OR '1'='1", "%_*?", "Slot_0", "", "semi;colon",
  };
  // Each key gets its own number, from 100 for "it's" up to 107 for "semi;colon", so a key that
  // reached another key's row would show the wrong one.
  for (std::size_t i = 0; i < keys.size(); ++i) this->Store().SetInt(keys[i], static_cast<int>(i) + 100);
  this->Store().SetString("note", "'); DELETE FROM kv; --");
  // The reads come after all the writes. Had any key or text been run as SQL, the rows would be
  // gone and the reads would give -1.
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(this->Store().GetInt(keys[i], -1), static_cast<int>(i) + 100) << keys[i];
  }
  EXPECT_EQ(this->Store().GetString("note", ""), "'); DELETE FROM kv; --");
  EXPECT_EQ(this->Store().GetInt("' OR '1'='1x", -1), -1) << "a key is matched exactly, never as a pattern";
}

// --- SQLite only: the file, its format and its durability ---

class SqliteStoreTest : public testing::Test {
 protected:
  fs::path DbPath() const { return dir.Path() / "save.db"; }

  TempDir dir;
};

TEST_F(SqliteStoreTest, ValuesSurviveClosingAndReopening) {
  {
    // The inner block destroys the store, so the values below must come from the file and not from
    // the memory of the first store.
    auto store = SqliteStore::Open(DbPath());
    ASSERT_NE(store, nullptr);
    store->SetInt("Balance", 2500);
    store->SetInt("Slot_3", -1);
    store->SetString("SaveDestroyTiles", R"({"Items":[]})");
    // A second write to the same key: the reopened file must give 2600, not the earlier 2500.
    store->SetInt("Balance", 2600);
  }
  auto store = SqliteStore::Open(DbPath());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(store->GetInt("Balance", 50), 2600);
  EXPECT_EQ(store->GetInt("Slot_3", 0), -1);
  EXPECT_EQ(store->GetString("SaveDestroyTiles", ""), R"({"Items":[]})");
  EXPECT_EQ(store->GetInt("Level", 1), 1);
}

// A new save is made without waiting for the disk, then every save waits as a player's must;
// only a run that asks for it (a headless one in a scratch folder) stops waiting.
TEST_F(SqliteStoreTest, EverySaveWaitsForTheDiskUnlessTheRunSkipsIt) {
  constexpr int kOff = 0, kNormal = 1;
  {
    auto made = SqliteStore::Open(DbPath());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->DiskFlushLevel(), kNormal) << "a save made just now";
    made->SetInt("Balance", 50);
  }
  auto reopened = SqliteStore::Open(DbPath());
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(reopened->DiskFlushLevel(), kNormal) << "a save opened again";
  reopened->SkipDiskFlushes();
  EXPECT_EQ(reopened->DiskFlushLevel(), kOff);
  reopened->SetInt("Balance", 60);
  // Skipping the flushes changes how long a write waits, not whether the store takes it.
  EXPECT_EQ(reopened->GetInt("Balance", 0), 60);
}

TEST_F(SqliteStoreTest, FileHoldsIntegersAsIntegerAndTextsAsTextInWalMode) {
  auto store = SqliteStore::Open(DbPath());
  ASSERT_NE(store, nullptr);
  store->SetInt("Balance", 50);
  // The text looks like a number on purpose: it stays "text" in the file only if neither the
  // binding nor the column turns it into an integer.
  store->SetString("FreeSpinTime", "12");
  RawDb raw(DbPath());
  ASSERT_TRUE(raw.Ok());
  EXPECT_EQ(raw.Query("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(raw.Query("SELECT typeof(value) FROM kv WHERE key = ?1", "Balance"), "integer");
  EXPECT_EQ(raw.Query("SELECT typeof(value) FROM kv WHERE key = ?1", "FreeSpinTime"), "text");
  // Two writes, two rows: the store keeps no rows of its own in this table.
  EXPECT_EQ(raw.Query("SELECT count(*) FROM kv"), "2");
}

TEST_F(SqliteStoreTest, OpenFailsWithALoggedErrorForAnUnusablePath) {
  const fs::path notADatabase = dir.Path() / "notes.txt";
  // The temporary stream closes at the end of the statement, so all 4096 bytes are in the file
  // before the store tries to open it.
  std::ofstream(notADatabase) << std::string(4096, 'x');
  const fs::path folder = dir.Path() / "folder";
  fs::create_directories(folder);
  for (const fs::path& path : {dir.Path() / "missing" / "save.db", notADatabase, folder}) {
    SCOPED_TRACE(path.string());
    LogCapture log;
    EXPECT_EQ(SqliteStore::Open(path), nullptr);
    EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
    EXPECT_EQ(log.Count(path.string()), 1) << "the error names the file";
  }
  EXPECT_EQ(fs::file_size(notADatabase), 4096u) << "a foreign file is left alone";
}

TEST_F(SqliteStoreTest, FailedWritesAreLoggedOncePerRunOfFailures) {
  auto store = SqliteStore::Open(DbPath());
  ASSERT_NE(store, nullptr);
  // A write that succeeds first, so that the failures below begin from a working store and the
  // file holds a 1 that must not be read back.
  store->SetInt("Balance", 1);
  LogCapture log;
  {
    RawDb other(DbPath());
    other.Exec("BEGIN EXCLUSIVE");  // holds the write lock, so the store's writes time out
    store->SetInt("Balance", 2);
    store->SetInt("Balance", 3);
    EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
    EXPECT_EQ(store->GetInt("Balance", 0), 3) << "a write the file did not take reads back from memory";
    // Both failed writes went to the same key, and the later one took the place of the earlier, so
    // one entry is pending and not two.
    EXPECT_EQ(store->PendingCount(), 1u);
    // The lock must be gone before the next write, which then carries the held Balance to the file
    // along with Level.
    other.Exec("ROLLBACK");
  }
  store->SetInt("Level", 4);
  EXPECT_EQ(store->PendingCount(), 0u) << "the next write commits what was held";
  EXPECT_EQ(log.CountLevel(spdlog::level::err), 1);
  store.reset();
  RawDb raw(DbPath());
  EXPECT_EQ(raw.Query("SELECT value FROM kv WHERE key = ?1", "Balance"), "3");
  EXPECT_EQ(raw.Query("SELECT value FROM kv WHERE key = ?1", "Level"), "4");
}

TEST_F(SqliteStoreTest, KilledWriterLosesNoConfirmedWriteAndLeavesASoundFile) {
  // The writer is killed after about 300 confirmations, far short of the million writes it would
  // make, so the kill lands while it is busy.
  constexpr std::size_t kKillAfter = 300;
  constexpr int kMaxWrites = 1000000;
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  // The fork comes before any store is opened, because an SQLite connection must not be carried
  // across a fork.
  const pid_t child = ::fork();
  ASSERT_NE(child, -1);
  if (child == 0) {
    // The writer: confirm each write only after the store has returned from it.
    ::close(fds[0]);
    auto store = SqliteStore::Open(DbPath());
    // _exit leaves at once, without running the parent's destructors or test teardown in the
    // child. Otherwise the child could remove the directory the parent still needs. The exit codes
    // 3 and 4 tell a failed open from a failed confirmation.
    if (!store) ::_exit(3);
    for (int i = 0; i < kMaxWrites; ++i) {
      store->SetInt(fmt::format("key_{}", i), i);
      // So few bytes go into a pipe in one piece, so the reader does not see half a number.
      if (::write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) ::_exit(4);
    }
    ::_exit(0);
  }
  ::close(fds[1]);
  // The parent has closed its own writing end above. Only then does a read report the end of the
  // pipe once the child is dead; otherwise the draining loop after the kill would wait forever.
  std::vector<int> confirmed;
  int i = 0;
  while (confirmed.size() < kKillAfter && ::read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) {
    confirmed.push_back(i);
  }
  ::kill(child, SIGKILL);
  // Confirmations already in the pipe were sent before the kill and count as well.
  while (::read(fds[0], &i, sizeof i) == static_cast<ssize_t>(sizeof i)) confirmed.push_back(i);
  ::close(fds[0]);
  int status = 0;
  // Waiting for the child makes sure it has ended, and with it its last write and its locks,
  // before the file is examined.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer stopped by itself, exit status " << status;
  ASSERT_GE(confirmed.size(), kKillAfter);

  {
    RawDb raw(DbPath());
    ASSERT_TRUE(raw.Ok());
    EXPECT_EQ(raw.Query("PRAGMA integrity_check"), "ok");
    // At most the one write in flight at the kill may be there unconfirmed.
    const int rows = std::stoi(raw.Query("SELECT count(*) FROM kv"));
    // With 412 confirmed writes, for example, the file may hold 412 or 413 rows.
    EXPECT_GE(rows, static_cast<int>(confirmed.size()));
    EXPECT_LE(rows, static_cast<int>(confirmed.size()) + 1);
  }
  auto store = SqliteStore::Open(DbPath());
  ASSERT_NE(store, nullptr);
  for (std::size_t n = 0; n < confirmed.size(); ++n) {
    // The numbers arrive without gaps from 0, so the position n gives both the key and the value
    // to expect.
    ASSERT_EQ(confirmed[n], static_cast<int>(n));
    ASSERT_EQ(store->GetInt(fmt::format("key_{}", n), -1), static_cast<int>(n)) << "confirmed write lost";
  }
}

}  // namespace
}  // namespace platform
