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

/// Runs `exe args...` (no shell), with extra environment entries "K=V"; waits for it.
ProcessResult RunProcess(const std::string& exe, const std::vector<std::string>& args,
                         const std::vector<std::string>& env = {});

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
