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

#include "platform/render/Assets.h"

namespace game {

namespace fs = std::filesystem;

namespace {

struct Run {
  std::string mode;
  uint64_t seed;
  std::vector<std::string> args;
  fs::path out, err;
};

/// The autoplayer's modes: the flag each is played with.
struct Mode {
  const char* name;
  const char* flag;
};
constexpr Mode kModes[] = {{"money", "--autoplay"}, {"ads", "--autoplay=ads"}};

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

std::string SelfPath(const char* argv0) {
  std::error_code ec;
  fs::path self = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(argv0) : self.string();
}

/// Starts one child with its output in files; -1 when it could not be started.
pid_t Spawn(const std::string& exe, const Run& run) {
  pid_t pid = fork();
  if (pid != 0) return pid;
  int out = open(run.out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  int err = open(run.err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0 || err < 0) _exit(127);
  dup2(out, 1);
  dup2(err, 2);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(exe.c_str()));
  for (const auto& a : run.args) argv.push_back(const_cast<char*>(a.c_str()));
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

  // By default one child per core, leaving one for the rest of the machine.
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const size_t jobs =
      options.reportJobs ? static_cast<size_t>(*options.reportJobs) : std::min<size_t>(cores - 1, 16);
  std::map<pid_t, size_t> running;
  size_t next = 0;
  int failed = 0;
  std::fprintf(stderr, "orefall: report: %zu runs of %s s, %zu at a time\n", runs.size(), seconds.c_str(), jobs);
  while (next < runs.size() || !running.empty()) {
    while (next < runs.size() && running.size() < jobs) {
      pid_t pid = Spawn(exe, runs[next]);
      if (pid < 0) {
        std::fprintf(stderr, "orefall: report: could not start run %s seed %llu\n", runs[next].mode.c_str(),
                     static_cast<unsigned long long>(runs[next].seed));
        ++failed;
      } else {
        running[pid] = next;
      }
      ++next;
    }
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
