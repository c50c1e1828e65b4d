/*
 * Records analytics calls in the run's transcript and, while collection is on, appends events to a
 * file as JSON lines. The shorter logEvent overloads end in the one taking a parameter vector,
 * which writes the summary, builds the JSON object and hands it to writeLine. That opens the file
 * when needed, tracks its size and calls rotate before a line would cross the limit. After a write
 * failure the file is left alone, while the transcript and the event count go on.
 */
#include "platform/analytics.h"

#include <nlohmann/json.hpp>

#include "engine/elided_text.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "platform/number_text.h"

namespace platform {

namespace {

void transcribe(const std::string& text) {
    // Without a current engine there is no transcript, and the text is dropped.
    if (auto* e = engine::Engine::tryCurrent()) e->transcript().add("analytics", text);
}

std::string describe(const AnalyticsValue& value) {
    // Dumping as JSON quotes and escapes the text, so a value with spaces or line breaks still
    // reads as one value on one line.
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
    for (const auto& p : parameters) {
        // The event itself carries the ad unit id; the transcript is a log and never shows one in full.
        const auto* text = std::get_if<std::string>(&p.value);
        summary += " " + p.name + "=" +
                   (text && p.name == "ad_unit_name" ? engine::elided(*text) : describe(p.value));
    }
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
        // The variant's type carries over: text becomes a JSON string, a double a JSON number.
        std::visit([&](const auto& v) { param["value"] = v; }, p.value);
        line["parameters"].push_back(std::move(param));
    }
    // Counts events accepted while collection is on, even if there is no file to write them to.
    ++eventsRecorded_;
    writeLine(line.dump());
}

void Analytics::setRotation(std::uintmax_t maxBytes, int keptFiles) {
    // Both settings are at least 1. Even a limit of 1 byte loses no events: an empty file is never
    // rotated, so each line gets a file of its own.
    maxBytes_ = maxBytes > 0 ? maxBytes : 1;
    keptFiles_ = keptFiles > 0 ? keptFiles : 1;
}

std::filesystem::path Analytics::rotatedFile(int age) const {
    std::filesystem::path file = eventFile_;
    // The missing dot is added by replace_extension: age 2 turns analytics.jsonl into
    // analytics.2.jsonl.
    file.replace_extension(std::to_string(age) + eventFile_.extension().string());
    return file;
}

void Analytics::rotate() {
    out_.close();
    std::error_code ec;
    // Files move from the oldest down so that none overwrites one still needed. With 3 kept, .3 is
    // removed, .2 becomes .3, .1 becomes .2 and the current file becomes .1. Errors for numbers
    // that do not exist yet are passed over, as the last rename sets ec afresh.
    std::filesystem::remove(rotatedFile(keptFiles_), ec);
    for (int age = keptFiles_ - 1; age >= 1; --age)
        std::filesystem::rename(rotatedFile(age), rotatedFile(age + 1), ec);
    std::filesystem::rename(eventFile_, rotatedFile(1), ec);
    if (ec)
        engine::Log::warning("Analytics events file \"" + eventFile_.string() + "\" cannot be moved aside (" +
                             ec.message() + "); new events are added to it");
    // The count restarts even if the move failed, so the next try comes after about another
    // maxBytes_ of events and not at every line.
    written_ = 0;
}

void Analytics::writeLine(const std::string& jsonLine) {
    if (eventFile_.empty() || writeFailed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        // A file left by an earlier run is continued, so its size counts towards the limit.
        written_ = std::filesystem::exists(eventFile_, ec) ? std::filesystem::file_size(eventFile_, ec) : 0;
        if (ec) written_ = 0;
    }
    // The 1 is for the line break. With a limit of 100 and 80 bytes written, a line of 19 still
    // fits and one of 20 rotates first.
    if (written_ > 0 && written_ + jsonLine.size() + 1 > maxBytes_) rotate();
    if (!out_.is_open()) out_.open(eventFile_, std::ios::app);
    if (out_) out_ << jsonLine << '\n' << std::flush;
    if (!out_) {
        // One line for the run, not one per event.
        writeFailed_ = true;
        engine::Log::error("Analytics events cannot be written to \"" + eventFile_.string() +
                           "\"; they are kept in the transcript only");
        return;
    }
    written_ += jsonLine.size() + 1;
}

}  // namespace platform
