#include "platform/store/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

std::unique_ptr<FolderLock> FolderLock::Acquire(const std::filesystem::path& dir, bool* busy) {
  if (busy) *busy = false;
  // The folder itself is locked, not a file in it: a lock file can be deleted or replaced while
  // the game runs (by a cleaning tool, a sync, a player tidying up), and a second game would then
  // lock a new one and write the same save. The folder stays the same while it exists.
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  // flock belongs to the open file, so a second Acquire in the same process is refused as well.
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (busy) *busy = errno == EWOULDBLOCK;
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FolderLock>(new FolderLock(fd));
}

FolderLock::~FolderLock() { ::close(fd_); }

}  // namespace platform
