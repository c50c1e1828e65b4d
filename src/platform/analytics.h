#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using AnalyticsValue = std::variant<std::string, double>;

struct AnalyticsParameter {
    std::string name;
    AnalyticsValue value;
};

// The analytics service's stand-in. Events sent while collection is on are
// appended, one JSON object a line, to analytics.jsonl in the data folder;
// every call is also written to the run's transcript. Collection starts off
// until the game switches it on. Once the file reaches its size limit it is
// moved to analytics.1.jsonl (the older ones to .2, .3 ...) and a new one is
// started, so that a game left running never fills the disk.
class Analytics {
  public:
    // An empty folder keeps events in the transcript only.
    explicit Analytics(std::filesystem::path dataFolder);

    void setAnalyticsCollectionEnabled(bool enabled);
    bool collectionEnabled() const { return collectionEnabled_; }
    void setUserProperty(const std::string& name, const std::string& value);
    // After this much inactivity the service counts a new visit.
    void setSessionTimeoutDuration(std::chrono::seconds timeout);
    std::chrono::seconds sessionTimeout() const { return sessionTimeout_; }

    void logEvent(const std::string& name);
    void logEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue);
    void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters);

    const std::filesystem::path& eventFile() const { return eventFile_; }
    // The file moved aside as number `age` (1 the newest) once the current one was full.
    std::filesystem::path rotatedFile(int age) const;
    void setRotation(std::uintmax_t maxBytes, int keptFiles);
    int eventsRecorded() const { return eventsRecorded_; }

  private:
    void writeLine(const std::string& jsonLine);
    void rotate();

    std::filesystem::path eventFile_;
    std::ofstream out_;
    std::uintmax_t written_ = 0;  // bytes in the current file
    std::uintmax_t maxBytes_ = 4 * 1024 * 1024;
    int keptFiles_ = 3;
    bool writeFailed_ = false;
    bool collectionEnabled_ = false;
    std::chrono::seconds sessionTimeout_{1800};
    int eventsRecorded_ = 0;
};

}  // namespace platform
