#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"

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

namespace {

struct RawCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using RawDb = std::unique_ptr<sqlite3, RawCloser>;

/// Runs `sql` and collects the first column of every row; false (with SQLite's message in
/// `error`) when it fails part way.
bool Collect(sqlite3* db, const char* sql, std::vector<std::string>* rows, std::string* error) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    *error = sqlite3_errmsg(db);
    sqlite3_finalize(raw);
    return false;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (rows) rows->emplace_back(text ? text : "");
  }
  if (step != SQLITE_DONE) *error = sqlite3_errmsg(db);
  sqlite3_finalize(raw);
  return step == SQLITE_DONE;
}

/// "ok", or the first problem PRAGMA quick_check finds (or the error that stopped it).
std::string QuickCheck(sqlite3* db) {
  std::vector<std::string> rows;
  std::string error;
  if (!Collect(db, "PRAGMA quick_check", &rows, &error)) return error.empty() ? "unreadable" : error;
  if (rows.empty()) return "no answer from quick_check";
  return rows.front();
}

bool HasSqliteHeader(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  char header[16] = {};
  in.read(header, sizeof header);
  return in.gcount() == static_cast<std::streamsize>(sizeof header) &&
         std::memcmp(header, "SQLite format 3", 16) == 0;
}

/// A free name beside `path` for the copy of a damaged file.
std::filesystem::path DamagedName(const std::filesystem::path& path) {
  std::error_code ec;
  for (int n = 0;; ++n) {
    std::filesystem::path candidate = path;
    candidate += n == 0 ? ".damaged" : fmt::format(".damaged-{}", n);
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

/// Checks an existing file before anything may write to it: "" when it is a sound save (or a
/// repairable one, in which case `needsRepair` is set), else why it is refused.
std::string Inspect(const std::filesystem::path& path, bool* needsRepair) {
  *needsRepair = false;
  if (!HasSqliteHeader(path)) return "it is not an SQLite database";
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(path.string().c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  RawDb db(raw);
  if (opened != SQLITE_OK) return db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened);
  std::vector<std::string> names;
  std::string error;
  if (!Collect(db.get(), "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", &names, &error)) {
    // A schema we cannot even list is damage no index rebuild mends.
    return fmt::format("it is damaged beyond repair ({})", error);
  }
  for (const std::string& name : names) {
    if (name != "kv") return fmt::format("it holds a table '{}' and is not this game's save", name);
  }
  if (!names.empty()) {
    std::vector<std::string> columns;
    if (!Collect(db.get(), "SELECT name FROM pragma_table_info('kv')", &columns, &error))
      return fmt::format("it is damaged beyond repair ({})", error);
    if (columns != std::vector<std::string>{"key", "value"}) return "its table kv is not this game's";
  }
  const std::string check = QuickCheck(db.get());
  if (check != "ok") {
    LogWarning("Store: '{}' is damaged: {}", path.string(), check);
    *needsRepair = true;
  }
  return "";
}

/// Rebuilds the save from the rows of its table into the new file `fresh`: duplicate keys keep
/// their newest row and every index is built anew. "" on success, else what stopped it.
std::string Rebuild(const std::filesystem::path& damaged, const std::filesystem::path& fresh) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(fresh.string().c_str(), &raw,
                                     SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                     nullptr);
  RawDb db(raw);
  if (opened != SQLITE_OK) return db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(opened);
  char* uri = sqlite3_mprintf("file:%s?mode=ro", damaged.string().c_str());
  const std::string attach = fmt::format("ATTACH '{}' AS old", std::string(uri ? uri : ""));
  sqlite3_free(uri);
  auto exec = [&](const std::string& sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &message);
    std::string text = result == SQLITE_OK ? "" : (message ? message : sqlite3_errstr(result));
    sqlite3_free(message);
    return text;
  };
  for (const std::string& sql :
       {attach, std::string("CREATE TABLE kv(key TEXT PRIMARY KEY, value)"),
        std::string("INSERT OR REPLACE INTO kv(key, value) SELECT key, value FROM old.kv NOT INDEXED "
                    "WHERE key IS NOT NULL ORDER BY rowid"),
        std::string("DETACH old")}) {
    if (std::string e = exec(sql); !e.empty()) return e;
  }
  const std::string check = QuickCheck(db.get());
  return check == "ok" ? "" : check;
}

