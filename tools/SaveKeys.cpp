// Every stored key with what it may hold (scripts/save-matrix builds its cases from it), and a
// check of a save against those ranges.
// Usage: orefall_keys list | orefall_keys check SAVE.db

#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "base/StoredKeys.h"
#include "base/StoredRanges.h"
#include "platform/store/SqliteStore.h"

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "list") == 0) {
    for (const auto& r : game::StoredRanges()) std::printf("int %s %d %d\n", r.key.c_str(), r.min, r.max);
    for (const game::DateKey& d : game::kDateKeys)
      std::printf("date %.*s\n", static_cast<int>(d.name.size()), d.name.data());
    for (const auto& t : game::StoredTexts()) std::printf("text %s\n", t.c_str());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "check") == 0) {
    auto store = platform::SqliteStore::Open(argv[2]);
    if (!store) return 2;
    int bad = 0;
    for (const auto& r : game::StoredRanges()) {
      const int a = store->GetInt(r.key, 0), b = store->GetInt(r.key, 1);
      if (a != b) continue;
      // Counters may grow past their start range in play; they must only never wrap.
      const int hi = r.max >= 1'000'000'000 ? std::numeric_limits<int>::max() : r.max;
      if (a < r.min || a > hi) {
        std::printf("out of range: %s = %d (%d..%d)\n", r.key.c_str(), a, r.min, r.max);
        ++bad;
      }
    }
    return bad == 0 ? 0 : 1;
  }
  std::fprintf(stderr, "usage: orefall_keys list | orefall_keys check SAVE.db\n");
  return 2;
}
