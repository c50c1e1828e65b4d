#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/remote_value.h"

namespace platform {

// How one fetch from the remote configuration "server" ends.
struct FetchOutcome {
    LastFetchStatus status = LastFetchStatus::Success;
    FetchFailureReason failureReason = FetchFailureReason::Error;
    double throttleSeconds = 3600;  // how long a throttled fetch keeps fetching shut
    bool canceled = false;          // the fetch request itself reports cancellation
    int latencyFrames = 2;
};

// The "server" of the remote configuration service: a JSON file that a
// player or a test edits to switch flags without rebuilding:
//
//     {"values": {"disable_all_ads": true, "Max_Interstitial_ANDROID_1": "id"},
//      "fetch": {"status": "Failure", "failureReason": "Throttled", "throttleSeconds": 600,
//                "canceled": false, "latencyFrames": 5}}
//
// "fetch" may also be a list: each fetch of the run takes the next entry and
// the last one repeats.
struct RemoteServer {
    std::map<std::string, std::string> values;  // as text, like the service keeps them
    std::vector<FetchOutcome> fetches;

    const FetchOutcome& outcomeOfFetch(int index) const;
};

// Reads the file; a problem is one line naming the file (and the key). A
// file that cannot be read or parsed gives nothing: the fetch fails.
std::optional<RemoteServer> readRemoteServerFile(const std::filesystem::path& file);
// The same for the text of `file`, already read.
std::optional<RemoteServer> readRemoteServerText(const std::string& text, const std::filesystem::path& file);

}  // namespace platform
