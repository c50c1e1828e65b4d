/*
 * Turns the JSON text that plays the server into a RemoteServer: its values as text and a list of
 * fetch outcomes. readRemoteServerFile checks the path, loads the text and hands it to
 * readRemoteServerText, which parses it. A document that is unusable as a whole gives nullopt,
 * while a bad key costs only itself: it is logged through Problems and reading goes on.
 * outcomeOfFetch later picks the outcome that belongs to a fetch's index.
 */
#include "platform/remote_server_file.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/json_failure.h"
#include "engine/log.h"
#include "platform/number_text.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

const std::string kFailing = "; the fetch fails";

class Problems {
  public:
    explicit Problems(const std::filesystem::path& file) : file_(file) {}
    void line(const std::string& text) const {
        engine::Log::error("Remote configuration server file \"" + file_.string() + "\": " + text);
    }
    void wrong(const std::string& key, const std::string& expected) const {
        line("\"" + key + "\" should be " + expected + "; the default is used");
    }

  private:
    const std::filesystem::path& file_;
};

// Integers are dumped digit for digit, so 12345678901 stays exact, while other numbers go through
// numberText. Null, lists and objects give nullopt, which the caller logs and leaves out.
std::optional<std::string> valueText(const Json& v) {
    if (v.is_string()) return v.get<std::string>();
    if (v.is_boolean()) return v.get<bool>() ? "true" : "false";
    if (v.is_number_integer()) return v.dump();
    if (v.is_number()) return numberText(v.get<double>());
    return std::nullopt;
}

// Names match exactly, case included. Without a match `out` is left alone, so the field keeps its
// FetchOutcome default.
template <class Enum>
bool readName(const Json& v, const std::vector<std::pair<const char*, Enum>>& names, Enum& out) {
    for (const auto& [name, value] : names)
        if (v.is_string() && v == name) {
            out = value;
            return true;
        }
    return false;
}

// Each field is checked on its own and changed only when its value passes: {"status": "Failure",
// "latencyFrames": 0} gives a failure after the default 2 frames and logs one line for
// latencyFrames.
FetchOutcome readOutcome(const Json& v, const std::string& key, const Problems& p) {
    FetchOutcome o;
    if (!v.is_object()) {
        p.wrong(key, "an object");
        return o;
    }
    for (const auto& [name, value] : v.items()) {
        std::string k = key + "." + name;
        if (name == "status") {
            if (!readName<LastFetchStatus>(value,
                                           {{"Success", LastFetchStatus::Success},
                                            {"Failure", LastFetchStatus::Failure},
                                            {"Pending", LastFetchStatus::Pending}},
                                           o.status))
                p.wrong(k, "one of Success, Failure, Pending");
        } else if (name == "failureReason") {
            if (!readName<FetchFailureReason>(
                    value,
                    {{"Throttled", FetchFailureReason::Throttled}, {"Error", FetchFailureReason::Error}},
                    o.failureReason))
                p.wrong(k, "one of Throttled, Error");
        } else if (name == "throttleSeconds") {
            if (value.is_number() && value.get<double>() >= 0 && value.get<double>() <= 1e9)
                o.throttleSeconds = value.get<double>();
            else
                p.wrong(k, "a number of seconds from 0 to 1000000000");
        } else if (name == "canceled") {
            if (value.is_boolean())
                o.canceled = value.get<bool>();
            else
                p.wrong(k, "true or false");
        } else if (name == "latencyFrames") {
            // The range is checked as long long before the value is taken as int, so a number too
            // large for int is refused rather than cut down.
            if (value.is_number_integer() && value.get<long long>() >= 1 && value.get<long long>() <= 100000)
                o.latencyFrames = value.get<int>();
            else
                p.wrong(k, "a whole number of frames from 1 to 100000");
        } else {
            p.line("unknown key \"" + k + "\"; it is ignored");
        }
    }
    return o;
}

}  // namespace

// Indexes count from 0. With three entries, indexes 0, 1, 2 and 5 give entries 0, 1, 2 and 2, and
// a negative index gives entry 0. The empty list is answered first because the clamp needs at
// least one entry. The result refers into `fetches`, so it must not outlive the server or a change
// to that list.
const FetchOutcome& RemoteServer::outcomeOfFetch(int index) const {
    static const FetchOutcome plain;
    if (fetches.empty()) return plain;
    return fetches[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(fetches.size()) - 1))];
}

std::optional<RemoteServer> readRemoteServerFile(const std::filesystem::path& file) {
    if (file.empty()) {
        engine::Log::error("No remote configuration server file is set (services.remoteServerFile)" +
                           kFailing);
        return std::nullopt;
    }
    std::ifstream in(file);
    if (!in) {
        engine::Log::error("Remote configuration server file \"" + file.string() + "\" cannot be read" +
                           kFailing);
        return std::nullopt;
    }
    std::stringstream text;
    // An empty file gives an empty text, which the parser refuses, so it ends as invalid JSON.
    text << in.rdbuf();
    return readRemoteServerText(text.str(), file);
}

std::optional<RemoteServer> readRemoteServerText(const std::string& text, const std::filesystem::path& file) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        engine::Log::error("Remote configuration server file \"" + file.string() + "\" is not valid JSON (" +
                           engine::jsonFailure(e) + ")" + kFailing);
        return std::nullopt;
    }
    if (!doc.is_object()) {
        engine::Log::error("Remote configuration server file \"" + file.string() +
                           "\" must hold one JSON object" + kFailing);
        return std::nullopt;
    }
    Problems problems(file);
    // The document {} is accepted: it leaves both members empty, and outcomeOfFetch then answers
    // with the plain successful outcome.
    RemoteServer server;
    for (const auto& [name, value] : doc.items()) {
        if (name == "values") {
            if (!value.is_object()) {
                problems.line("\"values\" should be an object of keys and values; the server has no values");
                continue;
            }
            for (const auto& [key, v] : value.items()) {
                if (auto text = valueText(v))
                    server.values[key] = *text;
                else
                    problems.line("\"values." + key +
                                  "\" should be a text, a number or true or false; it is left out");
            }
        } else if (name == "fetch") {
            if (value.is_array()) {
                // An entry that is not an object still adds a default outcome, so the entries
                // after it keep their places.
                for (size_t i = 0; i < value.size(); ++i)
                    server.fetches.push_back(
                        readOutcome(value[i], "fetch[" + std::to_string(i) + "]", problems));
            } else {
                server.fetches.push_back(readOutcome(value, "fetch", problems));
            }
        } else {
            problems.line("unknown key \"" + name + "\"; it is ignored");
        }
    }
    return server;
}

}  // namespace platform
