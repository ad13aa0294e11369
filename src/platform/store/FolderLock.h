#pragma once
// An exclusive lock on a folder, held while the object lives: two games on one save would each
// overwrite what the other wrote.

#include <filesystem>
#include <memory>

namespace platform {

class FolderLock {
 public:
  /// Locks the folder `dir` itself; nullptr when another holder has it or it cannot be opened
  /// (`busy` tells which).
  static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& dir, bool* busy = nullptr);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
