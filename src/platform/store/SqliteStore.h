#pragma once
// The key-value store on an SQLite file: table kv(key TEXT PRIMARY KEY, value), WAL journal.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// Integers are stored as INTEGER and texts as TEXT; each write (or batch) is its own committed
/// transaction, so a crash at any moment keeps every write that returned. A write that cannot be
/// committed (full disk) stays in memory, is read back, and is retried with the next write.
/// Single-threaded use only.
class SqliteStore final : public KeyValueStore {
 public:
  /// Opens or creates the database at `path`; nullptr (with the reason logged and put in `error`)
  /// when that fails. An existing file is checked first: one that is not this game's save, is
  /// read-only or is damaged beyond repair is refused and left exactly as it was; a damaged one
  /// that SQLite can rebuild is repaired, with a copy of the damaged file kept beside it.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path, std::string* error = nullptr);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key, int def) override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view def) override;
  void SetString(std::string_view key, std::string_view value) override;
  void BeginBatch() override;
  void EndBatch() override;

  /// Commits the writes still held in memory; true when none is left.
  bool Flush();
  /// Writes held in memory because the file would not take them.
  std::size_t PendingCount() const { return pendingCount_; }
  /// Called once, on the first write the file would not take (the game tells the player).
  std::function<void(const std::string& reason)> onWritesFailing;

  const std::filesystem::path& Path() const { return path_; }
  /// Where the damaged file was copied when Open repaired it; empty otherwise.
  const std::filesystem::path& DamagedCopy() const { return damagedCopy_; }
  /// Runs SQL on the store's connection (tests: a page limit that acts as a full disk).
  bool ExecForTest(const std::string& sql);

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;
  /// A write held until it is committed. Slots are reused, each key taking back its own slot, so
  /// a game that writes the same few keys allocates nothing once they have been seen; the text
  /// buffer outlives a switch to a number.
  struct Pending {
    std::string key;
    bool isText = false;
    std::int64_t number = 0;
    std::string text;
  };

  SqliteStore(std::filesystem::path path, DbHandle db, Statement select, Statement upsert, Statement begin,
              Statement commit, Statement rollback);

  /// The held write of `key`, or null.
  Pending* FindPending(std::string_view key);
  /// Runs a prepared statement that returns no rows; true when it did.
  bool Run(sqlite3_stmt* statement);

  /// Steps the select for `key`; true when a row is ready to read (the caller resets it).
  bool FindRow(std::string_view key);
  /// The slot that holds the next write of `key` until it is committed.
  Pending& Hold(std::string_view key);
  void WarnWrongType(std::string_view key, std::string_view held, std::string_view asked);

  std::filesystem::path path_;
  std::filesystem::path damagedCopy_;
  // Declared before the statements so that it is closed after they are finalized.
  DbHandle db_;
  Statement select_;
  Statement upsert_;
  Statement begin_;
  Statement commit_;
  Statement rollback_;
  /// The first pendingCount_ slots hold writes not yet committed.
  std::vector<Pending> pending_;
  std::size_t pendingCount_ = 0;
  /// Keys that each keep a slot of their own (the game writes a few dozen).
  static constexpr std::size_t kOwnSlots = 128;
  std::set<std::string, std::less<>> warnedKeys_;
  int batchDepth_ = 0;
  bool writeFailing_ = false;
  bool told_ = false;
};

}  // namespace platform
