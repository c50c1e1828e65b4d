#include "platform/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "platform/number_text.h"

namespace platform {

namespace {

void transcribe(const std::string& text) {
    if (auto* e = engine::Engine::tryCurrent()) e->transcript().add("analytics", text);
}

std::string describe(const AnalyticsValue& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return nlohmann::json(*text).dump();
    return numberText(std::get<double>(value));
}

}  // namespace

Analytics::Analytics(std::filesystem::path dataFolder) {
    if (!dataFolder.empty()) eventFile_ = dataFolder / "analytics.jsonl";
}

void Analytics::setAnalyticsCollectionEnabled(bool enabled) {
    collectionEnabled_ = enabled;
    transcribe(std::string("collection ") + (enabled ? "on" : "off"));
}

void Analytics::setUserProperty(const std::string& name, const std::string& value) {
    transcribe("user property " + name + " = " + nlohmann::json(value).dump());
}

void Analytics::setSessionTimeoutDuration(std::chrono::seconds timeout) {
    sessionTimeout_ = timeout;
    transcribe("session timeout " + std::to_string(timeout.count()) + " s");
}

void Analytics::logEvent(const std::string& name) {
    logEvent(name, std::vector<AnalyticsParameter>{});
}

void Analytics::logEvent(const std::string& name, const std::string& parameterName,
                         const std::string& parameterValue) {
    logEvent(name, std::vector<AnalyticsParameter>{{parameterName, parameterValue}});
}

void Analytics::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    std::string summary = "event " + name;
    for (const auto& p : parameters) summary += " " + p.name + "=" + describe(p.value);
    if (!collectionEnabled_) {
        transcribe(summary + " (not recorded: collection is off)");
        return;
    }
    transcribe(summary);
    nlohmann::ordered_json line;
    auto* e = engine::Engine::tryCurrent();
    line["time"] = e ? e->clock().time() : 0.0;
    line["wallClock"] =
        engine::WallClock::formatLocal(e ? e->wallClock().now() : std::chrono::system_clock::now());
    line["event"] = name;
    line["parameters"] = nlohmann::ordered_json::array();
    for (const auto& p : parameters) {
        nlohmann::ordered_json param;
        param["name"] = p.name;
        std::visit([&](const auto& v) { param["value"] = v; }, p.value);
        line["parameters"].push_back(std::move(param));
    }
    ++eventsRecorded_;
    writeLine(line.dump());
}

void Analytics::writeLine(const std::string& jsonLine) {
    if (eventFile_.empty() || writeFailed_) return;
    if (!out_.is_open()) out_.open(eventFile_, std::ios::app);
    if (out_) out_ << jsonLine << '\n' << std::flush;
    if (!out_) {
        // One line for the run, not one per event.
        writeFailed_ = true;
        engine::Log::error("Analytics events cannot be written to \"" + eventFile_.string() +
                           "\"; they are kept in the transcript only");
    }
}

}  // namespace platform
