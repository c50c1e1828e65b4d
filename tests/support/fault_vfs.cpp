/*
 * Sits between SQLite and its default VFS and keeps one process-wide state that rules every file
 * opened through it. Writes, syncs and truncations first ask injected whether to fail; those let
 * through save the bytes they replace, and a sync discards that record. A power cut plays the
 * records back onto the real files and marks the state dead. Other calls are forwarded, apart from
 * deletes, which also fail once the state is dead. A test sets a plan, runs its database work and
 * reads the counters.
 */
#include "support/fault_vfs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

namespace {

// Our file comes first; SQLite allocates szOsFile bytes and the real file lives right after it.
struct FaultFile {
    // Must stay the first member: SQLite only knows the sqlite3_file pointer, and the helpers
    // below cast it back to FaultFile.
    sqlite3_file base;
    sqlite3_file* real;
    std::string* path;  // owned by the state's path table, which outlives every file
};

// What a file held before its first write or truncation since its last sync: the disk as a power cut
// would leave it.
struct Unsynced {
    // Taken at the first change after a sync and then left alone, since later writes may already
    // have grown or shrunk the file.
    sqlite3_int64 sizeBefore = 0;
    std::vector<std::pair<sqlite3_int64, std::string>> oldBytes;  // in the order they were overwritten
};

struct FaultState {
    FaultPlan plan;
    // Counts down from the plan's passesBeforeFault, and only for calls of the kinds the plan
    // names.
    int passesLeft = 0;
    int hits = 0;
    bool dead = false;  // after a power cut
    // Keyed by a single FaultOp bit, so that faultCalls can pick entries with a mask.
    std::map<unsigned, int> calls;
    // Keyed by path and not by open file: handles on the same file share one record, and it
    // remains after a close, since closing does not sync.
    std::map<std::string, Unsynced> unsynced;
    std::map<std::string, std::string> paths;
};

FaultState& state() {
    static FaultState s;
    return s;
}

sqlite3_file* real(sqlite3_file* file) {
    return reinterpret_cast<FaultFile*>(file)->real;
}

std::string& pathOf(sqlite3_file* file) {
    return *reinterpret_cast<FaultFile*>(file)->path;
}

// Puts back on the disk what each file held at its last sync.
void dropUnsynced() {
    FaultState& s = state();
    for (auto& [path, u] : s.unsynced) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0) continue;  // deleted since: a delete is taken as lasting
        // Newest first, so the oldest content wins. If a range went from A to B to C, the records
        // hold A then B; writing B and then A ends with A.
        for (auto it = u.oldBytes.rbegin(); it != u.oldBytes.rend(); ++it) {
            if (::pwrite(fd, it->second.data(), it->second.size(), it->first) < 0) std::abort();
        }
        // Cuts off what was appended since the sync. It comes last because putting back old bytes
        // may itself lengthen the file.
        if (::ftruncate(fd, u.sizeBefore) != 0) std::abort();
        ::close(fd);
    }
    s.unsynced.clear();
}

int failureCode(FaultOp op) {
    const FaultState& s = state();
    // A dead state still needs an error when the current plan has no code, hence the fallback to
    // SQLITE_IOERR.
    const int code = s.plan.code == SQLITE_OK ? SQLITE_IOERR : s.plan.code;
    // The low byte of an SQLite result is its primary code. SQLITE_FULL is returned as it is,
    // while any I/O error is narrowed to the variant that fits the call.
    if ((code & 0xff) != SQLITE_IOERR) return code;
    switch (op) {
        case kFaultWrite:
            return SQLITE_IOERR_WRITE;
        case kFaultSync:
            return SQLITE_IOERR_FSYNC;
        default:
            return SQLITE_IOERR_TRUNCATE;
    }
}

// Decides whether this call fails and with which code; SQLITE_OK lets it through.
int injected(FaultOp op) {
    FaultState& s = state();
    ++s.calls[op];
    // After a power cut the plan's ops and pass count no longer matter: every kind of call fails.
    if (s.dead) return failureCode(op);
    if (s.plan.code == SQLITE_OK || (s.plan.ops & op) == 0) return SQLITE_OK;
    // With ops set to kFaultSync and two passes, the first two syncs succeed and the third fails;
    // writes in between use up no pass.
    if (s.passesLeft > 0) {
        --s.passesLeft;
        return SQLITE_OK;
    }
    ++s.hits;
    // The code is read before Once clears it from the plan on the next line.
    const int rc = failureCode(op);
    if (s.plan.mode == FaultMode::Once) s.plan.code = SQLITE_OK;
    if (s.plan.mode == FaultMode::PowerCut) {
        // The disk is rolled back inside the failing call, so the files already look like after
        // the cut when SQLite sees the error.
        dropUnsynced();
        s.dead = true;
    }
    return rc;
}

