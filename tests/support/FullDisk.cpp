/*
 * SQLite calls made here pass through to the layer that was the default before, and those that can
 * lengthen a file must first get the extra bytes from a shared budget. Constructing a FullDisk
 * finds the real layer, sets the budget and registers the wrapper as default; from then on Open
 * pairs each new file with a real one and hands SQLite the forwarding table. Write, FileControl
 * and ShmMap ask Take before they forward, and LastError reports the errno that a refusal left
 * behind. Budget, refusal count and errno are plain globals without locking, shared by the open
 * files.
 */
#include "support/FullDisk.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace testsupport {

namespace {

// One disk for the whole process, as SQLite has one default file layer.
sqlite3_vfs* g_real = nullptr;
// Bytes still to be had; below zero there is no limit, which is also the state outside a
// FullDisk's life.
std::int64_t g_free = -1;
int g_refused = 0;
int g_lastErrno = 0;

/// Takes `bytes` of room; false (a full disk) when there is not that much.
bool Take(std::int64_t bytes) {
  // Growth of zero or less costs nothing, so rewriting bytes a file already has works even with no
  // room left.
  if (bytes <= 0 || g_free < 0) return true;
  if (bytes > g_free) {
    ++g_refused;
    g_lastErrno = ENOSPC;
    return false;
  }
  // Since bytes is at most g_free here, the budget stops at 0 and cannot slip below it, where it
  // would mean no limit.
  g_free -= bytes;
  return true;
}

// SQLite sees only base, which has to stay the first member so that its sqlite3_file pointer can
// be cast back to File. The real layer's own file object lies directly behind this struct in the
// same allocation, and real points at it.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
  std::string shmName;  // the file's shared memory, for telling a new region from an old one
};

sqlite3_file* Real(sqlite3_file* f) {
  return reinterpret_cast<File*>(f)->real;
}

