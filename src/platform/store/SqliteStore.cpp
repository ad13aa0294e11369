#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Log.h"

namespace platform {

namespace {

// Long enough to ride out a checkpoint by another connection, short enough not to stall a frame
// for long when the file is held elsewhere.
constexpr int kBusyTimeoutMs = 250;
// At start the game can wait a little longer for another program to let go of the save.
constexpr int kOpenBusyMs = 1000;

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

namespace fs = std::filesystem;

struct RawCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using RawDb = std::unique_ptr<sqlite3, RawCloser>;

/// What stopped SQLite, in words that say what is really wrong: a full disk, a lock or a
/// permission is never called damage.
struct Trouble {
  enum Kind { Damage, NoRoom, Locked, Denied, Other } kind = Other;
  std::string text;
};

/// A write that makes a file grow failed (past a file size limit the system says EFBIG, which
/// SQLite keeps to itself: its system error number stays 0).
bool GrowthFailed(int code) {
  return code == SQLITE_IOERR_WRITE || code == SQLITE_IOERR_TRUNCATE || code == SQLITE_IOERR_SHMSIZE;
}

bool FileSizeLimited() {
  rlimit limit{};
  return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
}

Trouble Explain(sqlite3* db, int code) {
  const int primary = code & 0xff;
  // SQLite keeps the system's error number only for failures of the file layer.
  const int sys =
      db && (primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN) ? sqlite3_system_errno(db) : 0;
  const std::string message = db ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  if (primary == SQLITE_FULL || sys == ENOSPC || sys == EDQUOT) return {Trouble::NoRoom, "the disk is full"};
  if (sys == EFBIG || (sys == 0 && GrowthFailed(code) && FileSizeLimited()))
    return {Trouble::NoRoom, "files may not grow past the size limit of this session (ulimit -f)"};
  if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
    return {Trouble::Locked, "another program is using it (database is locked)"};
  if (sys == EROFS) return {Trouble::Denied, "it lies on a read-only file system"};
  if (sys == EACCES || sys == EPERM || primary == SQLITE_PERM || primary == SQLITE_READONLY)
    return {Trouble::Denied,
            fmt::format("the system does not let the game use it ({})", sys ? std::strerror(sys) : message)};
  if (primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB) return {Trouble::Damage, message};
  if (primary == SQLITE_NOMEM) return {Trouble::Other, "the machine ran out of memory"};
  return {Trouble::Other, sys ? fmt::format("{} ({})", message, std::strerror(sys)) : message};
}

/// A refusal's reason: damage is beyond repair here, anything else is told as it is.
std::string Refusal(const Trouble& t) {
  return t.kind == Trouble::Damage ? fmt::format("it is damaged beyond repair ({})", t.text) : t.text;
}

fs::path Companion(const fs::path& path, const char* suffix) {
  fs::path p = path;
  return p += suffix;
}

std::uintmax_t SizeOrZero(const fs::path& p) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(p, ec);
  return ec ? 0 : size;
}

/// `path` as a URI SQLite reads (file:...), every byte outside the plain ones escaped.
std::string UriFor(const fs::path& path) {
  std::string uri = "file:";
  for (const unsigned char c : fs::absolute(path).string()) {
    if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri += fmt::format("%{:02X}", c);
    }
  }
  return uri;
}

/// Runs `sql` and collects the first column of every row; the result code (SQLITE_OK or why it
/// stopped part way).
int Collect(sqlite3* db, const char* sql, std::vector<std::string>* rows) {
  sqlite3_stmt* raw = nullptr;
  if (const int prepared = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr); prepared != SQLITE_OK) {
    sqlite3_finalize(raw);
    return sqlite3_extended_errcode(db);
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(raw)) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
    if (rows) rows->emplace_back(text ? text : "");
  }
  const int code = step == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(db);
  sqlite3_finalize(raw);
  return code;
}

/// "ok", or the first problem PRAGMA quick_check finds (or what stopped it).
Trouble QuickCheck(sqlite3* db) {
  std::vector<std::string> rows;
  if (const int code = Collect(db, "PRAGMA quick_check", &rows); code != SQLITE_OK) return Explain(db, code);
  if (rows.empty()) return {Trouble::Damage, "no answer from quick_check"};
  return {rows.front() == "ok" ? Trouble::Other : Trouble::Damage, rows.front()};
}

