// The disk failing the game while it plays: full until the end, or the data folder deleted
// under it. The player is told, play goes on with the progress in memory, and the end says what
// the save on disk really holds.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <fmt/format.h>

#include <filesystem>
#include <string>

#include "app/GameApp.h"
#include "platform/core/Log.h"
#include "platform/store/KeyValueStore.h"
#include "support/Process.h"

namespace {

namespace fs = std::filesystem;
using testsupport::RunProcess;
using testsupport::TempDir;

int SavedInt(const fs::path& save, const char* key) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(save.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "SELECT value FROM kv WHERE key = ?1", -1, &st, nullptr);
  sqlite3_bind_text(st, 1, key, -1, SQLITE_STATIC);
  const int value = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int(st, 0) : -1;
  sqlite3_finalize(st);
  sqlite3_close(db);
  return value;
}

int Lines(const std::string& text, const std::string& needle) {
  int n = 0;
  for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
  return n;
}

// A small disk from the start: the save and its log index fit, and the log fills after a few
// commits (files here may not grow past 32 KiB, as `ulimit -f 32` sets it).
TEST(DiskFaultsTest, QuittingOnAFullDiskSaysSoAndTheSummaryIsWhatTheSaveHolds) {
  TempDir dir;
  const fs::path save = fs::path(dir.path()) / "save.db";
  sqlite3* db = nullptr;
  sqlite3_open(save.c_str(), &db);
  sqlite3_exec(
      db,
      "CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
      "INSERT INTO kv VALUES('Level', 3), ('Balance', 151), ('Tutorial', 1), ('TutorialDynamite', 1);",
      nullptr, nullptr, nullptr);
  sqlite3_close(db);
  auto r = RunProcess(OREFALL_EXE,
                      {"--headless", "--autoplay", "--seconds", "240", "--seed", "3", "--data", dir.path()},
                      {}, 32 * 1024);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_EQ(Lines(r.err, "orefall: "), 2) << "told once while playing and once at the end:\n" << r.err;
  EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("past the size limit"), std::string::npos) << "the true reason, not an I/O error:\n"
                                                                  << r.err;
  auto summary = nlohmann::json::parse(testsupport::LastLine(r.out));
  EXPECT_EQ(summary["level"], SavedInt(save, "Level")) << "the summary tells what a next start finds";
  EXPECT_EQ(summary["balance"], SavedInt(save, "Balance"));
  EXPECT_GT(summary["ores_sold"], 0) << "the game played on";
}

// In a window the end is told too (a message box where there is a display; here, with none, the
// line on stderr), and the game leaves with 1. The save's log is one frame short of the size
// limit from the start, as a game killed on a small disk leaves it.
TEST(DiskFaultsTest, QuittingAWindowOnAFullDiskSaysSoAndExitsWithOne) {
  TempDir dir;
  const fs::path save = fs::path(dir.path()) / "save.db";
  {
    const fs::path scratch = fs::path(dir.path()) / "scratch";
    fs::create_directories(scratch);
    sqlite3* db = nullptr;
    sqlite3_open((scratch / "save.db").c_str(), &db);
    sqlite3_exec(db,
                 "PRAGMA journal_mode=WAL; CREATE TABLE kv(key TEXT PRIMARY KEY, value);"
                 "INSERT INTO kv VALUES('Level', 3), ('Balance', 151), ('Tutorial', 1);"
                 "PRAGMA wal_checkpoint(TRUNCATE); PRAGMA wal_autocheckpoint=0;",
                 nullptr, nullptr, nullptr);
    for (int i = 0; i < 7; ++i)
      sqlite3_exec(db, fmt::format("UPDATE kv SET value = {} WHERE key = 'Balance'", 152 + i).c_str(), nullptr,
                   nullptr, nullptr);
    fs::copy_file(scratch / "save.db", save);
    fs::copy_file(scratch / "save.db-wal", fs::path(dir.path()) / "save.db-wal");
    sqlite3_close(db);
    fs::remove_all(scratch);
  }
  auto r = RunProcess(OREFALL_EXE, {"--seconds", "2", "--data", dir.path()},
                      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}, 32 * 1024);
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find("could not be saved"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("level 3"), std::string::npos) << "it says what the save holds:\n" << r.err;
  EXPECT_EQ(SavedInt(save, "Balance"), 158) << "the save itself is whole";
}

TEST(DiskFaultsTest, DataFolderDeletedMidRunIsToldOnceAndPlayGoesOnInMemory) {
  TempDir dir;
  game::AppOptions o;
  o.headless = true;
  o.autoplay = true;
  o.seconds = 180;
  o.dataDir = dir.path();
  o.seed = 3;
  game::GameApp app(o);
  ASSERT_TRUE(app.Start());
  app.RunHeadless(60);
  platform::LogCapture log;
  testing::internal::CaptureStderr();
  fs::remove_all(dir.path());
  const int levelThen = app.store()->GetInt("Level", 1);
  app.RunHeadless(120);
  app.Quit();
  const bool saved = app.SaveOnQuit();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(saved);
  EXPECT_EQ(Lines(err, "orefall: "), 2) << "told once while playing and once at the end:\n" << err;
  EXPECT_EQ(log.Count("was removed"), 1) << "one line in the log, however many writes follow";
  EXPECT_LE(log.Count("cannot append"), 1) << "one warning for the analytics file, not one per event";
  EXPECT_GE(app.store()->GetInt("Level", 1), levelThen) << "the progress stays in memory";
  EXPECT_FALSE(fs::exists(dir.path())) << "nothing makes a second save in its place";
  auto summary = nlohmann::json::parse(app.SummaryLine(0));
  EXPECT_EQ(summary["level"], 1) << "no save is left: a next start begins anew, and the summary says so";
}

}  // namespace
