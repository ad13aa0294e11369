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
/// committed (full disk, the save removed from under the game) stays in memory, is read back, and
/// is retried with the next write. Single-threaded use only.
class SqliteStore final : public KeyValueStore {
 public:
  /// The longest save path SQLite opens (its journal's name must fit in 512 characters).
  static constexpr std::size_t kMaxPathLength = 504;
  /// The log is folded back into the file once it holds this many pages...
  static constexpr int kLogPages = 8;
  /// ...and cut back to this many bytes after, so a small save keeps a small footprint.
  static constexpr long long kLogBytes = 64 * 1024;

  /// Opens or creates the database at `path`; nullptr (with the reason logged and put in `error`)
  /// when that fails. An existing file is checked first: one that is not this game's save, is
  /// read-only or is damaged beyond repair is refused, and nothing is written into its folder; a
  /// full disk, another program's lock or a permission is told as what it is, never as damage. A
  /// damaged file that SQLite can rebuild (or an empty one beside a whole log) is repaired, with a
  /// copy of what was there kept beside it.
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

  /// Stops waiting for the disk at each fold of the log into the file (PRAGMA synchronous=OFF):
  /// for headless runs, whose saves are scratch and whose speed the disk's flushes would set. A
  /// crash of the game still loses nothing; only a power cut may.
  void SkipDiskFlushes();
  /// How the file waits for the disk: SQLite's synchronous level (0 off, 1 normal, 2 full), or -1.
  int DiskFlushLevel() const;
  /// Commits the writes still held in memory; true when none is left.
  bool Flush();
  /// Writes held in memory because the file would not take them.
  std::size_t PendingCount() const { return pendingCount_; }
  /// Called once, on the first write the file would not take (the game tells the player).
  std::function<void(const std::string& reason)> onWritesFailing;
  /// Why writes are held now (empty when none is): "the disk is full" and the like.
  const std::string& HoldReason() const { return holdReason_; }
  /// The value the file holds for `key`, ignoring writes held in memory: what a later start
  /// finds (the default when the save was removed).
  int CommittedInt(std::string_view key, int def);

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
  /// The file's integer for `key` (writes held in memory aside).
  int ReadInt(std::string_view key, int def);
  /// Why the save at the path is no longer the file the store has open; null while it is.
  const char* Whereabouts() const;
  /// Holds the writes: one log line per run of failures, and the player told once.
  void HoldWrites(const std::string& reason, const std::string& line);
  /// "'Balance'" or "'Balance' and 2 more": the writes held.
  std::string HeldKeys() const;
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
  std::string holdReason_;
  /// The file opened, to notice the save at the path was removed or replaced.
  std::uint64_t device_ = 0;
  std::uint64_t inode_ = 0;
  bool gone_ = false;
};

}  // namespace platform