bool IsOk(const Trouble& t) {
  return t.kind == Trouble::Other && t.text == "ok";
}

/// "" when the file starts as an SQLite database does, else what it is.
std::string HeaderProblem(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return fmt::format("the system does not let the game read it ({})", std::strerror(errno));
  char header[16] = {};
  const ssize_t got = ::read(fd, header, sizeof header);
  ::close(fd);
  if (got != static_cast<ssize_t>(sizeof header) || std::memcmp(header, "SQLite format 3", 16) != 0)
    return "it is not an SQLite database";
  return "";
}

/// What the file's permissions keep the game from, as the end of a sentence about it; "" when
/// nothing. The bits count even for a user who could pass them (root): a file made read-only
/// was made so on purpose.
std::string AccessProblem(const fs::path& path) {
  std::error_code ec;
  const fs::perms perms = fs::status(path, ec).permissions();
  if (ec) return "";
  const bool read = (perms & fs::perms::owner_read) != fs::perms::none;
  const bool write = (perms & fs::perms::owner_write) != fs::perms::none;
  const unsigned bits = static_cast<unsigned>(perms) & 0777u;
  if (!read && !write)
    return fmt::format("may be neither read nor written (its permissions are {:03o})", bits);
  if (!read) return fmt::format("may not be read (its permissions are {:03o})", bits);
  if (!write) return "is read-only";
  if (::access(path.c_str(), R_OK | W_OK) != 0)
    return fmt::format("is out of the game's reach ({})", std::strerror(errno));
  return "";
}

/// A free name beside `path` for the copy of a damaged file.
fs::path DamagedName(const fs::path& path) {
  std::error_code ec;
  for (int n = 0;; ++n) {
    fs::path candidate = path;
    candidate += n == 0 ? ".damaged" : fmt::format(".damaged-{}", n);
    if (!fs::exists(candidate, ec)) return candidate;
  }
}

struct Inspection {
  /// Why the file is refused; empty when it may be used.
  std::string refusal;
  /// Damaged in a way a rebuild of its rows mends.
  bool needsRepair = false;
  /// A writer died half way through a transaction: its journal must be rolled back first.
  bool needsRollback = false;
};

/// Checks an existing file before anything may write to it, writing nothing itself when it can:
/// a file with no log or journal beside it is read as it lies, without the locks and the log
/// index a normal read makes beside it.
Inspection Inspect(const fs::path& path, bool alone, int busyMs) {
  Inspection r;
  if (r.refusal = HeaderProblem(path); !r.refusal.empty()) return r;
  const std::string target = alone ? UriFor(path) + "?immutable=1" : path.string();
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(target.c_str(), &raw,
                      SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX | (alone ? SQLITE_OPEN_URI : 0), nullptr);
  RawDb db(raw);
  if (opened != SQLITE_OK) {
    r.refusal = Refusal(Explain(db.get(), opened));
    return r;
  }
  sqlite3_busy_timeout(db.get(), busyMs);
  std::vector<std::string> names;
  if (const int code =
          Collect(db.get(), "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%'", &names);
      code != SQLITE_OK) {
    if (code == SQLITE_READONLY_ROLLBACK) {
      r.needsRollback = true;
      return r;
    }
    // A schema we cannot even list is damage no index rebuild mends.
    r.refusal = Refusal(Explain(db.get(), code));
    return r;
  }
  for (const std::string& name : names) {
    if (name != "kv") {
      r.refusal = fmt::format("it holds a table '{}' and is not this game's save", name);
      return r;
    }
  }
  if (!names.empty()) {
    std::vector<std::string> columns;
    if (const int code = Collect(db.get(), "SELECT name FROM pragma_table_info('kv')", &columns);
        code != SQLITE_OK) {
      r.refusal = Refusal(Explain(db.get(), code));
      return r;
    }
    if (columns != std::vector<std::string>{"key", "value"}) {
      r.refusal = "its table kv is not this game's";
      return r;
    }
  }
  const Trouble check = QuickCheck(db.get());
  if (check.kind != Trouble::Damage && !IsOk(check)) {
    r.refusal = Refusal(check);
  } else if (check.kind == Trouble::Damage) {
    LogWarning("Store: '{}' is damaged: {}", path.string(), check.text);
    r.needsRepair = true;
  }
  return r;
}

