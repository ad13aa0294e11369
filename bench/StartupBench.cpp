// Process start to first frame: spawns the built game headless for one frame with a screenshot
// (the main scene and the gallery), a number of times, and reports the median wall time against
// spawning /bin/true in the same run. The game's own "wall_ms" (start of the app to the written
// screenshot) splits loading from process start-up and exit. With a display (run it under
// xvfb-run) it also opens the game in a window, with SDL's dummy sound device open (so sounds are
// made as on a player's machine), and reads from the game's log when the first frame was shown
// (the steady clock is the machine's monotonic clock, shared with the game) and how long that
// frame took.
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
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
  double wallMs = 0;    ///< spawn to exit, measured here
  double innerMs = -1;  ///< the game's own wall_ms, when it printed one
  double firstFrameMs = -1;       ///< spawn to the first frame shown in a window (from its log)
  double firstFrameTookMs = -1;   ///< that frame's own time
  int exitCode = -1;
};

/// Spawns the game; `env` replaces the environment when given, `log` receives its stderr.
Run Spawn(const std::vector<std::string>& args, char** env = environ, const std::string& log = "/dev/null") {
  Run run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_addclose(&fa, out[0]);
  posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  std::vector<std::string> store = args;
  std::vector<char*> argv;
  for (auto& a : store) argv.push_back(a.data());
  argv.push_back(nullptr);

  auto start = std::chrono::steady_clock::now();
  pid_t pid = -1;
  int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), env);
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
  if (log != "/dev/null") {
    std::ifstream in(log);
    std::string line;
    const std::string took = "the first frame took ", clock = "(steady clock ";
    while (std::getline(in, line)) {
      const size_t t = line.find(took), c = line.find(clock);
      if (t == std::string::npos || c == std::string::npos) continue;
      run.firstFrameTookMs = std::atof(line.c_str() + t + took.size());
      const long long shownNs = std::atoll(line.c_str() + c + clock.size());
      const long long startNs =
          std::chrono::duration_cast<std::chrono::nanoseconds>(start.time_since_epoch()).count();
      run.firstFrameMs = static_cast<double>(shownNs - startNs) / 1e6;
    }
  }
  return run;
}

/// The environment with SDL_VIDEODRIVER left out (the display's own driver) and SDL's dummy
/// sound device.
std::vector<std::string> WindowEnvironment() {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("SDL_VIDEODRIVER=", 0) == 0 || v.rfind("SDL_AUDIODRIVER=", 0) == 0) continue;
    env.push_back(v);
  }
  env.push_back("SDL_AUDIODRIVER=dummy");
  return env;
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
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  std::vector<std::string> windowEnv = WindowEnvironment();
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
  if (display) {
    std::vector<char*> env;
    for (std::string& v : windowEnv) env.push_back(v.data());
    env.push_back(nullptr);
    std::vector<double> first, took, wall;
    for (int i = 0; i < runs; ++i) {
      fs::path data = dir / ("window" + std::to_string(i));
      Run r = Spawn({OREFALL_EXE, "--seconds", "0.0167", "--data", data.string()}, env.data(),
                    (dir / "window.log").string());
      if (r.exitCode != 0 || r.firstFrameMs < 0) {
        std::fprintf(stderr, "StartupBench: window run %d exited with %d%s\n", i, r.exitCode,
                     r.firstFrameMs < 0 ? " without showing a frame" : "");
        failed = true;
        break;
      }
      first.push_back(r.firstFrameMs);
      took.push_back(r.firstFrameTookMs);
      wall.push_back(r.wallMs);
    }
    if (!first.empty())
      std::printf("%-42s %8.1f ms   first frame took %5.1f ms   spawn to exit %6.1f ms   (target <= 80 ms)\n",
                  "orefall in a window, spawn to first frame", Median(first), Median(took), Median(wall));
  } else {
    std::printf("(no display: run under xvfb-run for the window's first frame)\n");
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
  return failed ? 1 : 0;
}
