// Starts the game refuses with one clear line and exit 2, touching nothing of the save.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/store/FolderLock.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::TempDir;

// Each Refusal row pairs a way of preparing a data folder with the command line and the words
// expected on stderr. The single parameterised test prepares the folder, runs the real executable
// as a child process, then compares exit code, output and the bytes of the save. The helpers build
// saves in particular states: plain, killed in play, or locked by another process. Whatever
// prepare returns has to outlive the child process, since letting go of it ends the obstacle.
struct Refusal {
  // Also becomes the test's name suffix, so it must be unique and made of characters GoogleTest
  // accepts there, without spaces.
  const char* name;
  // Prepares the data folder; may return a holder kept alive while the game starts.
  std::function<std::shared_ptr<void>(const fs::path& data)> prepare;
  // Passes an empty string to --data and takes precedence over dataOption.
  bool emptyDataOption;
  // A fragment looked for anywhere in stderr, not the whole message.
  const char* said;
  std::vector<std::string> extraArgs = {};
  // The folder given to --data when it is not the prepared one itself.
  std::function<fs::path(const fs::path& data)> dataOption = {};
  long long fileSizeLimit = -1;
};

/// A save as a game killed in play leaves it: its last changes only in the log beside it.
void KilledSave(const fs::path& dir) {
  // The database is built in a subfolder so that SQLite's own cleanup on close touches these files
  // and not the copies.
  const fs::path scratch = dir / "scratch";
  fs::create_directories(scratch);
  sqlite3* db = nullptr;
  sqlite3_open((scratch / "save.db").string().c_str(), &db);
  // The truncating checkpoint moves the table and first rows into save.db and empties the log.
  // With automatic checkpoints off, the later update stays in the log: save.db alone says Balance
  // 151, while save.db with its log says 6717.
  sqlite3_exec(db,
               "PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
               "INSERT INTO kv VALUES('Level', 3), ('Balance', 151);"
               "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint=0;"
               "UPDATE kv SET value = 6717 WHERE key = 'Balance';",
               nullptr, nullptr, nullptr);
  // Both files must be copied while the connection is open, because closing the last connection
  // would fold the log into the database and delete it.
  fs::copy_file(scratch / "save.db", dir / "save.db");
  fs::copy_file(scratch / "save.db-wal", dir / "save.db-wal");
  sqlite3_close(db);
  fs::remove_all(scratch);
}

/// Another program holding the save locked until the holder is let go.
std::shared_ptr<void> LockedInAnotherProcess(const fs::path& save) {
  // The child sends one byte through this pipe after its BEGIN EXCLUSIVE, so the parent does not
  // go on before the lock has been requested.
  int ready[2];
  if (::pipe(ready) != 0) return nullptr;
  // A separate process has to hold the lock: POSIX file locks belong to a process and drop when it
  // closes any descriptor of that file, which Bytes does in the test process.
  const pid_t child = ::fork();
  if (child == 0) {
    sqlite3* db = nullptr;
    sqlite3_open(save.c_str(), &db);
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr);
    const char yes = 1;
    (void)!::write(ready[1], &yes, 1);
    ::pause();
    ::_exit(0);
  }
  // Blocks until the child's byte arrives.
  char got = 0;
  (void)!::read(ready[0], &got, 1);
  ::close(ready[0]);
  ::close(ready[1]);
  // The pointer is null, yet a shared_ptr built with a deleter still runs it when the last owner
  // lets go. Killing the child releases its lock, and waiting for it leaves no zombie.
  return std::shared_ptr<void>(nullptr, [child](void*) {
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
  });
}

