// A whole save: lines "key=value" (a whole number is stored as an integer, another number as a
// real, anything else as a text) written into save.db, then the game starts on it and plays a
// moment with autoplay.
#include <sqlite3.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/GameApp.h"
#include "platform/Log.h"

namespace {

void Bind(sqlite3_stmt* st, const std::string& value) {
  char* end = nullptr;
  errno = 0;
  long long i = std::strtoll(value.c_str(), &end, 10);
  if (!value.empty() && end && *end == '\0' && errno == 0) {
    sqlite3_bind_int64(st, 2, i);
    return;
  }
  double d = std::strtod(value.c_str(), &end);
  if (!value.empty() && end && *end == '\0') {
    sqlite3_bind_double(st, 2, d);
    return;
  }
  sqlite3_bind_text(st, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = (platform::SetLogLevel(spdlog::level::off), true);
  (void)quiet;
  static const std::filesystem::path dir = "/tmp/orefall-fuzz-save-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  {
    sqlite3* db = nullptr;
    sqlite3_open((dir / "save.db").string().c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE kv(key TEXT PRIMARY KEY, value)", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv VALUES(?1, ?2)", -1, &st, nullptr);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
      size_t nl = text.find('\n');
      std::string_view line = text.substr(0, nl);
      text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
      size_t eq = line.find('=');
      if (eq == std::string_view::npos) continue;
      std::string key(line.substr(0, eq)), value(line.substr(eq + 1));
      sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      Bind(st, value);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  game::AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.dataDir = dir.string();
  options.seed = 1;
  options.seconds = 3.0;
  game::GameApp app(options);
  if (!app.Start()) __builtin_trap();  // a readable save always starts
  app.RunHeadless(*options.seconds);
  app.Quit();
  return 0;
}
