// Loading a mine-sized Tiled map (7 x 80 tiles, external tile set) against reading and parsing
// the same JSON text alone; prints the ratio of the two.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "platform/tilemap/TiledLoader.h"
#include "platform/tilemap/Tilemap.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Measures platform::LoadTiledMap as a multiple of the cost of reading and parsing its two JSON
// files. Dir writes a tile set, and a map that refers to it, into a temporary folder on first use,
// and both benchmarks read from that folder. RatioReporter collects the times by benchmark name.
// After the runs main prints the ratio and removes the folder, which has to come last because Dir
// does not write the files a second time.
fs::path Dir() {
  static fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("orefall_tiled_bench_" + std::to_string(getpid()));
    fs::create_directories(d);
    json tiles = json::array();
    for (int id = 0; id < 14; ++id)
      tiles.push_back({{"id", id},
                       {"properties",
                        {{{"name", "health"}, {"type", "int"}, {"value", 50 + 10 * id}},
                         {{"name", "typeOre"}, {"type", "int"}, {"value", id}}}}});
    json tileset = {{"type", "tileset"}, {"name", "ores"},  {"image", "ores.png"}, {"tilecount", 16},
                    {"columns", 4},      {"tilewidth", 16}, {"tileheight", 16},    {"tiles", tiles}};
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(d / "ores.tsj") << tileset.dump(1);
    std::vector<int> data(7 * 80), lock(7 * 80, 0);
    // Spreads the values 1 to 14 without random numbers, so the map is the same on every run: i =
    // 0, 1, 2 gives 1, 10, 5.
    for (size_t i = 0; i < data.size(); ++i) data[i] = 1 + static_cast<int>((i * 7919) % 14);
    // The first 20 rows stay 0; the other 60 rows of 7 cells get 15.
    for (size_t i = 7 * 20; i < lock.size(); ++i) lock[i] = 15;
    json map = {{"type", "map"},
                {"orientation", "orthogonal"},
                {"width", 7},
                {"height", 80},
                {"tilewidth", 16},
                {"tileheight", 16},
                {"tilesets", {{{"firstgid", 1}, {"source", "ores.tsj"}}}},
                {"layers",
                 {{{"type", "tilelayer"}, {"name", "Ore"}, {"width", 7}, {"height", 80}, {"data", data}},
                  {{"type", "tilelayer"}, {"name", "Lock"}, {"width", 7}, {"height", 80}, {"data", lock}}}}};
    std::ofstream(d / "mine.tmj") << map.dump(1);
    return d;
  }();
  return dir;
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void BM_ReadAndParseJson(benchmark::State& state) {
  for (auto _ : state) {
    json m = json::parse(ReadAll(Dir() / "mine.tmj"));
    json t = json::parse(ReadAll(Dir() / "ores.tsj"));
    benchmark::DoNotOptimize(m);
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_ReadAndParseJson);

void BM_LoadTiledMap(benchmark::State& state) {
  // Built before the loop, so creating the files on first use is not timed here.
  std::string path = (Dir() / "mine.tmj").string();
  for (auto _ : state) {
    auto map = platform::LoadTiledMap(path);
    // Marks the run as failed, so that a load without a map does not pass for a fast one.
    if (!map) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(map);
  }
}
BENCHMARK(BM_LoadTiledMap);

// Keeps each run's time per iteration so the ratio can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> nsPerIteration;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (auto& r : runs) nsPerIteration[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Indexing inserts 0 for a benchmark that was filtered out, and the check below then skips the
  // ratio.
  double base = reporter.nsPerIteration["BM_ReadAndParseJson"];
  double load = reporter.nsPerIteration["BM_LoadTiledMap"];
  if (base > 0 && load > 0) std::printf("LoadTiledMap / read+parse: %.2fx\n", load / base);
  fs::remove_all(Dir());
  benchmark::Shutdown();
  return 0;
}
