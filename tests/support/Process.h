#pragma once
// Runs the game's executable as a black box and captures what it prints.

#include <string>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

/// Runs `exe args...` (no shell), with extra environment entries "K=V" (an entry "K" alone takes K
/// out of the environment); waits for it. A `fileSizeLimit` of zero or more is the largest file
/// it may write (RLIMIT_FSIZE, as `ulimit -f` sets it): a small disk made without root. A `cwd`
/// runs it in that folder.
ProcessResult RunProcess(const std::string& exe, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {}, long long fileSizeLimit = -1,
                         const std::string& cwd = {});

/// A fresh empty folder under the temp dir, removed by the destructor.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

/// The last non-empty line of a text.
std::string LastLine(const std::string& text);

}  // namespace testsupport
