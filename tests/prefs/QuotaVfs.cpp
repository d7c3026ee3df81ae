/*
 * Puts a byte quota in front of SQLite's own file layer. The constructor copies the current
 * default layer, swaps in its own open call and registers the copy as the default; xOpen then
 * wraps the real file and gives SQLite the wrapper's method table. Reads, locks, syncs and shared
 * memory pass straight through, while open, write, truncate and close also keep a byte count per
 * open file, which xWrite checks against the quota. Quota, counts and refusals are shared by the
 * whole process and guarded by one mutex.
 */
#include "tests/prefs/QuotaVfs.h"

#include <sqlite3.h>

#include <cstring>
#include <map>
#include <mutex>

namespace {

struct Shared {
    std::mutex mutex;
    int64_t quota = 0;
    long refused = 0;
    std::map<sqlite3_file*, int64_t> sizes;  // per open file
    // The caller holds the mutex. Only open files are summed, so a file stops counting once it is
    // closed.
    int64_t total() const {
        int64_t sum = 0;
        for (const auto& [file, size] : sizes) sum += size;
        return sum;
    }
};

Shared& shared() {
    static Shared s;
    return s;
}

// SQLite keeps pointers to the layer and its method table, so both need static storage.
sqlite3_vfs* real = nullptr;
sqlite3_vfs quotaVfs;
sqlite3_io_methods methods;

// Our file: the real file follows it in the same allocation.
struct File {
    sqlite3_file base;
    sqlite3_file* inner() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};
// Works because base is the first member: the pointer SQLite holds is also the address of the
// File.
File* self(sqlite3_file* f) { return reinterpret_cast<File*>(f); }

int xClose(sqlite3_file* f) {
    {
        std::lock_guard lock(shared().mutex);
        shared().sizes.erase(f);
    }
    return self(f)->inner()->pMethods->xClose(self(f)->inner());
}
int xRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 at) {
    return self(f)->inner()->pMethods->xRead(self(f)->inner(), buf, n, at);
}
int xWrite(sqlite3_file* f, const void* buf, int n, sqlite3_int64 at) {
    {
        std::lock_guard lock(shared().mutex);
        Shared& s = shared();
        int64_t& size = s.sizes[f];
        // Only growth is charged. With 8192 bytes counted, writing 4096 at 4096 costs nothing,
        // while writing 4096 at 8192 costs 4096. A total landing exactly on the quota still
        // passes.
        const int64_t grown = at + n > size ? at + n - size : 0;
        if (grown > 0 && s.total() + grown > s.quota) {
            ++s.refused;
            return SQLITE_FULL;
        }
        size += grown;
    }
    return self(f)->inner()->pMethods->xWrite(self(f)->inner(), buf, n, at);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    int rc = self(f)->inner()->pMethods->xTruncate(self(f)->inner(), size);
    // Room is given back only once the real file has shrunk.
    if (rc == SQLITE_OK) {
        std::lock_guard lock(shared().mutex);
        int64_t& now = shared().sizes[f];
        if (size < now) now = size;
    }
    return rc;
}
int xSync(sqlite3_file* f, int flags) { return self(f)->inner()->pMethods->xSync(self(f)->inner(), flags); }
int xFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return self(f)->inner()->pMethods->xFileSize(self(f)->inner(), size);
}
int xLock(sqlite3_file* f, int l) { return self(f)->inner()->pMethods->xLock(self(f)->inner(), l); }
int xUnlock(sqlite3_file* f, int l) { return self(f)->inner()->pMethods->xUnlock(self(f)->inner(), l); }
int xCheckReservedLock(sqlite3_file* f, int* out) {
    return self(f)->inner()->pMethods->xCheckReservedLock(self(f)->inner(), out);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return self(f)->inner()->pMethods->xFileControl(self(f)->inner(), op, arg);
}
int xSectorSize(sqlite3_file* f) { return self(f)->inner()->pMethods->xSectorSize(self(f)->inner()); }
int xDeviceCharacteristics(sqlite3_file* f) {
    return self(f)->inner()->pMethods->xDeviceCharacteristics(self(f)->inner());
}
int xShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return self(f)->inner()->pMethods->xShmMap(self(f)->inner(), page, size, extend, out);
}
int xShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return self(f)->inner()->pMethods->xShmLock(self(f)->inner(), offset, n, flags);
}
void xShmBarrier(sqlite3_file* f) { self(f)->inner()->pMethods->xShmBarrier(self(f)->inner()); }
int xShmUnmap(sqlite3_file* f, int deleteFlag) {
    return self(f)->inner()->pMethods->xShmUnmap(self(f)->inner(), deleteFlag);
}

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    File* file = self(f);
    std::memset(file, 0, sizeof(File));
    int rc = real->xOpen(real, name, file->inner(), flags, outFlags);
    if (rc != SQLITE_OK || !file->inner()->pMethods) {
        // A null method table tells SQLite that there is nothing to close.
        file->base.pMethods = nullptr;
        return rc;
    }
    sqlite3_int64 size = 0;
    // A file that already exists is charged for the bytes it holds from the start.
    file->inner()->pMethods->xFileSize(file->inner(), &size);
    {
        std::lock_guard lock(shared().mutex);
        shared().sizes[f] = size;
    }
    file->base.pMethods = &methods;
    return SQLITE_OK;
}

} // namespace

QuotaVfs::QuotaVfs(int64_t quotaBytes) {
    setQuota(quotaBytes);
    // Only one QuotaVfs may live at a time: a second would find quotaVfs itself here and take it
    // for the real layer.
    real = sqlite3_vfs_find(nullptr);
    quotaVfs = *real;
    quotaVfs.zName = "quota-test";
    // SQLite allocates this many bytes per handle, so it must cover the wrapper and the real file
    // behind it.
    quotaVfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    quotaVfs.xOpen = xOpen;
    quotaVfs.pNext = nullptr;
    methods = sqlite3_io_methods{};
    methods.iVersion = 2;  // the shared-memory calls, which a write-ahead log needs
    methods.xClose = xClose;
    methods.xRead = xRead;
    methods.xWrite = xWrite;
    methods.xTruncate = xTruncate;
    methods.xSync = xSync;
    methods.xFileSize = xFileSize;
    methods.xLock = xLock;
    methods.xUnlock = xUnlock;
    methods.xCheckReservedLock = xCheckReservedLock;
    methods.xFileControl = xFileControl;
    methods.xSectorSize = xSectorSize;
    methods.xDeviceCharacteristics = xDeviceCharacteristics;
    methods.xShmMap = xShmMap;
    methods.xShmLock = xShmLock;
    methods.xShmBarrier = xShmBarrier;
    methods.xShmUnmap = xShmUnmap;
    sqlite3_vfs_register(&quotaVfs, 1);
}

QuotaVfs::~QuotaVfs() {
    sqlite3_vfs_unregister(&quotaVfs);
    sqlite3_vfs_register(real, 1);
}

void QuotaVfs::setQuota(int64_t bytes) {
    std::lock_guard lock(shared().mutex);
    // A quota below what is already held removes nothing; it refuses growth, while rewriting
    // existing bytes still works.
    shared().quota = bytes;
}

int64_t QuotaVfs::used() const {
    std::lock_guard lock(shared().mutex);
    return shared().total();
}

long QuotaVfs::refused() const {
    std::lock_guard lock(shared().mutex);
    return shared().refused;
}
