#pragma once

// A SQLite VFS for tests that passes everything through to the default VFS, except that writes,
// syncs and truncations can be made to fail on demand, as on a full disk or a failing drive, or to
// end in a power cut: everything written since each file's last sync is undone on the disk, and the
// connection's every later write, sync, truncation and delete fails as if the game were gone. Syncs
// do not reach the disk: the VFS itself keeps track of what a power cut would leave.

namespace test_support {

enum FaultOp : unsigned {
    kFaultWrite = 1u << 0,
    kFaultSync = 1u << 1,
    kFaultTruncate = 1u << 2,
    kFaultAll = kFaultWrite | kFaultSync | kFaultTruncate,
};

enum class FaultMode {
    Forever,   // the call and every later one of its kinds fail
    Once,      // the call fails, later ones go through
    PowerCut,  // the unsynced data is dropped at the call, and from there on everything fails
};

struct FaultPlan {
    int code = 0;               // SQLITE_FULL or SQLITE_IOERR; 0 = no fault
    unsigned ops = kFaultAll;   // which calls fail
    int passesBeforeFault = 0;  // let this many of those calls through first, to fail mid-way
    FaultMode mode = FaultMode::Forever;
};

// Registers the VFS on first use (not as the default) and returns its name for SavedStore::Options.
const char* faultVfsName();

void setFault(const FaultPlan& plan);
void clearFault();
int faultHits();  // calls failed since the last setFault
// Calls of the given kinds seen since the last setFault, failed or not: a run with no fault counts the
// points a later run can fail at.
int faultCalls(unsigned ops);

// Clears the fault when the scope ends, so that a failing assertion cannot leave it on for later tests.
class ScopedFault {
  public:
    explicit ScopedFault(const FaultPlan& plan) { setFault(plan); }
    ~ScopedFault() { clearFault(); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;
};

}  // namespace test_support