/// Moves the damaged file (and its log) aside as `copy` and puts the rebuilt `fresh` in its place.
std::string Replace(const std::filesystem::path& path, const std::filesystem::path& fresh,
                    const std::filesystem::path& copy) {
  std::error_code ec;
  auto withSuffix = [](std::filesystem::path p, const char* suffix) { return p += suffix; };
  std::filesystem::copy_file(path, copy, ec);
  if (ec) return fmt::format("no copy of it could be kept ({})", ec.message());
  if (std::filesystem::exists(withSuffix(path, "-wal"), ec)) {
    std::filesystem::copy_file(withSuffix(path, "-wal"), withSuffix(copy, "-wal"), ec);
    if (ec) return fmt::format("no copy of its log could be kept ({})", ec.message());
  }
  std::filesystem::rename(fresh, path, ec);
  if (ec) return fmt::format("the repaired file could not take its place ({})", ec.message());
  // The old log belongs to the damaged file, which the copy keeps.
  std::filesystem::remove(withSuffix(path, "-wal"), ec);
  std::filesystem::remove(withSuffix(path, "-shm"), ec);
  return "";
}

bool OwnerCannotWrite(const std::filesystem::path& path) {
  std::error_code ec;
  const auto perms = std::filesystem::status(path, ec).permissions();
  return !ec && (perms & std::filesystem::perms::owner_write) == std::filesystem::perms::none;
}

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& path, std::string* errorOut) {
  const std::string name = path.string();
  auto refuse = [&](const std::string& why) -> std::unique_ptr<SqliteStore> {
    LogError("Store: cannot use '{}': {}", name, why);
    if (errorOut) *errorOut = why;
    return nullptr;
  };
  std::error_code ec;
  const bool exists = std::filesystem::exists(path, ec);
  if (exists && !std::filesystem::is_regular_file(path, ec)) return refuse("it is not a file");
  const bool hasContent = exists && std::filesystem::file_size(path, ec) > 0;
  bool needsRepair = false;
  if (hasContent) {
    if (std::string why = Inspect(path, &needsRepair); !why.empty()) return refuse(why);
  }
  if (exists && OwnerCannotWrite(path)) return refuse("the file is read-only");
  std::filesystem::path damagedCopy;
  if (needsRepair) {
    // Rebuilt beside it first: when that fails the damaged file is still exactly as it was.
    std::filesystem::path fresh = path;
    fresh += ".repair";
    std::filesystem::remove(fresh, ec);
    if (std::string problem = Rebuild(path, fresh); !problem.empty()) {
      std::filesystem::remove(fresh, ec);
      return refuse(fmt::format("it is damaged beyond repair ({})", problem));
    }
    damagedCopy = DamagedName(path);
    if (std::string problem = Replace(path, fresh, damagedCopy); !problem.empty()) {
      std::filesystem::remove(fresh, ec);
      return refuse(fmt::format("it is damaged and {}", problem));
    }
    LogWarning("Store: '{}' was damaged and has been repaired; the damaged file is kept as '{}'", name,
               damagedCopy.string());
  }

  sqlite3* raw = nullptr;
  const int openResult = sqlite3_open_v2(
      name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  DbHandle db(raw);  // SQLite may hand out a handle even when opening failed; it must be closed.
  if (openResult != SQLITE_OK) return refuse(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(openResult));
  if (sqlite3_db_readonly(db.get(), "main") == 1) return refuse("the file is read-only");
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  auto prepare = [&](std::string_view sql) -> Statement {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement);
      return nullptr;
    }
    return Statement(statement);
  };

  // Only a file that passed every check is switched to WAL.
  {
    Statement journal = prepare("PRAGMA journal_mode=WAL");
    if (!journal || sqlite3_step(journal.get()) != SQLITE_ROW) return refuse(sqlite3_errmsg(db.get()));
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
  if (schemaResult != SQLITE_OK) return refuse(errorText ? errorText.get() : sqlite3_errstr(schemaResult));

  Statement select = prepare("SELECT value FROM kv WHERE key = ?1");
  Statement upsert = prepare(
      "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  // Prepared once: the game commits on every coin, and parsing these each time shows up.
  Statement begin = prepare("BEGIN IMMEDIATE");
  Statement commit = prepare("COMMIT");
  Statement rollback = prepare("ROLLBACK");
  if (!select || !upsert || !begin || !commit || !rollback) return refuse(sqlite3_errmsg(db.get()));
  auto store = std::unique_ptr<SqliteStore>(new SqliteStore(path, std::move(db), std::move(select),
                                                            std::move(upsert), std::move(begin),
                                                            std::move(commit), std::move(rollback)));
  store->damagedCopy_ = std::move(damagedCopy);
  return store;
}

SqliteStore::SqliteStore(std::filesystem::path path, DbHandle db, Statement select, Statement upsert,
                         Statement begin, Statement commit, Statement rollback)
    : path_(std::move(path)),
      db_(std::move(db)),
      select_(std::move(select)),
      upsert_(std::move(upsert)),
      begin_(std::move(begin)),
      commit_(std::move(commit)),
      rollback_(std::move(rollback)) {}

SqliteStore::~SqliteStore() {
  if (pendingCount_ > 0 && !Flush())
    LogError("Store: {} writes to '{}' could not be saved", pendingCount_, path_.string());
}

SqliteStore::Pending* SqliteStore::FindPending(std::string_view key) {
  for (std::size_t i = 0; i < pendingCount_; ++i)
    if (pending_[i].key == key) return &pending_[i];
  return nullptr;
}

bool SqliteStore::Run(sqlite3_stmt* statement) {
  const int result = sqlite3_step(statement);
  sqlite3_reset(statement);
  return result == SQLITE_DONE;
}

int SqliteStore::GetInt(std::string_view key, int def) {
  if (Pending* held = FindPending(key)) {
    if (!held->isText) return static_cast<int>(held->number);
    WarnWrongType(key, "a text", "an integer");
    return def;
  }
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
  Pending& slot = Hold(key);
  slot.isText = false;
  slot.number = value;
  if (batchDepth_ == 0) Flush();
}

std::string SqliteStore::GetString(std::string_view key, std::string_view def) {
  if (Pending* held = FindPending(key)) {
    if (held->isText) return held->text;
    WarnWrongType(key, "an integer", "a text");
    return std::string(def);
  }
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
  Pending& slot = Hold(key);
  slot.isText = true;
  slot.text.assign(value.data(), value.size());  // reuses the slot's buffer
  if (batchDepth_ == 0) Flush();
}

void SqliteStore::BeginBatch() { ++batchDepth_; }

void SqliteStore::EndBatch() {
  if (batchDepth_ == 0) {
    LogWarning("Store: EndBatch without BeginBatch ignored");
    return;
  }
  if (--batchDepth_ == 0) Flush();
}

SqliteStore::Pending& SqliteStore::Hold(std::string_view key) {
  if (Pending* held = FindPending(key)) return *held;
  // The key's slot from an earlier write keeps a buffer as long as its last text.
  for (std::size_t i = pendingCount_; i < pending_.size(); ++i) {
    if (pending_[i].key != key) continue;
    if (i != pendingCount_) std::swap(pending_[i], pending_[pendingCount_]);
    return pending_[pendingCount_++];
  }
  // A new key gets a slot of its own while there are few; beyond that, slots change hands.
  if (pendingCount_ == pending_.size() || pending_.size() < kOwnSlots) {
    pending_.emplace_back();
    if (pending_.size() - 1 != pendingCount_) std::swap(pending_.back(), pending_[pendingCount_]);
  }
  Pending& slot = pending_[pendingCount_++];
  slot.key.assign(key.data(), key.size());
  return slot;
}

bool SqliteStore::Flush() {
  if (pendingCount_ == 0) return true;
  sqlite3* db = db_.get();
  // Everything held goes in one transaction, so writes that belong together land together.
  bool ok = Run(begin_.get());
  std::string_view failedKey;
  if (ok) {
    for (std::size_t i = 0; i < pendingCount_; ++i) {
      const Pending& held = pending_[i];
      ResetOnExit reset(upsert_.get());
      BindText(upsert_.get(), 1, held.key);
      if (held.isText) {
        BindText(upsert_.get(), 2, held.text);
      } else {
        sqlite3_bind_int64(upsert_.get(), 2, held.number);
      }
      if (sqlite3_step(upsert_.get()) != SQLITE_DONE) {
        ok = false;
        failedKey = held.key;
        break;
      }
    }
  } else {
    failedKey = pending_[0].key;
  }
  if (ok) ok = Run(commit_.get());
  if (ok) {
    // The slots keep their buffers for the next writes.
    pendingCount_ = 0;
    if (writeFailing_) LogInfo("Store: '{}' takes writes again; nothing was lost", path_.string());
    writeFailing_ = false;
    return true;
  }
  const std::string reason = sqlite3_errmsg(db);
  if (!sqlite3_get_autocommit(db)) Run(rollback_.get());
  // A full disk fails every write; one line per run of failures is enough.
  if (!writeFailing_) {
    LogError(
        "Store: writing '{}' to '{}' failed: {}; {} writes are kept in memory and retried (further "
        "failures are not logged until a write succeeds)",
        failedKey.empty() ? "?" : failedKey, path_.string(), reason, pendingCount_);
  }
  writeFailing_ = true;
  if (!told_) {
    told_ = true;
    if (onWritesFailing) onWritesFailing(reason);
  }
  return false;
}

bool SqliteStore::ExecForTest(const std::string& sql) {
  return sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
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

void SqliteStore::WarnWrongType(std::string_view key, std::string_view held, std::string_view asked) {
  if (!warnedKeys_.emplace(key).second) return;
  LogWarning("Store: key '{}' holds {} where {} was asked; using the default", key, held, asked);
}

}  // namespace platform