/// Rolls back the journal a killed writer left (SQLite does it on the first read-write look).
std::string RollBack(const fs::path& path, int busyMs) {
  sqlite3* raw = nullptr;
  const int opened =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  RawDb db(raw);
  if (opened != SQLITE_OK) return Refusal(Explain(db.get(), opened));
  sqlite3_busy_timeout(db.get(), busyMs);
  if (const int code = Collect(db.get(), "SELECT count(*) FROM sqlite_schema", nullptr); code != SQLITE_OK)
    return Refusal(Explain(db.get(), code));
  LogInfo("Store: '{}' had the journal of an unfinished write, which has been rolled back", path.string());
  return "";
}

/// Rebuilds the save from the rows of its table into the new file `fresh`: duplicate keys keep
/// their newest row and every index is built anew. Nothing (the text "ok") on success.
Trouble Rebuild(const fs::path& damaged, const fs::path& fresh) {
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(
      fresh.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  RawDb db(raw);
  if (opened != SQLITE_OK) return Explain(db.get(), opened);
  const std::string attach = fmt::format("ATTACH '{}?mode=ro' AS old", UriFor(damaged));
  for (const std::string& sql :
       {attach, std::string("CREATE TABLE kv(key TEXT PRIMARY KEY, value)"),
        std::string("INSERT OR REPLACE INTO kv(key, value) SELECT key, value FROM old.kv NOT INDEXED "
                    "WHERE key IS NOT NULL ORDER BY rowid"),
        std::string("DETACH old")}) {
    if (sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      return Explain(db.get(), sqlite3_extended_errcode(db.get()));
  }
  return QuickCheck(db.get());
}

/// Rebuilds a save whose file is empty from the log beside it, into `fresh`: SQLite would take
/// the empty file for a new save and throw the log away. Works when the log holds every page,
/// as it does for a save never folded into its file.
Trouble RecoverFromLog(const fs::path& path, const fs::path& fresh) {
  const fs::path log = Companion(path, "-wal");
  unsigned char header[32] = {};
  {
    std::ifstream in(log, std::ios::binary);
    in.read(reinterpret_cast<char*>(header), sizeof header);
    if (in.gcount() != static_cast<std::streamsize>(sizeof header))
      return {Trouble::Damage, "the log is cut short"};
  }
  auto word = [&](int at) {
    return std::uint32_t{header[at]} << 24 | std::uint32_t{header[at + 1]} << 16 |
           std::uint32_t{header[at + 2]} << 8 | std::uint32_t{header[at + 3]};
  };
  const std::uint32_t magic = word(0), pageSize = word(8);
  if ((magic != 0x377f0682 && magic != 0x377f0683) || pageSize < 512 || pageSize > 65536 ||
      (pageSize & (pageSize - 1)) != 0)
    return {Trouble::Damage, "the log is not an SQLite log"};
  // A copy beside it of a file one blank page long, which makes SQLite read the log: every page
  // the log holds comes from it.
  const fs::path work = Companion(path, ".recover");
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Companion(work, suffix), ec);
  Trouble result;
  {
    std::ofstream out(work, std::ios::binary);
    const std::string blank(pageSize, '\0');
    out.write(blank.data(), static_cast<std::streamsize>(blank.size()));
    out.close();
    if (!out) result = {Trouble::NoRoom, "the disk is full"};
  }
  if (result.text.empty()) {
    fs::copy_file(log, Companion(work, "-wal"), ec);
    result =
        ec ? Trouble{ec == std::errc::no_space_on_device ? Trouble::NoRoom : Trouble::Other, ec.message()}
           : Rebuild(work, fresh);
  }
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(Companion(work, suffix), ec);
  return result;
}

/// Moves the damaged file (and its log) aside as `copy` and puts the rebuilt `fresh` in its place.
std::string Replace(const fs::path& path, const fs::path& fresh, const fs::path& copy) {
  std::error_code ec;
  fs::copy_file(path, copy, ec);
  if (ec) return fmt::format("no copy of it could be kept ({})", ec.message());
  if (fs::exists(Companion(path, "-wal"), ec)) {
    fs::copy_file(Companion(path, "-wal"), Companion(copy, "-wal"), ec);
    if (ec) return fmt::format("no copy of its log could be kept ({})", ec.message());
  }
  fs::rename(fresh, path, ec);
  if (ec) return fmt::format("the repaired file could not take its place ({})", ec.message());
  // The old log belongs to the damaged file, which the copy keeps.
  fs::remove(Companion(path, "-wal"), ec);
  fs::remove(Companion(path, "-shm"), ec);
  return "";
}

/// Length of the path SQLite works with (absolute, links resolved as far as they go).
std::size_t FullPathLength(const fs::path& path) {
  std::error_code ec;
  fs::path full = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return (full.empty() ? path : full).string().size();
}

/// The save and the files SQLite keeps beside it.
constexpr const char* kSuffixes[] = {"", "-wal", "-shm", "-journal"};

}  // namespace

