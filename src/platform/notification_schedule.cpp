/*
 * Turns the notification schedule into JSON text and back, and into a plain listing. Reading goes
 * from file to text to JSON document to schedule, and each stage can end in a Damaged result with
 * a problem text instead of an exception. The number helpers check ranges before converting, so a
 * damaged file cannot overflow an id or a time. toJson and fromJson must agree on member names and
 * units: a member renamed in one alone makes saved files unreadable.
 */
#include "platform/notification_schedule.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "engine/wall_clock.h"

namespace platform {

namespace {

using Json = nlohmann::json;

// Drops the fraction of a second, so a time read back from the file can differ from the one saved
// by less than a second.
long long secondsOf(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
TimePoint timeOf(long long seconds) {
    return TimePoint(std::chrono::seconds(seconds));
}

// 7200 seconds give "every 2 h", while 5400 are not whole hours and give "every 5400 s". Zero or
// less means no repeat.
std::string repeatText(std::chrono::seconds interval) {
    if (interval.count() <= 0) return "once";
    if (interval.count() % 3600 == 0) return "every " + std::to_string(interval.count() / 3600) + " h";
    return "every " + std::to_string(interval.count()) + " s";
}

// A whole number from `low` to `high`; anything else (a fraction, 1e300, a text) is a damaged file.
template <class T>
T whole(const Json& v, T low = std::numeric_limits<T>::min(), T high = std::numeric_limits<T>::max()) {
    // Unsigned is tested first because is_number_integer is true for unsigned values as well, and
    // one above the signed 64-bit limit would turn negative if read as signed. The parser stores
    // numbers without a minus sign as unsigned, so the second branch is mainly for negative ones.
    if (v.is_number_unsigned()) {
        const auto n = v.get<std::uint64_t>();
        // The test for a negative `high` comes first, since its cast to unsigned would become a
        // huge limit.
        if (high >= 0 && n <= static_cast<std::uint64_t>(high) && static_cast<T>(n) >= low)
            return static_cast<T>(n);
    } else if (v.is_number_integer()) {
        const auto n = v.get<std::int64_t>();
        if (n >= low && n <= high) return static_cast<T>(n);
    }
    throw std::invalid_argument("not a whole number in range");
}

// Ids count up from here; the limit leaves room for a lifetime of reminders without overflowing.
constexpr int kMostIds = 1'000'000'000;

// Seconds since the epoch (or between repeats) that a clock counting nanoseconds can hold.
long long clockSeconds(const Json& v) {
    // The limit is 8,589,934,592 seconds. In nanoseconds that is about 8.59e18, below the signed
    // 64-bit maximum of about 9.22e18, so converting an accepted value does not overflow.
    constexpr long long kLimit = 1LL << 33;  // about 272 years
    return whole<long long>(v, -kLimit, kLimit);
}

std::vector<long long> wholeList(const Json& v) {
    // Needed because the loop below would take null as an empty list and an object as the list of
    // its values.
    if (!v.is_array()) throw std::invalid_argument("not a list");
    std::vector<long long> out;
    for (const Json& n : v) out.push_back(whole<long long>(n));
    return out;
}

// Throws on a member that is missing or of the wrong kind.
NotificationSchedule fromJson(const Json& doc) {
    // Filled locally and returned only when complete; a throw halfway leaves the caller without a
    // partial schedule.
    NotificationSchedule s;
    s.nextId = whole<int>(doc.at("nextId"), 0, kMostIds);
    s.grantedPermissions = doc.at("grantedPermissions").get<std::vector<std::string>>();
    for (const Json& c : doc.at("channels")) {
        s.channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                              c.at("description").get<std::string>(), whole<int>(c.at("importance")),
                              c.at("enableVibration").get<bool>(), wholeList(c.at("vibrationPattern"))});
    }
    for (const Json& n : doc.at("scheduled")) {
        ScheduledNotification e;
        e.id = whole<int>(n.at("id"), 0, kMostIds);
        // Values are matched by position, so their order has to follow the fields of Notification.
        e.notification = {
            n.at("title").get<std::string>(),       n.at("text").get<std::string>(),
            timeOf(clockSeconds(n.at("fireTime"))), std::chrono::seconds(clockSeconds(n.at("repeatSeconds"))),
            n.at("smallIcon").get<std::string>(),   n.at("largeIcon").get<std::string>(),
            n.at("channelId").get<std::string>()};
        s.scheduled.push_back(std::move(e));
    }
    for (const Json& n : doc.at("shown")) {
        s.shown.push_back({whole<int>(n.at("id"), 0, kMostIds), n.at("title").get<std::string>(),
                           n.at("channelId").get<std::string>(), timeOf(clockSeconds(n.at("shownAt")))});
    }
    return s;
}

}  // namespace