int Close(sqlite3_file* f) {
  File* file = reinterpret_cast<File*>(f);
  int rc = file->real->pMethods ? file->real->pMethods->xClose(file->real) : SQLITE_OK;
  // SQLite owns the raw memory and frees it without running destructors, so the string built by
  // placement new in Open has to be destroyed by hand.
  file->shmName.~basic_string();
  return rc;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  sqlite3_int64 size = 0;
  if (Real(f)->pMethods->xFileSize(Real(f), &size) != SQLITE_OK) size = 0;
  // Only the part past the present end is charged. With 4096 bytes free and a file of 8192,
  // writing 4096 at offset 8192 takes 8192 + 4096 - 8192 = 4096 and leaves 0; the same write at
  // offset 0 comes to -4096 and is free.
  if (!Take(offset + amount - size)) return SQLITE_FULL;
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
// Shrinking gives nothing back to the budget, nor does Delete; a test that wants room again calls
// SetFree.
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
  return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReserved(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
  // SQLite grows files in chunks through this call too; a full disk refuses that as well.
  if (op == SQLITE_FCNTL_SIZE_HINT) {
    sqlite3_int64 size = 0;
    Real(f)->pMethods->xFileSize(Real(f), &size);
    // For this call arg points at the size the whole file is expected to reach, so the present
    // size is subtracted to get the growth.
    if (!Take(*static_cast<sqlite3_int64*>(arg) - size)) return SQLITE_FULL;
  }
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int Device(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int regionSize, int extend, void volatile** out) {
  // Without extend SQLite only asks whether the region exists, and nothing is charged.
  if (extend) {
    struct stat st {};
    const std::int64_t have = ::stat(reinterpret_cast<File*>(f)->shmName.c_str(), &st) == 0 ? st.st_size : 0;
    // Regions count from 0 and lie end to end, so region 1 of 32768 bytes needs a file of 65536.
    // If 32768 are there already, 32768 are taken; mapping a region the file already covers costs
    // nothing.
    const std::int64_t need = std::int64_t{region + 1} * regionSize;
    if (!Take(need - have)) return SQLITE_IOERR_SHMSIZE;
  }
  return Real(f)->pMethods->xShmMap(Real(f), region, regionSize, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* p) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, p);
}

// The entries are positional and must keep the order of sqlite3_io_methods. Version 3 promises
// SQLite the shared-memory and fetch calls as well, and those forward unchecked, so the real layer
// has to provide them too.
const sqlite3_io_methods kMethods = {
    3,           Close,      Read,   Write,  Truncate, Sync,       FileSize, Lock,  Unlock, CheckReserved,
    FileControl, SectorSize, Device, ShmMap, ShmLock,  ShmBarrier, ShmUnmap, Fetch, Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags) {
  File* file = reinterpret_cast<File*>(f);
  // A null pMethods tells SQLite not to call xClose, so an open that fails below leaves nothing to
  // clean up; that is why the string is built and kMethods set only after success.
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
  // An empty file needs no room: a full disk still makes one, and only its growth fails.
  int rc = g_real->xOpen(g_real, name, file->real, flags, outFlags);
  if (rc != SQLITE_OK) return rc;
  // The name is null for temporary files. Otherwise "save.db" gives "save.db-shm", the file
  // SQLite's Unix layer uses for the shared memory of a write-ahead log.
  new (&file->shmName) std::string(name ? std::string(name) + "-shm" : std::string());
  file->base.pMethods = &kMethods;
  return SQLITE_OK;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) {
  return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
  return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
  return g_real->xFullPathname(g_real, name, n, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) {
  return g_real->xDlOpen(g_real, name);
}
void DlError(sqlite3_vfs*, int n, char* out) {
  g_real->xDlError(g_real, n, out);
}
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) {
  return g_real->xDlSym(g_real, handle, symbol);
}
void DlClose(sqlite3_vfs*, void* handle) {
  g_real->xDlClose(g_real, handle);
}
int Randomness(sqlite3_vfs*, int n, char* out) {
  return g_real->xRandomness(g_real, n, out);
}
int Sleep(sqlite3_vfs*, int micros) {
  return g_real->xSleep(g_real, micros);
}
int CurrentTime(sqlite3_vfs*, double* out) {
  return g_real->xCurrentTime(g_real, out);
}
int LastError(sqlite3_vfs*, int n, char* out) {
  // SQLite asks right after a failure; ours is the full disk, else the real layer's.
  if (g_lastErrno != 0) {
    const int e = g_lastErrno;
    g_lastErrno = 0;
    return e;
  }
  return g_real->xGetLastError(g_real, n, out);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) {
  return g_real->xCurrentTimeInt64(g_real, out);
}
int SetSystemCall(sqlite3_vfs*, const char* name, sqlite3_syscall_ptr p) {
  return g_real->xSetSystemCall(g_real, name, p);
}
sqlite3_syscall_ptr GetSystemCall(sqlite3_vfs*, const char* name) {
  return g_real->xGetSystemCall(g_real, name);
}
const char* NextSystemCall(sqlite3_vfs*, const char* name) {
  return g_real->xNextSystemCall(g_real, name);
}

// Positional like kMethods. The two zeros after the version are the file size and the path limit,
// which depend on the real layer and are filled in by the FullDisk constructor.
sqlite3_vfs g_vfs = {3,
                     0,
                     0,
                     nullptr,
                     "orefall-full-disk",
                     nullptr,
                     Open,
                     Delete,
                     Access,
                     FullPathname,
                     DlOpen,
                     DlError,
                     DlSym,
                     DlClose,
                     Randomness,
                     Sleep,
                     CurrentTime,
                     LastError,
                     CurrentTimeInt64,
                     SetSystemCall,
                     GetSystemCall,
                     NextSystemCall};

}  // namespace

FullDisk::FullDisk(std::int64_t freeBytes) {
  // This must come before the register call: afterwards the default is g_vfs itself, and its calls
  // would forward to themselves without end. For the same reason only one FullDisk may live at a
  // time.
  g_real = sqlite3_vfs_find(nullptr);
  // SQLite allocates this many bytes per open file: room for File and, behind it, the real layer's
  // object that Open places there.
  g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
  g_vfs.mxPathname = g_real->mxPathname;
  g_free = freeBytes;
  g_refused = 0;
  g_lastErrno = 0;
  sqlite3_vfs_register(&g_vfs, 1);
}

FullDisk::~FullDisk() {
  sqlite3_vfs_unregister(&g_vfs);
  // A connection still open keeps using g_vfs, and from here on it grows without limit.
  g_free = -1;
}

void FullDisk::SetFree(std::int64_t bytes) {
  g_free = bytes;
}
std::int64_t FullDisk::Free() const {
  return g_free;
}
// Counts refused size hints and shared-memory growth along with writes, from construction on;
// SetFree does not reset it.
int FullDisk::Refused() const {
  return g_refused;
}

}  // namespace testsupport