// No log mode is set and the connection is closed, so everything ends up in save.db and a case can
// put its own obstacle beside it.
void PlainSave(const fs::path& dir) {
  sqlite3* db = nullptr;
  sqlite3_open((dir / "save.db").string().c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value); INSERT INTO kv VALUES('Level', 16);",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

// A file that cannot be opened reads as an empty string, which is why the test checks existence
// separately.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(StartRefusalTest, ExitsWithOneLineAndLeavesTheSaveAlone) {
  const Refusal& c = GetParam();
  TempDir dir;
  const fs::path data(dir.path());
  // Declared after dir and therefore destroyed before it, so a lock or child process is gone by
  // the time the temporary folder is cleaned up.
  std::shared_ptr<void> holder = c.prepare(data);
  const fs::path save = data / "save.db";
  // In cases without a save, the later existence check turns into a check that the refused start
  // created none.
  const bool had = fs::exists(save);
  const std::string before = had ? Bytes(save) : "";
  const std::string given = c.emptyDataOption ? ""
                            : c.dataOption    ? c.dataOption(data).string()
                                              : data.string();
  std::vector<std::string> args = {"--headless", "--seconds", "5", "--data", given};
  args.insert(args.end(), c.extraArgs.begin(), c.extraArgs.end());
  auto r = RunProcess(OREFALL_EXE, args, {}, c.fileSizeLimit);
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  // The store may log its reason as well; the player reads the one line the game prints.
  size_t lines = 0;
  for (size_t at = r.err.find("orefall: "); at != std::string::npos; at = r.err.find("orefall: ", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << r.err;
  EXPECT_EQ(fs::exists(save), had);
  if (had) {
    // Comparing inside EXPECT_TRUE keeps a failure from printing the binary contents of both
    // files.
    EXPECT_TRUE(Bytes(save) == before) << "the save is left as it was";
  }
  // Gives the owner back the write permission that ReadOnlySave removed. The error code overload
  // keeps cases without a save from throwing here.
  std::error_code ignored;
  fs::permissions(save, fs::perms::owner_all, fs::perm_options::add, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Start, StartRefusalTest,
    testing::Values(Refusal{"EmptyDataFolderName", [](const fs::path&) { return std::shared_ptr<void>(); },
                            true, "--data needs a folder"},
                    Refusal{"ReadOnlySave",
                            [](const fs::path& d) {
                              // The temporary stream closes at the end of this statement, so the
                              // file exists before its permissions change.
                              std::ofstream(d / "save.db") << "";
                              fs::permissions(d / "save.db", fs::perms::owner_read);
                              return std::shared_ptr<void>();
                            },
                            false, "read-only"},
                    Refusal{"SaveDamagedBeyondRepair",
                            [](const fs::path& d) {
                              std::string page(4096, '\0');
                              std::string header = "SQLite format 3";
                              // Converting the literal to a string dropped its terminating zero,
                              // which is part of SQLite's 16-byte signature. 16 bytes plus 84 of
                              // filler make the 100-byte database header, so the file is
                              // recognised as SQLite but its header fields are junk.
                              header.push_back('\0');
                              std::ofstream(d / "save.db", std::ios::binary)
                                  << header << std::string(84, '\x7f') << page;
                              return std::shared_ptr<void>();
                            },
                            false, "damaged beyond repair"},
                    Refusal{"AlreadyRunning",
                            [](const fs::path& d) -> std::shared_ptr<void> {
                              // The test process itself holds the lock, through the returned
                              // holder, while the game starts.
                              return platform::FolderLock::Acquire(d);
                            },
                            false, "already running"},
                    Refusal{"AlreadyRunningAndItsLockFileDeleted",
                            [](const fs::path& d) -> std::shared_ptr<void> {
                              auto lock = platform::FolderLock::Acquire(d);
                              std::error_code ignored;
                              // Removing the name does not release the lock already held, but a
                              // newly created .lock would be a different file, so locking that one
                              // alone would not reveal the first holder.
                              fs::remove(d / ".lock", ignored);
                              return lock;
                            },
                            false, "already running"},
                    Refusal{"SaveLockedByAnotherProgram",
                            [](const fs::path& d) -> std::shared_ptr<void> {
                              PlainSave(d);
                              return LockedInAnotherProcess(d / "save.db");
                            },
                            false, "another program is using it"},
                    Refusal{"SavesLogIsAFolder",
                            [](const fs::path& d) {
                              PlainSave(d);
                              // Takes the name SQLite would use for the log of save.db.
                              fs::create_directory(d / "save.db-wal");
                              return std::shared_ptr<void>();
                            },
                            false, "'save.db-wal' is a folder"},
                    Refusal{"LeftoverLogOnASmallDisk",
                            [](const fs::path& d) {
                              // Runs in the test process, before the 16 * 1024 limit is handed to
                              // RunProcess, so the limit does not get in the way of preparing the
                              // files.
                              KilledSave(d);
                              return std::shared_ptr<void>();
                            },
                            false,
                            "size limit",
                            {},
                            {},
                            16 * 1024},
                    Refusal{"DataFolderIsALinkToNowhere",
                            [](const fs::path& d) {
                              // The target is never created, so the link exists but resolves to
                              // nothing.
                              fs::create_directory_symlink(d / "nowhere", d / "link");
                              return std::shared_ptr<void>();
                            },
                            false,
                            "a link to",
                            {},
                            [](const fs::path& d) { return d / "link"; }},
                    Refusal{"DataFolderPathTooLong",
                            [](const fs::path&) { return std::shared_ptr<void>(); },
                            false,
                            "characters long",
                            {},
                            [](const fs::path& d) {
                              // Each step adds a separator and 60 characters, keeping every
                              // component within common name limits while the whole path grows. A
                              // 20-character start reaches 508 after eight steps and stops at 569
                              // after nine.
                              fs::path deep = d;
                              while (deep.string().size() < 520) deep /= std::string(60, 'd');
                              // The folder really exists, so its absence cannot be the reason for
                              // the refusal.
                              fs::create_directories(deep);
                              return deep;
                            }},
                    Refusal{"PoseOverAPlayersSave",
                            [](const fs::path& d) {
                              // An existing save is the obstacle here, combined with the --pose
                              // argument below.
                              PlainSave(d);
                              return std::shared_ptr<void>();
                            },
                            false,
                            "fresh",
                            {"--pose", "wheel"}}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
