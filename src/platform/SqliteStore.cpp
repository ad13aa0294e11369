#include "platform/SqliteStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <limits>

#include "platform/Log.h"

namespace platform {

namespace {

// Long enough to ride out a checkpoint by another connection, short enough not to stall a frame
// for long when the file is held elsewhere.
constexpr int kBusyTimeoutMs = 250;

/// Resets a statement and drops its bindings when the scope ends, so no read transaction stays
/// open and no bound pointer outlives the call.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  // An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
  const char* data = text.data() != nullptr ? text.data() : "";
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view TypeName(int type) {
  switch (type) {
    case SQLITE_INTEGER:
      return "an integer";
    case SQLITE_FLOAT:
      return "a real";
    case SQLITE_TEXT:
      return "a text";
    case SQLITE_BLOB:
      return "a blob";
    default:
      return "null";
  }
}

}  // namespace

void SqliteStore::DbCloser::operator()(sqlite3* db) const {
  sqlite3_close_v2(db);
}

void SqliteStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const {
  sqlite3_finalize(statement);
}

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path) {
  const std::string name = path.string();
  sqlite3* raw = nullptr;
  const int openResult = sqlite3_open_v2(
      name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  DbHandle db(raw);  // SQLite may hand out a handle even when opening failed; it must be closed.
  if (openResult != SQLITE_OK) {
    LogError("Store: cannot open '{}': {}", name, db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(openResult));
    return nullptr;
  }
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  auto prepare = [&](std::string_view sql) -> Statement {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
      LogError("Store: cannot use '{}': {}", name, sqlite3_errmsg(db.get()));
      sqlite3_finalize(statement);
      return nullptr;
    }
    return Statement(statement);
  };

  // The first statement reads the file, so a file that is not a database fails here.
  {
    Statement journal = prepare("PRAGMA journal_mode=WAL");
    if (!journal) return nullptr;
    if (sqlite3_step(journal.get()) != SQLITE_ROW) {
      LogError("Store: cannot use '{}': {}", name, sqlite3_errmsg(db.get()));
      return nullptr;
    }
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
    if (mode == nullptr || std::string_view(mode) != "wal") {
      LogWarning("Store: '{}' runs in journal mode '{}' rather than WAL", name, mode ? mode : "?");
    }
  }

  // In WAL mode NORMAL still commits every write to the log before returning, which survives a
  // crash of the game; only a power cut may lose the newest writes, and never corrupts the file.
  // FULL would add an fsync to every write, and the game writes on every coin.
  char* error = nullptr;
  const int schemaResult = sqlite3_exec(db.get(),
                                        "PRAGMA synchronous=NORMAL;"
                                        "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value);",
                                        nullptr, nullptr, &error);
  std::unique_ptr<char, decltype(&sqlite3_free)> errorText(error, &sqlite3_free);
  if (schemaResult != SQLITE_OK) {
    LogError("Store: cannot use '{}': {}", name, errorText ? errorText.get() : sqlite3_errstr(schemaResult));
    return nullptr;
  }

  Statement select = prepare("SELECT value FROM kv WHERE key = ?1");
  Statement upsert = prepare(
      "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  if (!select || !upsert) return nullptr;
  return std::unique_ptr<SqliteStore>(
      new SqliteStore(path, std::move(db), std::move(select), std::move(upsert)));
}

SqliteStore::SqliteStore(std::filesystem::path path, DbHandle db, Statement select, Statement upsert)
    : path_(std::move(path)), db_(std::move(db)), select_(std::move(select)), upsert_(std::move(upsert)) {}

SqliteStore::~SqliteStore() = default;

int SqliteStore::GetInt(std::string_view key, int def) {
  ResetOnExit reset(select_.get());
  if (!FindRow(key)) return def;
  const int type = sqlite3_column_type(select_.get(), 0);
  if (type != SQLITE_INTEGER) {
    WarnWrongType(key, TypeName(type), "an integer");
    return def;
  }
  const std::int64_t value = sqlite3_column_int64(select_.get(), 0);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
    WarnWrongType(key, "an integer beyond 32 bits", "an integer");
    return def;
  }
  return static_cast<int>(value);
}

void SqliteStore::SetInt(std::string_view key, int value) {
  ResetOnExit reset(upsert_.get());
  BindText(upsert_.get(), 1, key);
  sqlite3_bind_int64(upsert_.get(), 2, value);
  CommitUpsert(key);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view def) {
  ResetOnExit reset(select_.get());
  if (!FindRow(key)) return std::string(def);
  const int type = sqlite3_column_type(select_.get(), 0);
  if (type != SQLITE_TEXT) {
    WarnWrongType(key, TypeName(type), "a text");
    return std::string(def);
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select_.get(), 0));
  const int size = sqlite3_column_bytes(select_.get(), 0);
  return text != nullptr ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  ResetOnExit reset(upsert_.get());
  BindText(upsert_.get(), 1, key);
  BindText(upsert_.get(), 2, value);
  CommitUpsert(key);
}

bool SqliteStore::FindRow(std::string_view key) {
  BindText(select_.get(), 1, key);
  const int result = sqlite3_step(select_.get());
  if (result == SQLITE_ROW) return true;
  if (result != SQLITE_DONE) {
    LogWarning("Store: reading '{}' from '{}' failed: {}; using the default", key, path_.string(),
               sqlite3_errmsg(db_.get()));
  }
  return false;
}

void SqliteStore::CommitUpsert(std::string_view key) {
  // Outside an explicit transaction the step commits before it returns.
  if (sqlite3_step(upsert_.get()) == SQLITE_DONE) {
    writeFailing_ = false;
    return;
  }
  // A full disk fails every write; one line per run of failures is enough.
  if (!writeFailing_) {
    LogError(
        "Store: writing '{}' to '{}' failed: {} (further failures are not logged until a write succeeds)",
        key, path_.string(), sqlite3_errmsg(db_.get()));
  }
  writeFailing_ = true;
}

void SqliteStore::WarnWrongType(std::string_view key, std::string_view held, std::string_view asked) {
  if (!warnedKeys_.emplace(key).second) return;
  LogWarning("Store: key '{}' holds {} where {} was asked; using the default", key, held, asked);
}

}  // namespace platform