std::string NotificationSchedule::toJson() const {
    Json doc = {{"nextId", nextId}, {"grantedPermissions", grantedPermissions}};
    // Set even when there are no channels: fromJson uses at(), which throws on a missing member,
    // so an empty list has to be written as []. The same goes for the two lists below.
    doc["channels"] = Json::array();
    for (const auto& c : channels) {
        doc["channels"].push_back({{"id", c.id},
                                   {"name", c.name},
                                   {"description", c.description},
                                   {"importance", c.importance},
                                   {"enableVibration", c.enableVibration},
                                   {"vibrationPattern", c.vibrationPattern}});
    }
    doc["scheduled"] = Json::array();
    for (const auto& e : scheduled) {
        const Notification& n = e.notification;
        doc["scheduled"].push_back({{"id", e.id},
                                    {"title", n.title},
                                    {"text", n.text},
                                    {"fireTime", secondsOf(n.fireTime)},
                                    {"repeatSeconds", n.repeatInterval.count()},
                                    {"smallIcon", n.smallIcon},
                                    {"largeIcon", n.largeIcon},
                                    {"channelId", n.channelId}});
    }
    doc["shown"] = Json::array();
    for (const auto& s : shown) {
        doc["shown"].push_back({{"id", s.id},
                                {"title", s.title},
                                {"channelId", s.channelId},
                                {"shownAt", secondsOf(s.shownAt)}});
    }
    // dump throws if a text is not valid UTF-8, so callers can get an exception here.
    return doc.dump(2) + "\n";
}

std::string NotificationSchedule::listing() const {
    // Sorting pointers leaves the order of `scheduled` itself alone and copies no notification.
    std::vector<const ScheduledNotification*> byId;
    for (const auto& e : scheduled) byId.push_back(&e);
    std::sort(byId.begin(), byId.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::string out;
    for (const auto* e : byId) {
        const Notification& n = e->notification;
        // One line per notification with tabs between the columns: id, channel, local fire time,
        // repeat, title and text.
        out += std::to_string(e->id) + '\t' + n.channelId + '\t' +
               engine::WallClock::formatLocal(n.fireTime) + '\t' + repeatText(n.repeatInterval) + '\t' +
               n.title + '\t' + n.text + '\n';
    }
    return out;
}

std::filesystem::path scheduleFileIn(const std::filesystem::path& dataFolder) {
    return dataFolder / "notifications.json";
}

ScheduleFile readScheduleFile(const std::filesystem::path& file) {
    ScheduleFile result;
    std::error_code ec;
    // A file that does not exist is not damage: the result keeps its initial state and no problem
    // text. With the error code passed in, a check that fails does not throw and ends the same
    // way.
    if (!std::filesystem::exists(file, ec)) return result;
    std::ifstream in(file);
    if (!in.is_open()) {
        result.state = ScheduleFile::State::Damaged;
        result.problem = "it cannot be read";
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file arrives here as an empty text, which does not parse, and so counts as damaged.
    return readScheduleText(text.str());
}

ScheduleFile readScheduleText(const std::string& text) {
    ScheduleFile result;
    Json doc;
    try {
        // The last argument makes a syntax error return a discarded value instead of throwing. The
        // catch turns other exceptions into the same value, so one test below covers both.
        doc = Json::parse(text, nullptr, false);
    } catch (const std::exception&) {
        doc = Json(Json::value_t::discarded);
    }
    // Valid JSON such as [] or 5 is turned away here too, since the members are looked up by name.
    if (doc.is_discarded() || !doc.is_object()) {
        result.state = ScheduleFile::State::Damaged;
        result.problem = "it is not a JSON object";
        return result;
    }
    try {
        result.schedule = fromJson(doc);
        // Set only after fromJson has returned, so Read means that the members it asks for were
        // present and accepted.
        result.state = ScheduleFile::State::Read;
    } catch (const std::exception&) {
        result.state = ScheduleFile::State::Damaged;
        result.problem = "a member is missing or of the wrong kind";
        result.schedule = {};
    }
    return result;
}

}  // namespace platform