std::unique_ptr<SqliteStore> SqliteStore::Open(const fs::path& path, std::string* errorOut) {
  const std::string name = path.string();
  std::error_code ec;
  // What this open makes is taken away again when it refuses: a refused save's folder is left
  // exactly as it was.
  bool existed[std::size(kSuffixes)] = {};
  for (std::size_t i = 0; i < std::size(kSuffixes); ++i)
    existed[i] = fs::exists(fs::symlink_status(Companion(path, kSuffixes[i]), ec));
  auto refuse = [&](const std::string& why) -> std::unique_ptr<SqliteStore> {
    for (std::size_t i = 0; i < std::size(kSuffixes); ++i) {
      std::error_code ignored;
      if (!existed[i]) fs::remove(Companion(path, kSuffixes[i]), ignored);
    }
    LogError("Store: cannot use '{}': {}", name, why);
    if (errorOut) *errorOut = why;
    return nullptr;
  };
  // A link that leads nowhere would only make SQLite say it cannot open the file.
  if (fs::is_symlink(fs::symlink_status(path, ec)) && !fs::exists(path, ec))
    return refuse(
        fmt::format("it is a link to '{}', which does not exist", fs::read_symlink(path, ec).string()));
  if (const std::size_t length = FullPathLength(path); length > kMaxPathLength)
    return refuse(
        fmt::format("its path is {} characters long and SQLite opens at most {}; choose a data "
                    "folder with a shorter path",
                    length, kMaxPathLength));
  const bool exists = fs::exists(path, ec);
  if (exists && !fs::is_regular_file(path, ec)) return refuse("it is not a file");
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    const fs::path companion = Companion(path, suffix);
    const fs::file_status status = fs::status(companion, ec);
    if (!fs::exists(status)) continue;
    const std::string label = companion.filename().string();
    if (fs::is_directory(status))
      return refuse(fmt::format("'{}' is a folder where SQLite keeps the save's {}", label,
                                std::string_view(suffix) == "-journal" ? "journal" : "log"));
    if (!fs::is_regular_file(status)) return refuse(fmt::format("'{}' beside it is not a file", label));
    if (std::string why = AccessProblem(companion); !why.empty())
      return refuse(fmt::format("'{}' beside it {}", label, why));
  }
  if (exists) {
    if (std::string why = AccessProblem(path); !why.empty()) return refuse("the file " + why);
  }
  const std::uintmax_t logSize = SizeOrZero(Companion(path, "-wal"));
  const bool emptyFile = exists && SizeOrZero(path) == 0;
  fs::path damagedCopy;
  bool needsRepair = false;
  if (emptyFile && logSize > 0) {
    fs::path fresh = Companion(path, ".repair");
    fs::remove(fresh, ec);
    if (const Trouble t = RecoverFromLog(path, fresh); !IsOk(t)) {
      fs::remove(fresh, ec);
      if (t.kind != Trouble::Damage) return refuse(t.text);
      return refuse(
          fmt::format("the save file is empty and its log '{}' does not hold a whole save ({}); both "
                      "were left as they are",
                      Companion(path, "-wal").filename().string(), t.text));
    }
    damagedCopy = DamagedName(path);
    if (std::string problem = Replace(path, fresh, damagedCopy); !problem.empty()) {
      fs::remove(fresh, ec);
      return refuse(fmt::format("it is an empty file beside its log and {}", problem));
    }
    LogWarning(
        "Store: '{}' was an empty file beside its log and has been repaired from the log; both are kept "
        "as '{}'",
        name, damagedCopy.string());
  } else if (exists && !emptyFile) {
    const bool hasJournal = SizeOrZero(Companion(path, "-journal")) > 0;
    Inspection inspection = Inspect(path, logSize == 0 && !hasJournal, kOpenBusyMs);
    if (inspection.needsRollback) {
      if (std::string why = RollBack(path, kOpenBusyMs); !why.empty()) return refuse(why);
      inspection = Inspect(path, logSize == 0, kOpenBusyMs);
    }
    if (!inspection.refusal.empty()) return refuse(inspection.refusal);
    needsRepair = inspection.needsRepair;
  }
  if (needsRepair) {
    // Rebuilt beside it first: when that fails the damaged file is still exactly as it was.
    fs::path fresh = Companion(path, ".repair");
    fs::remove(fresh, ec);
    if (const Trouble t = Rebuild(path, fresh); !IsOk(t)) {
      fs::remove(fresh, ec);
      if (t.kind == Trouble::Damage) return refuse(Refusal(t));
      return refuse(fmt::format("it needs a repair and {}", t.text));
    }
    damagedCopy = DamagedName(path);
    if (std::string problem = Replace(path, fresh, damagedCopy); !problem.empty()) {
      fs::remove(fresh, ec);
      return refuse(fmt::format("it is damaged and {}", problem));
    }
    LogWarning("Store: '{}' was damaged and has been repaired; the damaged file is kept as '{}'", name,
               damagedCopy.string());
  }

  sqlite3* raw = nullptr;
  const int openResult = sqlite3_open_v2(
      name.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  DbHandle db(raw);  // SQLite may hand out a handle even when opening failed; it must be closed.
  if (openResult != SQLITE_OK) return refuse(Refusal(Explain(db.get(), openResult)));
  if (sqlite3_db_readonly(db.get(), "main") == 1) return refuse("the file is read-only");
  // Another program's lock may be let go in a moment; at start the game can wait that long.
  sqlite3_busy_timeout(db.get(), kOpenBusyMs);

  auto prepare = [&](std::string_view sql) -> Statement {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db.get(), sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement);
      return nullptr;
    }
    return Statement(statement);
  };
  auto failed = [&] { return refuse(Refusal(Explain(db.get(), sqlite3_extended_errcode(db.get())))); };

  // A save made just now holds nothing a power cut could lose: it is made without waiting for
  // the disk (the switch to WAL, the table), which is most of a first start's wait for the save.
  const bool madeNow = !exists;
  if (madeNow && sqlite3_exec(db.get(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
    return failed();
  // Only a file that passed every check is switched to WAL.
  {
    Statement journal = prepare("PRAGMA journal_mode=WAL");
    if (!journal || sqlite3_step(journal.get()) != SQLITE_ROW) return failed();
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(journal.get(), 0));
    if (mode == nullptr || std::string_view(mode) != "wal") {
      LogWarning("Store: '{}' runs in journal mode '{}' rather than WAL", name, mode ? mode : "?");
    }
  }

  // In WAL mode NORMAL still commits every write to the log before returning, which survives a
  // crash of the game; only a power cut may lose the newest writes, and never corrupts the file.
  // FULL would add an fsync to every write, and the game writes on every coin.
  // The log is folded back into the file every few pages and cut back after, so a save of a
  // few pages keeps a footprint of a few times its size (SQLite's default lets it reach 4 MB).
  const std::string setup = fmt::format(
      "PRAGMA synchronous={}; PRAGMA wal_autocheckpoint={}; PRAGMA journal_size_limit={};"
      "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value);",
      madeNow ? "OFF" : "NORMAL", kLogPages, kLogBytes);
  if (sqlite3_exec(db.get(), setup.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return failed();
  if (madeNow && sqlite3_exec(db.get(), "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK)
    return failed();
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

  Statement select = prepare("SELECT value FROM kv WHERE key = ?1");
  Statement upsert = prepare(
      "INSERT INTO kv(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value");
  // Prepared once: the game commits on every coin, and parsing these each time shows up.
  Statement begin = prepare("BEGIN IMMEDIATE");
  Statement commit = prepare("COMMIT");
  Statement rollback = prepare("ROLLBACK");
  if (!select || !upsert || !begin || !commit || !rollback) return failed();
  struct stat identity {};
  if (::stat(name.c_str(), &identity) != 0)
    return refuse(fmt::format("it vanished as it was opened ({})", std::strerror(errno)));
  auto store = std::unique_ptr<SqliteStore>(new SqliteStore(path, std::move(db), std::move(select),
                                                            std::move(upsert), std::move(begin),
                                                            std::move(commit), std::move(rollback)));
  store->damagedCopy_ = std::move(damagedCopy);
  store->device_ = identity.st_dev;
  store->inode_ = identity.st_ino;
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

void SqliteStore::SkipDiskFlushes() {
  if (sqlite3_exec(db_.get(), "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) != SQLITE_OK)
    LogWarning("Store: '{}' keeps flushing to disk ({})", path_.string(), sqlite3_errmsg(db_.get()));
}

int SqliteStore::DiskFlushLevel() const {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_.get(), "PRAGMA synchronous", -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return -1;
  }
  const int level = sqlite3_step(raw) == SQLITE_ROW ? sqlite3_column_int(raw, 0) : -1;
  sqlite3_finalize(raw);
  return level;
}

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
  return ReadInt(key, def);
}

int SqliteStore::CommittedInt(std::string_view key, int def) {
  if (Whereabouts() != nullptr) return def;
  return ReadInt(key, def);
}

int SqliteStore::ReadInt(std::string_view key, int def) {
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

const char* SqliteStore::Whereabouts() const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return "removed";
  if (st.st_dev != device_ || st.st_ino != inode_) return "replaced by another file";
  return nullptr;
}

std::string SqliteStore::HeldKeys() const {
  if (pendingCount_ == 0) return "nothing";
  std::string keys = fmt::format("'{}'", pending_[0].key);
  if (pendingCount_ > 1) keys += fmt::format(" and {} more", pendingCount_ - 1);
  return keys;
}

void SqliteStore::HoldWrites(const std::string& reason, const std::string& line) {
  // A full disk fails every write; one line per run of failures is enough.
  if (!writeFailing_ || reason != holdReason_) LogError("Store: {}", line);
  writeFailing_ = true;
  holdReason_ = reason;
  if (!told_) {
    told_ = true;
    if (onWritesFailing) onWritesFailing(reason);
  }
}

bool SqliteStore::Flush() {
  if (pendingCount_ == 0) return true;
  // Writes into a file that is no longer the save at its path would be lost at the next start,
  // and could land on top of another game's save.
  if (const char* where = Whereabouts()) {
    gone_ = true;
    const std::string reason = fmt::format("the save file was {} while the game ran", where);
    HoldWrites(reason,
               fmt::format("the save '{}' was {} while the game ran; {} writes are kept in memory and not "
                           "written anywhere",
                           path_.string(), where, pendingCount_));
    return false;
  }
  if (gone_) {
    gone_ = false;
    LogInfo("Store: the save '{}' is back", path_.string());
  }
  sqlite3* db = db_.get();
  // Everything held goes in one transaction, so writes that belong together land together.
  bool ok = Run(begin_.get());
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
        break;
      }
    }
  }
  if (ok) ok = Run(commit_.get());
  if (ok) {
    // The slots keep their buffers for the next writes.
    pendingCount_ = 0;
    if (writeFailing_) LogInfo("Store: '{}' takes writes again; nothing was lost", path_.string());
    writeFailing_ = false;
    holdReason_.clear();
    return true;
  }
  const std::string reason = Explain(db, sqlite3_extended_errcode(db)).text;
  if (!sqlite3_get_autocommit(db)) Run(rollback_.get());
  HoldWrites(reason,
             fmt::format("writing {} to '{}' failed: {}; {} writes are kept in memory and retried (further "
                         "failures are not logged until a write succeeds)",
                         HeldKeys(), path_.string(), reason, pendingCount_));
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
