#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace engine {

enum class Reachability { NotReachable, ViaCarrierData, ViaLocalAreaNetwork };
enum class Platform { Android, Desktop };

// Facts about the machine the game runs on. Each reads the real machine
// unless an override is set (from settings, the command line or a test), so
// that every memory band and every offline path can be run anywhere.
class DeviceInfo {
  public:
    int systemMemoryMB() const;
    Reachability reachability() const;
    bool online() const { return reachability() != Reachability::NotReachable; }
    Platform platform() const { return platform_.value_or(Platform::Desktop); }
    std::string applicationVersion() const;

    void overrideMemoryMB(std::optional<int> mb) { memoryMB_ = mb; }
    void overrideReachability(std::optional<Reachability> r) { reachability_ = r; }
    void overridePlatform(std::optional<Platform> p) { platform_ = p; }
    void overrideApplicationVersion(std::optional<std::string> v) { version_ = std::move(v); }

    static int readSystemMemoryMB();
    static Reachability readReachability();

    // The machine's interfaces are asked at most this often: screens ask every frame.
    static constexpr std::chrono::milliseconds kReachabilityRefresh{500};

  private:
    std::optional<int> memoryMB_;
    std::optional<Reachability> reachability_;
    std::optional<Platform> platform_;
    std::optional<std::string> version_;
    mutable Reachability lastReading_ = Reachability::NotReachable;
    mutable std::optional<std::chrono::steady_clock::time_point> lastReadAt_;
};

std::string platformName(Platform p);

}  // namespace engine
