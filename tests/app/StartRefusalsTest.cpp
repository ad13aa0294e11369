// Starts the game refuses with one clear line and exit 2, touching nothing of the save.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/store/FolderLock.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::TempDir;

// One refused start and how to provoke it. The test runs `prepare` on a fresh folder, records what
// save.db looks like after that, runs the real executable against the folder, and then compares
// exit code, output and file with the record.
struct Refusal {
  const char* name;
  // Prepares the data folder; may return a holder kept alive while the game starts.
  std::function<std::shared_ptr<void>(const fs::path& data)> prepare;
  bool emptyDataOption;
  const char* said;
};

// The default-constructed second iterator marks the end of the stream, so the whole file is read.
// A file that can't be opened gives an empty string, just as an empty one does.
std::string Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class StartRefusalTest : public testing::TestWithParam<Refusal> {};

TEST_P(StartRefusalTest, ExitsWithOneLineAndLeavesTheSaveAlone) {
  const Refusal& c = GetParam();
  TempDir dir;
  const fs::path data(dir.path());
  // Lives until the test body ends, past RunProcess, so a lock taken by `prepare` is still held
  // while the child process starts.
  std::shared_ptr<void> holder = c.prepare(data);
  const fs::path save = data / "save.db";
  // Recorded after `prepare`, so a file it wrote counts as the starting state. `had` is kept apart
  // from the bytes because a missing save and an empty one both read as "".
  const bool had = fs::exists(save);
  const std::string before = had ? Bytes(save) : "";
  auto r = RunProcess(OREFALL_EXE, {"--headless", "--seconds", "5", "--data", c.emptyDataOption ? "" : data.string()});
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
  // The store may log its reason as well; the player reads the one line the game prints.
  size_t lines = 0;
  // Searching again from `at + 1` steps past the match just counted; from `at` the loop would find
  // it for ever.
  for (size_t at = r.err.find("orefall: "); at != std::string::npos; at = r.err.find("orefall: ", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << r.err;
  EXPECT_EQ(fs::exists(save), had);
  if (had) {
    EXPECT_EQ(Bytes(save), before);
  }
  // Gives the owner back the rights the read-only case took away. The error_code overload keeps
  // the cases that have no save.db from throwing.
  std::error_code ignored;
  fs::permissions(save, fs::perms::owner_all, fs::perm_options::add, ignored);
}

INSTANTIATE_TEST_SUITE_P(
    Start, StartRefusalTest,
    testing::Values(
        Refusal{"EmptyDataFolderName", [](const fs::path&) { return std::shared_ptr<void>(); }, true,
                "--data needs a folder"},
        Refusal{"ReadOnlySave",
                [](const fs::path& d) {
                  // The temporary stream closes at the end of this statement, so the file exists
                  // before its rights are reduced.
                  std::ofstream(d / "save.db") << "";
                  fs::permissions(d / "save.db", fs::perms::owner_read);
                  return std::shared_ptr<void>();
                },
                false, "read-only"},
        Refusal{"SaveDamagedBeyondRepair",
                [](const fs::path& d) {
                  std::string page(4096, '\0');
                  std::string header = "SQLite format 3";
                  // Built from a literal, the string stops before the terminator, so the sixteenth
                  // byte is added by hand. With the 84 filler bytes the header is 100 long, and
                  // the zero page follows it.
                  header.push_back('\0');
                  std::ofstream(d / "save.db", std::ios::binary) << header << std::string(84, '\x7f') << page;
                  return std::shared_ptr<void>();
                },
                false, "damaged beyond repair"},
        Refusal{"AlreadyRunning",
                [](const fs::path& d) -> std::shared_ptr<void> { return platform::FolderLock::Acquire(d); },
                false, "already running"}),
    [](const testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
