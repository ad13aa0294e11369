// Long autoplay run in one process: samples memory, pool sizes and progress as it goes.
// Usage: orefall_soak HOURS DATA_DIR [SAMPLE_MINUTES]

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <map>
#include <utility>
#include <vector>
#include <string>

#include "app/GameApp.h"
#include "economy/PoolObjectText.h"
#include "economy/SpawnerOres.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "base/StoredKeys.h"

namespace {

// Reads the process's resident memory from the Linux proc file. "VmRSS:" is 6 characters, so
// parsing starts just after it; strtol skips the padding and stops at the unit.
long RssKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  }
  // Reached when the file cannot be opened or has no such line, so a sample shows -1 rather than a
  // believable size.
  return -1;
}

size_t ObjectCount(platform::Engine& engine) {
  size_t n = 0;
  engine.scenes.ForEachScene([&](platform::Scene& s) { n += s.objectCount(); });
  return n;
}

// Counts this object and then its whole subtree by recursion. Objects sharing a name add to one
// entry, so pooled copies with equal names show up as one large number.
void CountNames(const platform::Transform& t, std::map<std::string, int>& names) {
  ++names[t.gameObject->name];
  for (const platform::Transform* c : t.children()) CountNames(*c, names);
}

/// Objects per loaded scene, then the most numerous object names, for telling growth in play from a leak.
std::string TopNames(platform::Engine& engine) {
  std::map<std::string, int> names;
  engine.scenes.ForEachScene([&](platform::Scene& s) {
    for (platform::GameObject* root : s.GetRootGameObjects()) CountNames(root->transform, names);
  });
  // The count comes first in each pair so that sorting orders by it; the reverse iterators put the
  // largest first, and equal counts fall in reverse name order.
  std::vector<std::pair<int, std::string>> sorted;
  for (const auto& [name, n] : names) sorted.emplace_back(n, name);
  std::sort(sorted.rbegin(), sorted.rend());
  std::string out;
  engine.scenes.ForEachScene(
      [&](platform::Scene& s) { out += " [" + s.name() + ":" + std::to_string(s.objectCount()) + "]"; });
  for (size_t i = 0; i < sorted.size() && i < 3; ++i) out += " " + sorted[i].second + "=" + std::to_string(sorted[i].first);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: orefall_soak HOURS DATA_DIR [SAMPLE_MINUTES]\n");
    return 2;
  }
  const double hours = std::atof(argv[1]);
  const double sampleMinutes = argc > 3 ? std::atof(argv[3]) : 30.0;
  // Written as negated tests so that NaN is refused too. atof gives 0 for text that is no number,
  // and a zero sample length would keep the loop below from advancing.
  if (!(hours > 0) || !(sampleMinutes > 0)) {
    std::fprintf(stderr, "orefall_soak: HOURS and SAMPLE_MINUTES need positive numbers\n");
    return 2;
  }
  game::AppOptions options;
  options.headless = true;
  options.autoplay = true;
  options.dataDir = argv[2];
  options.seed = 7;
  options.seconds = hours * 3600.0;
  game::GameApp app(options);
  if (!app.Start()) return 2;
  auto* store = app.store();
  int maxOres = 0, maxTexts = 0;
  size_t maxObjects = 0;
  const double chunk = sampleMinutes * 60.0;
  std::printf("game_h rss_kb objects ore_pool text_pool world level balance most_objects\n");
  // The last chunk is cut to what remains. With 1 hour and 25 minute samples the runs are 1500,
  // 1500 and 600 seconds, and the rows read 0.42, 0.83 and 1.00 hours.
  for (double done = 0; done < *options.seconds; done += chunk) {
    app.RunHeadless(std::min(chunk, *options.seconds - done));
    // The pools are looked up again after each chunk, and one with no instance at that moment
    // counts as 0.
    int ores = game::SpawnerOres::Instance ? game::SpawnerOres::Instance->poolCountAll() : 0;
    int texts = game::PoolObjectText::Instance ? game::PoolObjectText::Instance->poolCountAll() : 0;
    size_t objects = ObjectCount(app.engine());
    maxOres = std::max(maxOres, ores);
    maxTexts = std::max(maxTexts, texts);
    maxObjects = std::max(maxObjects, objects);
    std::printf("%.2f %ld %zu %d %d %d %d %d%s\n", (done + std::min(chunk, *options.seconds - done)) / 3600.0,
                RssKb(), objects, ores, texts, game::ReadInt(store, game::keys::World),
                game::ReadInt(store, game::keys::Level), game::ReadInt(store, game::keys::Balance),
                TopNames(app.engine()).c_str());
    // Flushed per row, so that the samples so far survive in a redirected log if a later chunk
    // crashes.
    std::fflush(stdout);
  }
  app.Quit();
  // These are the highest sampled values; a peak that rises and falls between two samples is not
  // seen.
  std::printf("largest: objects %zu ore_pool %d text_pool %d\n", maxObjects, maxOres, maxTexts);
  return 0;
}
