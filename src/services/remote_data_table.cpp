// The remote settings table of FirebaseRemoteConfigHandler: lookups, reloads
// from the service or from the defaults, and how a service value becomes text.

#include <algorithm>
#include <cctype>

#include "engine/log.h"
#include "platform/number_text.h"
#include "platform/online_services.h"
#include "services/firebase_remote_config_handler.h"

namespace {

// Strips white space at both ends: " on " gives "on". For blank text the forward search stops at
// the end and the backward one at the beginning, so begin < end fails and the result is empty. The
// unsigned char parameter matters, since std::isspace is undefined for negative values.
std::string trimmed(const std::string& text) {
    auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
    auto begin = std::find_if_not(text.begin(), text.end(), blank);
    auto end = std::find_if_not(text.rbegin(), text.rend(), blank).base();
    return begin < end ? std::string(begin, end) : std::string();
}

std::string lowerCased(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// What a failed lookup returns. A caller cannot tell it from an entry that really holds "default";
// only the log shows the difference.
const std::string kDefault = "default";

}  // namespace

// Returns the entry's value trimmed and in lower case, so " True " reads as "true" and callers
// must compare with lower-case text. The key itself is matched exactly, including its case. Each
// failure is logged and gives "default", never the entry's own defaultvalue.
std::string FirebaseRemoteConfigHandler::GetRemoteDataValueByString(const std::string& key) const {
    if (key.empty()) {
        engine::Log::error("GetRemoteDataValueByString: Key is null or empty.");
        return kDefault;
    }
    if (RemoteData.empty()) {
        engine::Log::error("GetRemoteDataValueByString: RemoteData array is null or empty.");
        return kDefault;
    }
    for (const auto& entry : RemoteData) {
        if (!entry || entry->key != key) continue;
        // Only the first entry with the key counts, even when its value is empty.
        std::string value = trimmed(entry->value);
        if (!value.empty()) return lowerCased(value);
        engine::Log::error("GetRemoteDataValueByString: Value for key '" + key +
                           "' is empty. Returning default.");
        return kDefault;
    }
    engine::Log::error("GetRemoteDataValueByString: Key '" + key + "' not found.");
    return kDefault;
}

// Follows the same trimming, lower-casing and "default" rules as the lookup by key. The index is
// the position in the table, so reordering entries changes what a caller gets.
std::string FirebaseRemoteConfigHandler::GetRemoteDataValueByIndex(int index) const {
    if (RemoteData.empty()) {
        engine::Log::error("GetRemoteDataValueByIndex: RemoteData array is null or empty.");
        return kDefault;
    }
    const int size = static_cast<int>(RemoteData.size());
    // The signed comparison catches a negative index before the cast to size_t below would turn it
    // into a huge one. With 3 entries, 0 to 2 pass and 3 is logged as out of range (0 to 2).
    if (index < 0 || index >= size) {
        engine::Log::error("GetRemoteDataValueByIndex: Index " + std::to_string(index) +
                           " out of range (0 to " + std::to_string(size - 1) + ").");
        return kDefault;
    }
    const auto& entry = RemoteData[static_cast<size_t>(index)];
    if (!entry) {
        engine::Log::error("GetRemoteDataValueByIndex: RemoteData[" + std::to_string(index) + "] is null.");
        return kDefault;
    }
    std::string value = trimmed(entry->value);
    if (value.empty()) {
        engine::Log::error("GetRemoteDataValueByIndex: Value at index " + std::to_string(index) +
                           " is empty. Returning default.");
        return kDefault;
    }
    return lowerCased(value);
}

// Renders a service value as the text the table stores. The entry's declared type picks the
// conversion, not the form in which the service holds the value.
std::string FirebaseRemoteConfigHandler::GetValueByType(const platform::RemoteValue& value,
                                                        remoteData::Type valueType) {
    // A value that does not convert to the entry's type renders as an empty
    // text, which every reader takes as "default".
    switch (valueType) {
        case remoteData::Type::String:
            return value.text();
        case remoteData::Type::Number: {
            auto number = value.asNumber();
            return number ? platform::numberText(*number) : std::string();
        }
        case remoteData::Type::Bool: {
            auto flag = value.asBool();
            // The capitals survive only in the stored value; both lookups lower-case it, so their
            // callers see "true" or "false".
            return flag ? (*flag ? "True" : "False") : std::string();
        }
    }
    // Reached only if valueType holds a number outside the three enumerators; the result is then
    // the same as for a failed conversion.
    return {};
}

// Overwrites the value of each non-null entry with what the service holds at this moment; it
// starts no fetch itself. Where the value came from decides between the service's text and the
// entry's defaultvalue, so values from an earlier load do not linger.
void FirebaseRemoteConfigHandler::LoadManual_RemoteData() {
    PrintStatus("LoadManual_RemoteData Called");
    auto& service = platform::OnlineServices::current().remoteConfig();
    for (auto& slot : RemoteData) {
        if (!slot) continue;
        remoteData& entry = *slot;
        platform::RemoteValue value = service.getValue(entry.key);
        std::string text = GetValueByType(value, entry.valueType);
        switch (value.source()) {
            case platform::ValueSource::Remote:
                // A server value that did not convert is stored as empty text. Lookups then answer
                // "default" and do not fall back to defaultvalue.
                entry.value = text;
                PrintStatus("Fetched value for key '" + entry.key + "': " + text + " (from server)");
                break;
            case platform::ValueSource::Default:
                // A service default never reaches the table: the entry's own default does.
                entry.value = entry.defaultvalue;
                PrintStatus("Key '" + entry.key +
                            "' found only in defaults \u2014 using default: " + entry.defaultvalue);
                break;
            // The service knows no value for this key, remote or default, so the table's own
            // default stands in.
            case platform::ValueSource::Static:
                entry.value = entry.defaultvalue;
                PrintStatus("Key '" + entry.key +
                            "' does NOT exist on server \u2014 using default: " + entry.defaultvalue);
                break;
        }
    }
}

// Puts each non-null entry back to its default without asking the service, discarding values
// loaded earlier.
void FirebaseRemoteConfigHandler::LoadManual_DefaultData() {
    PrintStatus("LoadManual_RemoteData Called");
    for (auto& slot : RemoteData) {
        if (!slot) continue;
        slot->value = slot->defaultvalue;
        PrintStatus("Fetched value for key " + slot->key + ": " + slot->defaultvalue);
    }
}
