// Process start to first frame: spawns the built game headless for one frame with a screenshot
// (the main scene and the gallery), a number of times, and reports the median wall time against
// spawning /bin/true in the same run. The game's own "wall_ms" (start of the app to the written
// screenshot) splits loading from process start-up and exit.
//
//   StartupBench [runs]      (default 15)

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  double wallMs = 0;    ///< spawn to exit, measured here
  double innerMs = -1;  ///< the game's own wall_ms, when it printed one
  int exitCode = -1;
};

Run Spawn(const std::vector<std::string>& args) {
  Run run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);

  auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  std::string text;
  if (rc == 0) {
    char buf[4096];
    ssize_t n;
    while ((n = read(out[0], buf, sizeof buf)) > 0) text.append(buf, static_cast<size_t>(n));
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  close(out[0]);
  run.wallMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

  size_t end = text.find_last_not_of("\r\n");
  if (end != std::string::npos) {
    size_t begin = text.find_last_of('\n', end);
    auto j = nlohmann::json::parse(text.substr(begin == std::string::npos ? 0 : begin + 1, std::string::npos),
                                   nullptr, false);
    if (j.is_object() && j.contains("wall_ms")) run.innerMs = j["wall_ms"].get<double>();
  }
  return run;
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t m = v.size() / 2;
  return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) * 0.5;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
  fs::path dir = fs::temp_directory_path() / ("orefall_startup_bench_" + std::to_string(getpid()));
  fs::create_directories(dir);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "dummy", 0);

  std::vector<double> baseline;
  for (int i = 0; i < runs; ++i) baseline.push_back(Spawn({"/bin/true"}).wallMs);
  double base = Median(baseline);
  std::printf("StartupBench: %d runs each, medians\n", runs);
  std::printf("%-42s %8.1f ms\n", "/bin/true (baseline)", base);

  bool failed = false;
  for (const char* scene : {"main", "gallery"}) {
    std::vector<double> wall, inner;
    for (int i = 0; i < runs; ++i) {
      // A fresh data folder each time: a first start, with the save created.
      fs::path data = dir / (std::string(scene) + std::to_string(i));
      Run r = Spawn({OREFALL_EXE, "--headless", "--seconds", "0.0167", "--scene", scene, "--data",
                     data.string(), "--screenshot", (dir / "shot.png").string()});
      if (r.exitCode != 0) {
        std::fprintf(stderr, "StartupBench: %s run %d exited with %d\n", scene, i, r.exitCode);
        failed = true;
        break;
      }
      wall.push_back(r.wallMs);
      if (r.innerMs >= 0) inner.push_back(r.innerMs);
    }
    if (wall.empty()) continue;
    double w = Median(wall);
    std::printf("%-42s %8.1f ms   ratio to /bin/true %6.1f   in-app %6.1f ms   (target < 200 ms)\n",
                (std::string("orefall --scene ") + scene + " (1 frame + png)").c_str(), w,
                base > 0 ? w / base : 0, Median(inner));
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return failed ? 1 : 0;
}
