/*
 * Starts a program with posix_spawn, its output and error output each tied to a pipe, and collects
 * both until the child has closed them. Only then does it reap the child and turn its wait status
 * into one number. The working folder, the environment and the file size limit must all be settled
 * before the spawn, since the child takes them over at that moment. Beside it stand a folder that
 * lives as long as its object and a helper that picks the last line out of captured text.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <random>

extern char** environ;

namespace testsupport {

ProcessResult RunProcess(const std::string& exe, const std::vector<std::string>& args,
                         const std::vector<std::string>& env, long long fileSizeLimit,
                         const std::string& cwd) {
  ProcessResult r;
  int outPipe[2], errPipe[2];
  if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return r;
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, outPipe[1], 1);
  posix_spawn_file_actions_adddup2(&fa, errPipe[1], 2);
  posix_spawn_file_actions_addclose(&fa, outPipe[0]);
  posix_spawn_file_actions_addclose(&fa, errPipe[0]);
  // Input comes from /dev/null, so a child that reads it gets end of file at once instead of
  // waiting for a terminal.
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  if (!cwd.empty()) posix_spawn_file_actions_addchdir_np(&fa, cwd.c_str());

  // argv points into these strings, so the store must be filled before the first pointer is taken
  // and must outlive the spawn.
  std::vector<std::string> argStore{exe};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& a : argStore) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> envStore;
  // The '=' right after the key is part of the match, so a change to "PATH" leaves an entry
  // "PATHS=x" alone.
  auto named = [](const std::string& entry, const std::string& key) {
    return entry.size() > key.size() && entry.compare(0, key.size(), key) == 0 && entry[key.size()] == '=';
  };
  for (char** e = environ; *e; ++e) {
    const std::string entry(*e);
    bool replaced = false;
    for (const std::string& change : env) {
      const std::string key = change.substr(0, change.find('='));
      replaced = replaced || named(entry, key);
    }
    if (!replaced) envStore.push_back(entry);
  }
  // Only changes with a '=' are added back; an entry "K" has already done its work by dropping the
  // inherited K above.
  for (const std::string& change : env)
    if (change.find('=') != std::string::npos) envStore.push_back(change);
  std::vector<char*> envp;
  for (auto& e : envStore) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The child takes the limit over from this process at the spawn; it is put back at once.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Only the soft limit is lowered. The hard limit stays, so the saved value can be set again
  // without special rights.
  if (fileSizeLimit >= 0) {
    rlimit small = saved;
    small.rlim_cur = static_cast<rlim_t>(fileSizeLimit);
    setrlimit(RLIMIT_FSIZE, &small);
  }
  pid_t pid;
  int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), envp.data());
  if (fileSizeLimit >= 0) setrlimit(RLIMIT_FSIZE, &saved);
  posix_spawn_file_actions_destroy(&fa);
  // The parent must drop its copies of the write ends, or the reads below would never see end of
  // file after the child exits.
  close(outPipe[1]);
  close(errPipe[1]);
  if (rc != 0) {
    close(outPipe[0]);
    close(errPipe[0]);
    r.err = std::string("spawn failed: ") + std::strerror(rc);
    return r;
  }
  // Both pipes are watched together: if one were read to its end first, a child that filled the
  // other would block, and neither side could go on.
  pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
  int open = 2;
  char buf[4096];
  while (open > 0) {
    if (poll(fds, 2, -1) < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = read(fds[i].fd, buf, sizeof buf);
      if (n <= 0) {
        close(fds[i].fd);
        // poll skips a negative descriptor, so the finished pipe drops out while the other is
        // still read.
        fds[i].fd = -1;
        --open;
      } else {
        (i == 0 ? r.out : r.err).append(buf, static_cast<size_t>(n));
      }
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A child ended by a signal reports 128 plus its number, as shells do: SIGKILL, 9, gives 137.
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return r;
}

// The process id keeps parallel test runs apart, and the counter keeps folders apart within one
// process.
TempDir::TempDir() {
  static std::atomic<int> counter{0};
  std::random_device rd;
  auto base = std::filesystem::temp_directory_path();
  path_ = (base / ("orefall-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                   std::to_string(rd() % 100000)))
              .string();
  std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
  // With an error code, remove_all reports a failed removal there instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// Trailing line ends are skipped first. For "a\nbc\r\n", end is 3 (the 'c') and the newline before
// it is at 1, so the two characters from 2 on give "bc". Text made only of line ends gives "".
std::string LastLine(const std::string& text) {
  size_t end = text.find_last_not_of("\r\n");
  if (end == std::string::npos) return "";
  size_t start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

}  // namespace testsupport
