#pragma once
// A disk that fills up, for the store's tests: while a FullDisk lives, SQLite's default file
// layer is one that lets files grow only by a budget of bytes, and fails past it the way a full
// disk does (SQLITE_FULL for a write, a shared-memory map that cannot grow, errno ENOSPC).

#include <cstdint>

struct sqlite3_vfs;

namespace testsupport {

class FullDisk {
 public:
  /// Room left on the disk; negative: no limit.
  explicit FullDisk(std::int64_t freeBytes = 0);
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  /// The player freed space (or filled more); negative: no limit.
  void SetFree(std::int64_t bytes);
  std::int64_t Free() const;
  /// Writes refused so far.
  int Refused() const;
};

}  // namespace testsupport