// Keeps what a write or truncation is about to replace, until the file's next sync.
void rememberOldBytes(sqlite3_file* f, sqlite3_int64 offset, sqlite3_int64 amount) {
    sqlite3_file* file = real(f);
    Unsynced& u = state().unsynced[pathOf(f)];
    sqlite3_int64 size = 0;
    if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) std::abort();
    // An empty list marks the first change since the last sync, the only moment when the current
    // size is the synced one.
    if (u.oldBytes.empty()) u.sizeBefore = size;
    // Only bytes that exist can be saved. For a file of 4096 bytes, a write of 200 at offset 4000
    // saves 96, and one at offset 4096 saves none.
    const sqlite3_int64 end = std::min(size, offset + amount);
    if (end <= offset) {
        // The empty record still matters: it makes the list non-empty, so the next write does not
        // take the grown size for the synced one.
        u.oldBytes.emplace_back(offset, std::string());
        return;
    }
    std::string bytes(static_cast<size_t>(end - offset), '\0');
    if (file->pMethods->xRead(file, bytes.data(), static_cast<int>(bytes.size()), offset) != SQLITE_OK)
        std::abort();
    u.oldBytes.emplace_back(offset, std::move(bytes));
}

int faultClose(sqlite3_file* f) {
    // SQLite owns the memory of both file objects, so there is nothing to free here.
    return real(f)->pMethods->xClose(real(f));
}
int faultRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int faultWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    // The fault is decided first, so a failing write changes neither the file nor the record of
    // old bytes.
    if (int rc = injected(kFaultWrite)) return rc;
    rememberOldBytes(f, offset, amount);
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int faultTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (int rc = injected(kFaultTruncate)) return rc;
    sqlite3_int64 now = 0;
    // Only shrinking loses data. Going from 8192 to 4096 bytes saves the 4096 bytes from offset
    // 4096 on.
    if (real(f)->pMethods->xFileSize(real(f), &now) == SQLITE_OK && now > size)
        rememberOldBytes(f, size, now - size);
    return real(f)->pMethods->xTruncate(real(f), size);
}
// The VFS keeps its own account of what is on the device, so a sync need not wait for the disk.
int faultSync(sqlite3_file* f, int) {
    if (int rc = injected(kFaultSync)) return rc;
    // From here on the present content is what a power cut leaves. A sync that fails returns
    // earlier and keeps the old bytes.
    state().unsynced.erase(pathOf(f));
    return SQLITE_OK;
}
int faultFileSize(sqlite3_file* f, sqlite3_int64* size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
int faultLock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xLock(real(f), level);
}
int faultUnlock(sqlite3_file* f, int level) {
    return real(f)->pMethods->xUnlock(real(f), level);
}
int faultCheckReservedLock(sqlite3_file* f, int* out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
int faultFileControl(sqlite3_file* f, int op, void* arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
int faultSectorSize(sqlite3_file* f) {
    return real(f)->pMethods->xSectorSize(real(f));
}
int faultDeviceCharacteristics(sqlite3_file* f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
int faultShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    // The shared-memory calls bypass injection and record keeping, so the WAL index is neither
    // failed nor rolled back.
    return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
}
int faultShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void faultShmBarrier(sqlite3_file* f) {
    real(f)->pMethods->xShmBarrier(real(f));
}
int faultShmUnmap(sqlite3_file* f, int deleteFlag) {
    return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
}
int faultFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int faultUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

// Version 3 methods: WAL needs the shared-memory calls. The default unix VFS offers all of them.
const sqlite3_io_methods kFaultMethods = {
    3,
    faultClose,
    faultRead,
    faultWrite,
    faultTruncate,
    faultSync,
    faultFileSize,
    faultLock,
    faultUnlock,
    faultCheckReservedLock,
    faultFileControl,
    faultSectorSize,
    faultDeviceCharacteristics,
    faultShmMap,
    faultShmLock,
    faultShmBarrier,
    faultShmUnmap,
    faultFetch,
    faultUnfetch,
};

// The default VFS we pass through to rides in pAppData.
sqlite3_vfs* under(sqlite3_vfs* vfs) {
    return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

int faultOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* ours = reinterpret_cast<FaultFile*>(file);
    // The real file object starts right behind ours, in the extra bytes that szOsFile reserves in
    // registerOnce.
    ours->real = reinterpret_cast<sqlite3_file*>(ours + 1);
    // Temporary files have no name; they never outlive a cut anyway.
    const std::string key = name ? name : "";
    // Map nodes do not move, so the pointer stays valid as more paths are added; opening a path
    // again reuses its entry.
    ours->path = &state().paths.try_emplace(key, key).first->second;
    const int rc = under(vfs)->xOpen(under(vfs), name, ours->real, flags, outFlags);
    // SQLite calls xClose exactly when pMethods is set, so mirror what the real open left.
    ours->base.pMethods = ours->real->pMethods ? &kFaultMethods : nullptr;
    return rc;
}

int faultDelete(sqlite3_vfs* vfs, const char* name, int syncDir) {
    if (state().dead) return SQLITE_IOERR_DELETE;
    // A deleted file must not keep old bytes, or a new file under the same name would have them
    // written into it at a power cut.
    state().unsynced.erase(name);
    return under(vfs)->xDelete(under(vfs), name, syncDir);
}
int faultAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    return under(vfs)->xAccess(under(vfs), name, flags, out);
}
int faultFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return under(vfs)->xFullPathname(under(vfs), name, size, out);
}
void* faultDlOpen(sqlite3_vfs* vfs, const char* name) {
    return under(vfs)->xDlOpen(under(vfs), name);
}
void faultDlError(sqlite3_vfs* vfs, int size, char* out) {
    under(vfs)->xDlError(under(vfs), size, out);
}
void (*faultDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return under(vfs)->xDlSym(under(vfs), handle, symbol);
}
void faultDlClose(sqlite3_vfs* vfs, void* handle) {
    under(vfs)->xDlClose(under(vfs), handle);
}
int faultRandomness(sqlite3_vfs* vfs, int size, char* out) {
    return under(vfs)->xRandomness(under(vfs), size, out);
}
int faultSleep(sqlite3_vfs* vfs, int microseconds) {
    return under(vfs)->xSleep(under(vfs), microseconds);
}
int faultCurrentTime(sqlite3_vfs* vfs, double* out) {
    return under(vfs)->xCurrentTime(under(vfs), out);
}
int faultGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return under(vfs)->xGetLastError(under(vfs), size, out);
}
int faultCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return under(vfs)->xCurrentTimeInt64(under(vfs), out);
}

