#pragma once
// The key-value store on an SQLite file: table kv(key TEXT PRIMARY KEY, value), WAL journal.

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "platform/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

/// Integers are stored as INTEGER and texts as TEXT; each write is its own committed transaction,
/// so a crash at any moment keeps every write that returned. Single-threaded use only.
class SqliteStore final : public KeyValueStore {
 public:
  /// Opens or creates the database at `path`; nullptr (with the reason logged) when that fails.
  static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& path);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key, int def) override;
  void SetInt(std::string_view key, int value) override;
  std::string GetString(std::string_view key, std::string_view def) override;
  void SetString(std::string_view key, std::string_view value) override;

  const std::filesystem::path& Path() const { return path_; }

 private:
  struct DbCloser {
    void operator()(sqlite3* db) const;
  };
  struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const;
  };
  using DbHandle = std::unique_ptr<sqlite3, DbCloser>;
  using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

  SqliteStore(std::filesystem::path path, DbHandle db, Statement select, Statement upsert);

  /// Steps the select for `key`; true when a row is ready to read (the caller resets it).
  bool FindRow(std::string_view key);
  /// Steps the bound upsert and reports a failure.
  void CommitUpsert(std::string_view key);
  void WarnWrongType(std::string_view key, std::string_view held, std::string_view asked);

  std::filesystem::path path_;
  // Declared before the statements so that it is closed after they are finalized.
  DbHandle db_;
  Statement select_;
  Statement upsert_;
  std::set<std::string, std::less<>> warnedKeys_;
  bool writeFailing_ = false;
};

}  // namespace platform
