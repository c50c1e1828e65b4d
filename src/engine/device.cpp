/*
 * Answers each question from its override when one is set, and otherwise from the system, keeping
 * the network reading for a short while between reads.
 */
#include "engine/device.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <unistd.h>

namespace engine {

int DeviceInfo::systemMemoryMB() const {
    return memoryMB_ ? *memoryMB_ : readSystemMemoryMB();
}

Reachability DeviceInfo::reachability() const {
    if (reachability_) return *reachability_;
    const auto now = std::chrono::steady_clock::now();
    // An empty lastReadAt_ forces the first read. The steady clock never runs backwards, so a
    // changed wall clock cannot stretch the interval.
    if (!lastReadAt_ || now - *lastReadAt_ >= kReachabilityRefresh) {
        lastReading_ = readReachability();
        lastReadAt_ = now;
    }
    return lastReading_;
}

std::string DeviceInfo::applicationVersion() const {
    return version_ ? *version_ : std::string(COACHLINE_VERSION);
}

int DeviceInfo::readSystemMemoryMB() {
    long pages = sysconf(_SC_PHYS_PAGES);
    long pageSize = sysconf(_SC_PAGE_SIZE);
    // sysconf gives -1 for a value it cannot tell; the result is then 0.
    if (pages <= 0 || pageSize <= 0) return 0;
    // Multiplied as long long: 2097152 pages of 4096 bytes are 8589934592 bytes, too many for an
    // int, and come out as 8192.
    return static_cast<int>((static_cast<long long>(pages) * pageSize) / (1024LL * 1024LL));
}

Reachability DeviceInfo::readReachability() {
    // Any network interface that is up, running and not the loopback counts
    // as a local network; the game only needs to know whether one exists.
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return Reachability::NotReachable;
    Reachability result = Reachability::NotReachable;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr) continue;
        unsigned flags = a->ifa_flags;
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) {
            result = Reachability::ViaLocalAreaNetwork;
            break;
        }
    }
    freeifaddrs(list);
    return result;
}

std::string platformName(Platform p) {
    return p == Platform::Android ? "android" : "desktop";
}

}  // namespace engine
