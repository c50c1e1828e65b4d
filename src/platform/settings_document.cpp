// How one settings document is read: every key the game knows, its type and
// where it goes. A key of the wrong type or an unknown key is reported with
// the file and left at its earlier value.

#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/json_failure.h"
#include "engine/log.h"
#include "platform/settings.h"

namespace platform {

namespace {

using Json = nlohmann::ordered_json;

// The last line needs no test: a parsed document holds no other kind of value than an object by
// then.
std::string kindOf(const Json& v) {
    if (v.is_null()) return "null";
    if (v.is_boolean()) return "true or false";
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a text";
    if (v.is_array()) return "a list";
    return "an object";
}

// The names "String", "Number", "Bool" become "String, Number, Bool"; an empty list gives an empty
// text.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Holds a reference to the path, so it must not outlive the file argument of applySettingsText.
// Its methods only log; leaving the setting as it was is up to the reader that calls them.
class Reporter {
  public:
    explicit Reporter(const std::filesystem::path& file) : file_(file) {}
    const std::filesystem::path& file() const { return file_; }

    // Values themselves are not repeated, since some are secrets; only what kind they are.
    void wrong(const std::string& key, const std::string& expected, const Json& found) const {
        line("\"" + key + "\" should be " + expected + ", found " + kindOf(found) + "; the default is used");
    }
    // Unlike `wrong`, this quotes the text it found. Use it only for keys that take one of a fixed
    // set of names, never for free text such as ads.sdkKey, which must stay out of the log.
    void notOneOf(const std::string& key, const std::vector<std::string>& names,
                  const std::string& found) const {
        line("\"" + key + "\" should be one of " + joined(names) + ", found \"" + found +
             "\"; the default is used");
    }
    void unknown(const std::string& key) const { line("unknown key \"" + key + "\"; it is ignored"); }

