#pragma once
// An exclusive lock on a folder, held while the object lives: two games on one save would each
// overwrite what the other wrote.

#include <filesystem>
#include <memory>

namespace platform {

class FolderLock {
 public:
  /// Locks `dir` (through a ".lock" file in it); nullptr when another holder has it or the file
  /// cannot be made (`busy` tells which).
  static std::unique_ptr<FolderLock> Acquire(const std::filesystem::path& dir, bool* busy = nullptr);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  explicit FolderLock(int fd) : fd_(fd) {}
  int fd_;
};

}  // namespace platform
