#pragma once

// A SQLite VFS for tests that passes everything through to the default VFS, except that writes,
// syncs and truncations can be made to fail on demand, as on a full disk or a failing drive.

namespace test_support {

enum FaultOp : unsigned {
    kFaultWrite = 1u << 0,
    kFaultSync = 1u << 1,
    kFaultTruncate = 1u << 2,
    kFaultAll = kFaultWrite | kFaultSync | kFaultTruncate,
};

struct FaultPlan {
    int code = 0;               // SQLITE_FULL or SQLITE_IOERR; 0 = no fault
    unsigned ops = kFaultAll;   // which calls fail
    int passesBeforeFault = 0;  // let this many of those calls through first, to fail mid-way
};

// Registers the VFS on first use (not as the default) and returns its name for SavedStore::Options.
const char* faultVfsName();

void setFault(const FaultPlan& plan);
void clearFault();
int faultHits();  // calls failed since the last setFault

// Clears the fault when the scope ends, so that a failing assertion cannot leave it on for later tests.
class ScopedFault {
  public:
    explicit ScopedFault(const FaultPlan& plan) { setFault(plan); }
    ~ScopedFault() { clearFault(); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;
};

}  // namespace test_support
