#include "app/BalanceReport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/render/Assets.h"

namespace game {

namespace fs = std::filesystem;

namespace {

struct Run {
  std::string mode;
  uint64_t seed;
  std::vector<std::string> args;
  fs::path out, err;
  /// The run that starts when this one has ended (the casual player's next session), or -1.
  int next = -1;
};

// The casual player: short sessions of money-only autoplay on one save, the game closed between
// them and the clock moved on by the time closed, over about a week.
constexpr int kCasualSessionSeconds = 600;
constexpr double kCasualGapsHours[] = {4.5, 9, 13.5, 37, 6, 11, 20, 5, 8, 15, 30, 4.5, 10};
/// When the first session starts (any fixed local time: the runs are the same every time).
const platform::DateTime kCasualStart = platform::DateTime::FromCivil(2026, 12, 21, 8, 0, 0);

/// The autoplayer's modes: the flag each is played with.
struct Mode {
  const char* name;
  const char* flag;
};
constexpr Mode kModes[] = {{"money", "--autoplay"}, {"ads", "--autoplay=ads"}};

// Tries the flag on the real parser instead of keeping a second list of what it knows. `--seconds
// 1` has to be there because the parser refuses `--headless` alone, which would look like a
// refusal of the flag.
bool Accepts(const char* flag) {
  const char* argv[] = {"orefall", "--headless", "--seconds", "1", flag};
  // The parser's complaint is not the report's: keep it off the terminal.
  std::fflush(stderr);
  int saved = dup(2);
  int null = open("/dev/null", O_WRONLY);
  if (null >= 0) dup2(null, 2);
  bool ok = std::holds_alternative<AppOptions>(ParseCommandLine(5, argv));
  std::fflush(stderr);
  if (saved >= 0) dup2(saved, 2);
  if (null >= 0) close(null);
  if (saved >= 0) close(saved);
  return ok;
}

// Prefers the kernel's link to the running binary, since argv[0] may be a bare name or relative to
// another folder; argv[0] is used only when the link cannot be read.
std::string SelfPath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(argv0) : self.string();
}

/// Starts one child with its output in files; -1 when it could not be started.
pid_t Spawn(const std::string& exe, const Run& run) {
  pid_t pid = fork();
  // The parent leaves here with the child's id, or with -1 when fork failed; everything below runs
  // in the child.
  if (pid != 0) return pid;
  int out = open(run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = open(run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // _exit, not exit: the child holds a copy of the parent's stdio buffers and exit handlers, which
  // must not run twice. The 127 reaches the parent's wait loop as a failed run.
  if (out < 0 || err < 0) _exit(127);
  dup2(out, 1);
  dup2(err, 2);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  execv(exe.c_str(), argv.data());
  _exit(127);
}

/// The summary script: OREFALL_REPORT_SCRIPT, else report.py in the folder that holds the game's
/// assets (a build folder, or share/orefall of an install), so it goes wherever the game goes.
fs::path ReportScript() {
  if (const char* env = std::getenv("OREFALL_REPORT_SCRIPT"); env && *env) return env;
  return platform::Assets::Dir().parent_path() / "report.py";
}

/// Runs the summary script on the folder with the terminal's output; its exit code, -1 when it
/// could not be started.
int RunScript(const fs::path& script, const fs::path& dir, double hours) {
  const std::string python = fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3";
  const std::vector<std::string> args = {python, script.string(), dir.string(), "--hours",
                                         std::to_string(hours)};
  std::fflush(stdout);
  std::fflush(stderr);
  pid_t pid = fork();
  if (pid == 0) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) < 0) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int RunBalanceReport(const AppOptions& options, const char* argv0) {
  const fs::path dir = options.reportDir;
  const fs::path runsDir = dir / "runs";
  std::error_code ec;
  // Found now rather than after hours of runs.
  const fs::path script = ReportScript();
  if (!fs::is_regular_file(script, ec)) {
    std::fprintf(stderr, "orefall: report: no summary script at '%s' (reinstall the game)\n",
                 script.string().c_str());
    return 2;
  }
  fs::create_directories(runsDir, ec);
  if (ec || !fs::is_directory(runsDir)) {
    std::fprintf(stderr, "orefall: cannot use report folder '%s': %s\n", dir.string().c_str(),
                 ec ? ec.message().c_str() : "not a folder");
    return 2;
  }
  const std::string exe = SelfPath(argv0);
  const uint64_t firstSeed = options.seed.value_or(1);
  const std::string seconds = std::to_string(static_cast<long long>(options.reportHours * 3600.0 + 0.5));

  std::vector<Run> runs;
  for (const Mode& mode : kModes) {
    if (!Accepts(mode.flag)) {
      std::fprintf(stderr, "orefall: report: this build has no %s, its runs are left out\n", mode.flag);
      continue;
    }
    for (int i = 0; i < options.reportRuns; ++i) {
      Run r;
      r.mode = mode.name;
      r.seed = firstSeed + static_cast<uint64_t>(i);
      std::string stem = r.mode + "-seed" + std::to_string(r.seed);
      fs::path data = runsDir / (stem + ".data");
      fs::remove_all(data, ec);  // every run starts from a fresh save
      r.out = runsDir / (stem + ".json");
      r.err = runsDir / (stem + ".log");
      r.args = {"--headless", mode.flag,        "--seconds", seconds, "--seed", std::to_string(r.seed),
                "--data",     data.string(),    "--events",  (runsDir / (stem + ".csv")).string()};
      runs.push_back(std::move(r));
    }
  }
  // The casual player: one chain of sessions per seed, each starting when the last has ended. It
  // plays at most as long as a long run (none in a report of a few minutes).
  const int sessions = std::min(static_cast<int>(std::size(kCasualGapsHours)) + 1,
                                static_cast<int>(options.reportHours * 3600.0 / kCasualSessionSeconds));
  std::vector<size_t> chains;
  for (int i = 0; i < options.reportRuns && sessions > 0; ++i) {
    const uint64_t seed = firstSeed + static_cast<uint64_t>(i);
    const std::string stem = "casual-seed" + std::to_string(seed);
    const fs::path data = runsDir / (stem + ".data");
    fs::remove_all(data, ec);
    platform::DateTime start = kCasualStart;
    for (int s = 0; s < sessions; ++s) {
      Run r;
      r.mode = "casual";
      r.seed = seed;
      const std::string name = stem + "-s" + std::to_string(s + 1);
      r.out = runsDir / (name + ".json");
      r.err = runsDir / (name + ".log");
      // Each session plays a seed of its own, as a player never plays the same ten minutes twice.
      r.args = {"--headless",   "--autoplay",
                "--seconds",    std::to_string(kCasualSessionSeconds),
                "--seed",       std::to_string(seed * 1000 + s),
                "--data",       data.string(),
                "--events",     (runsDir / (name + ".csv")).string(),
                "--start-time", start.ToIso()};
      if (s > 0) runs.back().next = static_cast<int>(runs.size());
      if (s == 0) chains.push_back(runs.size());
      runs.push_back(std::move(r));
      if (s + 1 < sessions) start = start.AddSeconds(kCasualSessionSeconds + kCasualGapsHours[s] * 3600.0);
    }
  }

  // By default one child per core, leaving one for the rest of the machine.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const size_t jobs =
      options.reportJobs ? static_cast<size_t>(*options.reportJobs) : std::min<size_t>(cores - 1, 16);
  // Ready to start: every long run and the first session of each casual chain; a session that
  // ends makes its chain's next one ready.
  std::vector<size_t> ready;
  for (size_t i = 0; i < runs.size(); ++i)
    if (runs[i].mode != "casual" || std::find(chains.begin(), chains.end(), i) != chains.end())
      ready.push_back(i);
  std::reverse(ready.begin(), ready.end());
  std::map<pid_t, size_t> running;
  int failed = 0;
  std::fprintf(
      stderr,
      "orefall: report: %zu runs of %s s and %zu casual players of %d sessions of %d s, %zu at a time\n",
      runs.size() - chains.size() * static_cast<size_t>(sessions), seconds.c_str(), chains.size(), sessions,
      kCasualSessionSeconds, jobs);
  while (!ready.empty() || !running.empty()) {
    while (!ready.empty() && running.size() < jobs) {
      const size_t next = ready.back();
      ready.pop_back();
      pid_t pid = Spawn(exe, runs[next]);
      if (pid < 0) {
        std::fprintf(stderr, "orefall: report: could not start run %s seed %llu\n", runs[next].mode.c_str(),
                     static_cast<unsigned long long>(runs[next].seed));
        ++failed;
      } else {
        running[pid] = next;
      }
    }
    if (running.empty()) break;
    int status = 0;
    pid_t done = waitpid(-1, &status, 0);
    if (done < 0) break;
    auto it = running.find(done);
    if (it == running.end()) continue;
    const Run& r = runs[it->second];
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "orefall: report: run %s seed %llu failed (see %s)\n", r.mode.c_str(),
                   static_cast<unsigned long long>(r.seed), r.err.string().c_str());
      ++failed;
    } else if (r.next >= 0) {
      ready.push_back(static_cast<size_t>(r.next));
    }
    running.erase(it);
  }

  const int rc = RunScript(script, dir, options.reportHours);
  if (rc != 0) {
    std::fprintf(stderr, "orefall: report: the summary script %s failed (exit %d)\n", script.string().c_str(),
                 rc);
    return 1;
  }
  return failed ? 1 : 0;
}

}  // namespace game