  private:
    void line(const std::string& text) const {
        engine::Log::error("Settings file \"" + file_.string() + "\": " + text);
    }
    const std::filesystem::path& file_;
};

using Apply = std::function<void(const Json&, const std::string& key, Settings&, const Reporter&)>;
// Picks one member out of whichever Settings is being filled. The rules are built once and hold no
// Settings of their own, so they can serve each file in turn.
template <class T>
using Field = std::function<T&(Settings&)>;

// On a wrong type `out` is not touched. For a plain setting that keeps the earlier value; for a
// fresh list element it leaves an empty text.
void readText(const Json& v, const std::string& key, std::string& out, const Reporter& r) {
    if (v.is_string())
        out = v.get<std::string>();
    else
        r.wrong(key, "a text", v);
}

// Like the other functions here that return an Apply, this runs once while the table is built and
// returns the reader that runs later, for each document that has the key. `field` is captured by
// value because the argument is gone by then.
Apply text(Field<std::string> field) {
    return [field](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        readText(v, key, field(s), r);
    };
}

Apply flag(Field<bool> field) {
    return [field](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (v.is_boolean())
            field(s) = v.get<bool>();
        else
            r.wrong(key, "true or false", v);
    };
}

// Only numbers written as integers pass, so 2.0 is refused. The range is tested on the long long
// before narrowing: 5000000000 would otherwise turn into 705032704 in a 32-bit int and could pass.
// `out` is written only on success, which lets `whole` hand over the live setting itself.
bool readWhole(const Json& v, int min, int max, int& out) {
    if (!v.is_number_integer()) return false;
    auto n = v.get<long long>();
    if (n < min || n > max) return false;
    out = static_cast<int>(n);
    return true;
}

std::string wholeRange(int min, int max) {
    return "a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

Apply whole(Field<int> field, int min, int max) {
    return [=](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (!readWhole(v, min, max, field(s))) r.wrong(key, wholeRange(min, max), v);
    };
}

// Null stands for "the machine's own reading".
Apply optionalWhole(Field<std::optional<int>> field, int min, int max) {
    return [=](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        // The number is read into a local first, since readWhole needs a plain int and the setting
        // may hold none yet.
        int n = 0;
        if (v.is_null())
            field(s).reset();
        else if (readWhole(v, min, max, n))
            field(s) = n;
        else
            r.wrong(key, wholeRange(min, max) + " or null", v);
    };
}

Apply decimal(Field<double> field, double min, double max) {
    return [=](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (v.is_number() && v.get<double>() >= min && v.get<double>() <= max)
            field(s) = v.get<double>();
        else
            r.wrong(key,
                    "a number from " + std::to_string(static_cast<long long>(min)) + " to " +
                        std::to_string(static_cast<long long>(max)),
                    v);
    };
}

Apply adErrorCode(Field<AdErrorCode> field) {
    return [field](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (!v.is_string()) {
            r.wrong(key, "an error code name", v);
        } else if (auto code = adErrorCodeFromName(v.get<std::string>())) {
            field(s) = *code;
        } else {
            r.notOneOf(key, adErrorCodeNames(), v.get<std::string>());
        }
    };
}

// Null clears an override that an earlier file set, while leaving the key out keeps it. The same
// holds for the other device readers that accept null.
Apply optionalFlag(Field<std::optional<bool>> field) {
    return [field](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (v.is_null())
            field(s).reset();
        else if (v.is_boolean())
            field(s) = v.get<bool>();
        else
            r.wrong(key, "true, false or null", v);
    };
}

Apply optionalText(Field<std::optional<std::string>> field) {
    return [field](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (v.is_null())
            field(s).reset();
        else if (v.is_string())
            field(s) = v.get<std::string>();
        else
            r.wrong(key, "a text or null", v);
    };
}

// Writes to its setting directly and takes no field, as just one key uses it. The names list feeds
// the message only, so a new platform needs both a name there and a branch below.
Apply devicePlatform() {
    return [](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        static const std::vector<std::string> names = {"android", "desktop"};
        if (v.is_null()) {
            s.device.platform.reset();
        } else if (!v.is_string()) {
            r.wrong(key, "\"android\", \"desktop\" or null", v);
        } else if (v == "android") {
            s.device.platform = engine::Platform::Android;
        } else if (v == "desktop") {
            s.device.platform = engine::Platform::Desktop;
        } else {
            r.notOneOf(key, names, v.get<std::string>());
        }
    };
}

Apply dependencyStatus() {
    return [](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (!v.is_string()) {
            r.wrong(key, "a status name", v);
        } else if (auto status = dependencyStatusFromName(v.get<std::string>())) {
            s.services.dependencyStatus = *status;
        } else {
            r.notOneOf(key, dependencyStatusNames(), v.get<std::string>());
        }
    };
}

// A file path; a relative one is taken from the folder of the settings file that names it.
Apply path(Field<std::filesystem::path> field) {
    return [field](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (!v.is_string()) {
            r.wrong(key, "a file path", v);
            return;
        }
        std::filesystem::path p = v.get<std::string>();
        // "server.json" named in /home/me/settings.json becomes /home/me/server.json. An empty
        // path is kept empty, because joining it to the folder would give a path that is no longer
        // empty, and readRemoteServerFile tests for empty to tell that no file is set.
        field(s) = p.empty() || p.is_absolute() ? p : r.file().parent_path() / p;
    };
}

Apply textList(Field<std::vector<std::string>> field) {
    return [field](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (!v.is_array()) {
            r.wrong(key, "a list of texts", v);
            return;
        }
        // The list is built aside and replaces the old one whole, so nothing from an earlier file
        // is merged in. A bad element keeps its place as an empty text: ["a", 5, "b"] gives "a",
        // "", "b" and one line naming element [1].
        std::vector<std::string> out(v.size());
        for (size_t i = 0; i < v.size(); ++i) readText(v[i], key + "[" + std::to_string(i) + "]", out[i], r);
        field(s) = std::move(out);
    };
}

using MemberReaders = std::map<std::string, std::function<void(const Json&, const std::string& key)>>;

// The members of one list element; false when it is not an object at all.
bool readMembers(const Json& v, const std::string& key, const MemberReaders& readers, const Reporter& r) {
    if (!v.is_object()) {
        r.wrong(key, "an object", v);
        return false;
    }
    for (const auto& [name, value] : v.items()) {
        auto it = readers.find(name);
        if (it == readers.end())
            r.unknown(key + "." + name);
        else
            it->second(value, key + "." + name);
    }
    return true;
}

Apply banners() {
    return [](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (!v.is_array()) {
            r.wrong(key, "a list of banner slots", v);
            return;
        }
        // One slot per element from the start, so an element that is not an object stays as a slot
        // with empty ids and the later slots keep their index.
        std::vector<BannerSlotIds> slots(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            // The member readers below write through this reference. The vector has its full size
            // already, so the reference stays valid.
            BannerSlotIds& slot = slots[i];
            readMembers(
                v[i], key + "[" + std::to_string(i) + "]",
                {{"android", [&](const Json& m, const std::string& k) { readText(m, k, slot.android, r); }},
                 {"ios", [&](const Json& m, const std::string& k) { readText(m, k, slot.ios, r); }}},
                r);
        }
        s.ads.banners = std::move(slots);
    };
}

// The position in `names` is the enumeration's value, so the list must keep the order of
// RemoteEntryType: "Bool" stands at index 2 and becomes RemoteEntryType::Bool. Reordering either
// one alone would mix up the types without an error.
void readEntryType(const Json& v, const std::string& key, RemoteEntryType& out, const Reporter& r) {
    static const std::vector<std::string> names = {"String", "Number", "Bool"};
    if (!v.is_string()) {
        r.wrong(key, "\"String\", \"Number\" or \"Bool\"", v);
        return;
    }
    for (size_t i = 0; i < names.size(); ++i)
        if (v == names[i]) {
            out = static_cast<RemoteEntryType>(i);
            return;
        }
    r.notOneOf(key, names, v.get<std::string>());
}

// The authored remote table; a null element is an absent entry.
Apply remoteTable() {
    return [](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (!v.is_array()) {
            r.wrong(key, "a list of remote settings", v);
            return;
        }
        // Entries start absent and are filled by index, so the table is as long as the list:
        // [null, {"key": "a"}] gives an absent entry followed by one with key "a".
        std::vector<std::optional<AuthoredRemoteEntry>> table(v.size());
        for (size_t i = 0; i < v.size(); ++i) {
            if (v[i].is_null()) continue;
            AuthoredRemoteEntry e;
            // Makes a reader for one text member of `e`. It captures `out` by reference, which is
            // sound because the readers are used up by readMembers before `e` is moved into the
            // table.
            auto textOf = [&](std::string& out) {
                return [&r, &out](const Json& m, const std::string& k) { readText(m, k, out, r); };
            };
            bool isObject = readMembers(
                v[i], key + "[" + std::to_string(i) + "]",
                {{"key", textOf(e.key)},
                 {"value", textOf(e.value)},
                 {"defaultvalue", textOf(e.defaultvalue)},
                 {"valueType",
                  [&](const Json& m, const std::string& k) { readEntryType(m, k, e.valueType, r); }}},
                r);
            // An element that is neither null nor an object has been reported by readMembers and
            // stays absent, like a null one.
            if (isObject) table[i] = std::move(e);
        }
        s.services.remoteData = std::move(table);
    };
}

// One of a fixed list of names, read into an enumeration by `fromName`.
template <class E>
Apply named(std::function<E&(Settings&)> field, const std::vector<std::string>& names,
            std::optional<E> (*fromName)(std::string_view)) {
    // `names` is captured by reference and read whenever a bad name turns up, so the list passed
    // in must live as long as the rule table, which is the rest of the run.
    return [=, &names](const Json& v, const std::string& key, Settings& s, const Reporter& r) {
        if (!v.is_string())
            r.wrong(key, "a name", v);
        else if (auto value = fromName(v.get<std::string>()))
            field(s) = *value;
        else
            r.notOneOf(key, names, v.get<std::string>());
    };
}

// The outcomes of the device-service stand-ins: store update, notifications, Wi-Fi settings.
void addDeviceServiceRules(std::map<std::string, Apply>& t) {
    using S = Settings;
    // The `auto&` return type in these lambdas is needed: plain deduction would return a copy, and
    // a reader has to write to the setting itself.
    t["storeUpdate.requestError"] = named<UpdateErrorCode>(
        [](S & s) -> auto& { return s.storeUpdate.requestError; }, updateErrorCodeNames(),
        updateErrorCodeFromName);
    t["storeUpdate.availability"] = named<UpdateAvailability>(
        [](S & s) -> auto& { return s.storeUpdate.availability; }, updateAvailabilityNames(),
        updateAvailabilityFromName);
    t["storeUpdate.immediateAllowed"] = flag([](S & s) -> auto& { return s.storeUpdate.immediateAllowed; });
    t["storeUpdate.flowResult"] = named<UpdateFlowResult>(
        [](S & s) -> auto& { return s.storeUpdate.flowResult; }, updateFlowResultNames(),
        updateFlowResultFromName);
    t["storeUpdate.latencyFrames"] = whole(
        [](S & s) -> auto& { return s.storeUpdate.latencyFrames; }, 1, 100'000);
    t["notifications.grantOnRequest"] = flag([](S & s) -> auto& { return s.notifications.grantOnRequest; });
    t["wifiSettings.openError"] = text([](S & s) -> auto& { return s.wifiSettings.openError; });
}

// The two member pointers pick a format and then a platform: &AdUnitIds::ios with
// &AdsSettings::rewarded reaches s.ads.rewarded.ios. Being plain values, they can be captured and
// kept in the table.
Apply adUnits(std::vector<std::string> AdUnitIds::*platformIds, AdUnitIds AdsSettings::*format) {
    return textList([=](Settings& s) -> std::vector<std::string>& { return (s.ads.*format).*platformIds; });
}

// The mediation SDK stand-in's outcomes: a few keys for the SDK, and per
// format the keys that apply to it (no display keys for banners).
void addMediationRules(std::map<std::string, Apply>& t) {
    using S = Settings;
    t["ads.mediation.initializeFrames"] = whole(
        [](S & s) -> auto& { return s.ads.mediation.initializeFrames; }, 1, 100'000);
    t["ads.mediation.eventFrames"] = whole(
        [](S & s) -> auto& { return s.ads.mediation.eventFrames; }, 1, 10'000);
    t["ads.mediation.networkName"] = text([](S & s) -> auto& { return s.ads.mediation.networkName; });
    // The two flags decide which optional keys a format gets: fullScreen adds showSeconds and
    // displayFails, rewarded adds grantsReward. A key that is not added is reported as unknown, so
    // "ads.mediation.banner.showSeconds" is ignored with a message.
    struct FormatKeys {
        const char* name;
        AdFormat format;
        bool fullScreen;
        bool rewarded;
    };
    const FormatKeys formats[] = {
        {"interstitial", AdFormat::Interstitial, true, false},
        {"rewarded", AdFormat::Rewarded, true, true},
        {"appOpen", AdFormat::AppOpen, true, false},
        {"banner", AdFormat::Banner, false, false},
        {"mediumRectangle", AdFormat::MediumRectangle, false, false},
    };
    for (const auto& f : formats) {
        const std::string prefix = std::string("ads.mediation.") + f.name + ".";
        // Copied out so that the lambda holds the format itself. The rules outlive this function,
        // and a reference into `formats` would not.
        const AdFormat format = f.format;
        // Finds the format's behaviour anew in the Settings at hand; each reader below keeps its
        // own copy of this small lambda.
        auto of = [format](S& s) -> AdFormatBehaviour& { return s.ads.mediation.of(format); };
        t[prefix + "fills"] = flag([of](S & s) -> auto& { return of(s).fills; });
        t[prefix + "failFirst"] = whole(
            [of](S & s) -> auto& { return of(s).failFirst; }, 0, 1'000'000);
        t[prefix + "errorCode"] = adErrorCode([of](S & s) -> auto& { return of(s).errorCode; });
        t[prefix + "loadFrames"] = whole(
            [of](S & s) -> auto& { return of(s).loadFrames; }, 1, 100'000);
        t[prefix + "revenue"] = decimal(
            [of](S & s) -> auto& { return of(s).revenue; }, 0, 1000);
        if (f.fullScreen) {
            t[prefix + "showSeconds"] = decimal(
                [of](S & s) -> auto& { return of(s).showSeconds; }, 0, 3600);
            t[prefix + "displayFails"] = flag([of](S & s) -> auto& { return of(s).displayFails; });
        }
        if (f.rewarded)
            t[prefix + "grantsReward"] = flag([of](S & s) -> auto& { return of(s).grantsReward; });
    }
}

// The table is built on the first call and shared from then on. Its keys are full dotted paths,
// and the sections exist only as prefixes of them, so adding a setting means adding one entry. No
// entry may also be the prefix of another, because applyObject looks for a rule first and would
// never go down into the section.
const std::map<std::string, Apply>& rules() {
    using S = Settings;
    static const std::map<std::string, Apply> table = [] {
        std::map<std::string, Apply> t{
            {"ads.sdkKey", text([](S & s) -> auto& { return s.ads.sdkKey; })},
            {"ads.testMode", flag([](S & s) -> auto& { return s.ads.testMode; })},
            {"ads.banners", banners()},
            {"links.privacyPolicy", text([](S & s) -> auto& { return s.links.privacyPolicy; })},
            {"links.store", text([](S & s) -> auto& { return s.links.store; })},
            {"links.developerPage", text([](S & s) -> auto& { return s.links.developerPage; })},
            {"links.otherGame", text([](S & s) -> auto& { return s.links.otherGame; })},
            {"links.share", text([](S & s) -> auto& { return s.links.share; })},
            {"debug.adsDebugMode", flag([](S & s) -> auto& { return s.debug.adsDebugMode; })},
            {"device.memoryMB", optionalWhole(
                                    [](S & s) -> auto& { return s.device.memoryMB; }, 1, 1'000'000'000)},
            {"device.online", optionalFlag([](S & s) -> auto& { return s.device.online; })},
            {"device.platform", devicePlatform()},
            {"device.applicationVersion",
             optionalText([](S & s) -> auto& { return s.device.applicationVersion; })},
            {"services.dependencyStatus", dependencyStatus()},
            {"services.dependencyCheckError",
             text([](S & s) -> auto& { return s.services.dependencyCheckError; })},
            {"services.dependencyCheckFrames",
             whole(
                 [](S & s) -> auto& { return s.services.dependencyCheckFrames; }, 1, 100'000)},
            {"services.remoteServerFile", path([](S & s) -> auto& { return s.services.remoteServerFile; })},
            {"services.remoteData", remoteTable()},
        };
        const std::pair<const char*, AdUnitIds AdsSettings::*> formats[] = {
            {"interstitial", &AdsSettings::interstitial},
            {"rewarded", &AdsSettings::rewarded},
            {"rewardedInterstitial", &AdsSettings::rewardedInterstitial},
            {"appOpen", &AdsSettings::appOpen},
        };
        // Gives each format two keys, for example "ads.appOpen.android" and "ads.appOpen.ios".
        for (const auto& [name, format] : formats) {
            t[std::string("ads.") + name + ".android"] = adUnits(&AdUnitIds::android, format);
            t[std::string("ads.") + name + ".ios"] = adUnits(&AdUnitIds::ios, format);
        }
        addDeviceServiceRules(t);
        addMediationRules(t);
        return t;
    }();
    return table;
}

// Relies on the map being sorted: the first key not less than "ads." belongs to the section if
// there is one. The added dot stops part of a name from passing, so "ads.reward" is no section
// although "ads.rewarded.ios" starts with those letters.
bool isSection(const std::string& key) {
    const auto& t = rules();
    auto it = t.lower_bound(key + ".");
    return it != t.end() && it->first.starts_with(key + ".");
}

// Walks the document and builds the dotted key on the way. For {"ads": {"testMode": true}}, "ads"
// has no rule but is a section, so the call repeats with the prefix "ads" and finds the rule
// "ads.testMode". Unknown objects are not entered, which gives one message for the whole object.
// Settings are written as they are met, and a bad key does not undo those before it.
void applyObject(const Json& object, const std::string& prefix, Settings& settings, const Reporter& r) {
    for (const auto& [name, value] : object.items()) {
        // The window's own sections: the desktop front end reads them (window_settings.*).
        if (prefix.empty() && (name == "window" || name == "input")) continue;
        std::string key = prefix.empty() ? name : prefix + "." + name;
        if (auto it = rules().find(key); it != rules().end()) {
            it->second(value, key, settings, r);
        } else if (isSection(key)) {
            if (value.is_object())
                applyObject(value, key, settings, r);
            else
                r.wrong(key, "an object", value);
        } else {
            r.unknown(key);
        }
    }
}

}  // namespace

// Parsing and the check for an object come before any write, so a document that fails either
// leaves `settings` exactly as it was. After that each key stands or falls alone, and keys the
// document leaves out keep what the earlier files gave them.
void applySettingsText(Settings& settings, const std::string& text, const std::filesystem::path& file) {
    Json doc;
    try {
        doc = Json::parse(text);
    } catch (const std::exception& e) {
        engine::Log::error("Settings file \"" + file.string() + "\" is not valid JSON (" +
                           engine::jsonFailure(e) + "); its values are not used");
        return;
    }
    if (!doc.is_object()) {
        engine::Log::error("Settings file \"" + file.string() +
                           "\" must hold one JSON object; its values are not used");
        return;
    }
    applyObject(doc, "", settings, Reporter(file));
}

}  // namespace platform