sqlite3_vfs* registerOnce() {
    // Looked up before ours is registered, so that it is the VFS to forward to.
    sqlite3_vfs* underlying = sqlite3_vfs_find(nullptr);
    if (underlying == nullptr) std::abort();
    // Static because SQLite keeps the pointer after registration. Version 2 of the structure ends
    // with xCurrentTimeInt64; the three system-call entries after it belong to version 3 and stay
    // null.
    static sqlite3_vfs vfs = {
        2,
        static_cast<int>(sizeof(FaultFile)) + underlying->szOsFile,
        underlying->mxPathname,
        nullptr,
        "faulty",
        underlying,
        faultOpen,
        faultDelete,
        faultAccess,
        faultFullPathname,
        faultDlOpen,
        faultDlError,
        faultDlSym,
        faultDlClose,
        faultRandomness,
        faultSleep,
        faultCurrentTime,
        faultGetLastError,
        faultCurrentTimeInt64,
        nullptr,
        nullptr,
        nullptr,
    };
    if (sqlite3_vfs_register(&vfs, 0) != SQLITE_OK) std::abort();
    return &vfs;
}

}  // namespace

const char* faultVfsName() {
    // The static initializer makes registration happen once, however often the name is asked for.
    static sqlite3_vfs* vfs = registerOnce();
    return vfs->zName;
}

void setFault(const FaultPlan& plan) {
    // Restarts the counters but leaves the dead flag alone: only clearFault ends a power cut.
    FaultState& s = state();
    s.plan = plan;
    s.passesLeft = plan.passesBeforeFault;
    s.hits = 0;
    s.calls.clear();
}

void clearFault() {
    // The hit and call counters are kept, so a test can still read them after its ScopedFault has
    // ended.
    FaultState& s = state();
    s.plan = FaultPlan{};
    s.dead = false;
}

int faultCalls(unsigned ops) {
    int n = 0;
    for (const auto& [op, count] : state().calls)
        if (ops & op) n += count;
    return n;
}

int faultHits() {
    return state().hits;
}

}  // namespace test_support
