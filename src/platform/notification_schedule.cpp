#include "platform/notification_schedule.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/wall_clock.h"

namespace platform {

namespace {

using Json = nlohmann::json;

long long secondsOf(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}
TimePoint timeOf(long long seconds) {
    return TimePoint(std::chrono::seconds(seconds));
}

std::string repeatText(std::chrono::seconds interval) {
    if (interval.count() <= 0) return "once";
    if (interval.count() % 3600 == 0) return "every " + std::to_string(interval.count() / 3600) + " h";
    return "every " + std::to_string(interval.count()) + " s";
}

// Throws Json::exception on a member that is missing or of the wrong kind.
NotificationSchedule fromJson(const Json& doc) {
    NotificationSchedule s;
    s.nextId = doc.at("nextId").get<int>();
    s.grantedPermissions = doc.at("grantedPermissions").get<std::vector<std::string>>();
    for (const Json& c : doc.at("channels")) {
        s.channels.push_back({c.at("id").get<std::string>(), c.at("name").get<std::string>(),
                              c.at("description").get<std::string>(), c.at("importance").get<int>(),
                              c.at("enableVibration").get<bool>(),
                              c.at("vibrationPattern").get<std::vector<long long>>()});
    }
    for (const Json& n : doc.at("scheduled")) {
        ScheduledNotification e;
        e.id = n.at("id").get<int>();
        e.notification = {n.at("title").get<std::string>(),
                          n.at("text").get<std::string>(),
                          timeOf(n.at("fireTime").get<long long>()),
                          std::chrono::seconds(n.at("repeatSeconds").get<long long>()),
                          n.at("smallIcon").get<std::string>(),
                          n.at("largeIcon").get<std::string>(),
                          n.at("channelId").get<std::string>()};
        s.scheduled.push_back(std::move(e));
    }
    for (const Json& n : doc.at("shown")) {
        s.shown.push_back({n.at("id").get<int>(), n.at("title").get<std::string>(),
                           n.at("channelId").get<std::string>(), timeOf(n.at("shownAt").get<long long>())});
    }
    return s;
}

}  // namespace

std::string NotificationSchedule::toJson() const {
    Json doc = {{"nextId", nextId}, {"grantedPermissions", grantedPermissions}};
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
    return doc.dump(2) + "\n";
}

std::string NotificationSchedule::listing() const {
    std::vector<const ScheduledNotification*> byId;
    for (const auto& e : scheduled) byId.push_back(&e);
    std::sort(byId.begin(), byId.end(), [](auto* a, auto* b) { return a->id < b->id; });
    std::string out;
    for (const auto* e : byId) {
        const Notification& n = e->notification;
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
    if (!std::filesystem::exists(file, ec)) return result;
    std::ifstream in(file);
    if (!in.is_open()) {
        result.state = ScheduleFile::State::Damaged;
        result.problem = "it cannot be read";
        return result;
    }
    std::stringstream text;
    text << in.rdbuf();
    Json doc = Json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        result.state = ScheduleFile::State::Damaged;
        result.problem = "it is not a JSON object";
        return result;
    }
    try {
        result.schedule = fromJson(doc);
        result.state = ScheduleFile::State::Read;
    } catch (const Json::exception&) {
        result.state = ScheduleFile::State::Damaged;
        result.problem = "a member is missing or of the wrong kind";
        result.schedule = {};
    }
    return result;
}

}  // namespace platform
