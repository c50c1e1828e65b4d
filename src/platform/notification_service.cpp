/*
 * Works out which notifications have come due by comparing stored times with a clock when a caller
 * asks; no timer or thread runs here. Scheduling, cancelling one id and reading either list go
 * through deliverDue() first, which records due entries as shown. Lists, channels and grants live
 * in schedule_, which save() writes out whole after a change. The request, registration and
 * cancel-all counters stay outside it and start at zero in each run.
 */
#include "platform/notification_service.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/wall_clock.h"
#include "platform/atomic_file.h"

namespace platform {

namespace {
void transcribe(const std::string& text) {
    if (auto* e = engine::Engine::tryCurrent()) e->transcript().add("notifications", text);
}

// The engine is looked up at each call, so a service built before the engine follows the game's
// clock once there is one.
TimePoint gameWallClock() {
    if (auto* e = engine::Engine::tryCurrent()) return e->wallClock().now();
    return std::chrono::system_clock::now();
}

// Deliveries of one repeating notification in a single look are capped, so
// that a clock moved years ahead costs no more than the history keeps.
constexpr int kMostDeliveriesAtOnce = static_cast<int>(NotificationSchedule::kShownKept);
// "<file>.damaged", else the first of "<file>.damaged-2", "-3" ... not taken; empty when all are.
std::filesystem::path freeAsideName(const std::filesystem::path& file) {
    constexpr int kMostCopies = 1000;
    for (int n = 1; n <= kMostCopies; ++n) {
        std::filesystem::path aside = file;
        aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        std::error_code ec;
        // symlink_status does not follow links, so a dangling link still counts as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(aside, ec))) return aside;
    }
    return {};
}

}  // namespace

NotificationService::NotificationService(std::filesystem::path file, NotificationSettings settings,
                                         Clock clock)
    : file_(std::move(file)), settings_(settings), clock_(clock ? std::move(clock) : Clock(gameWallClock)) {
    if (file_.empty()) return;
    ScheduleFile read = readScheduleFile(file_);
    if (read.state == ScheduleFile::State::Read) {
        schedule_ = std::move(read.schedule);
    } else if (read.state == ScheduleFile::State::Damaged) {
        // Kept beside it under a name of its own, so that no earlier copy is overwritten.
        std::error_code ec;
        std::filesystem::path aside = freeAsideName(file_);
        if (aside.empty())
            ec = std::make_error_code(std::errc::file_exists);
        else
            std::filesystem::rename(file_, aside, ec);
        engine::Log::error("Notification schedule \"" + file_.string() + "\" is damaged (" + read.problem +
                           "); " +
                           (ec ? "it could not be moved aside" : "moved it to \"" + aside.string() + "\"") +
                           " and started an empty schedule");
    }
}

bool NotificationService::hasPermission(std::string_view permission) const {
    const auto& granted = schedule_.grantedPermissions;
    return std::find(granted.begin(), granted.end(), permission) != granted.end();
}

void NotificationService::requestPermission(std::string_view permission) {
    ++permissionRequests_[std::string(permission)];
    bool grant = settings_.grantOnRequest;
    transcribe("permission " + std::string(permission) + (grant ? " granted" : " refused"));
    // A request is counted and transcribed even when the permission is already held; this check
    // keeps duplicates out of the saved list. A refusal leaves an earlier grant in place.
    if (!grant || hasPermission(permission)) return;
    schedule_.grantedPermissions.emplace_back(permission);
    save();
}

int NotificationService::permissionRequests(std::string_view permission) const {
    auto it = permissionRequests_.find(permission);
    return it == permissionRequests_.end() ? 0 : it->second;
}

void NotificationService::registerChannel(const NotificationChannel& channel) {
    ++channelRegistrations_;
    auto& channels = schedule_.channels;
    auto it =
        std::find_if(channels.begin(), channels.end(), [&](const auto& c) { return c.id == channel.id; });
    if (it != channels.end())
        *it = channel;
    else
        channels.push_back(channel);
    transcribe("channel " + channel.id + " registered");
    save();
}

int NotificationService::schedule(const Notification& notification) {
    // Older entries are settled before the new one joins, so a notification scheduled for a past
    // time stays in the list until the next call that delivers.
    deliverDue();
    // nextId is part of the saved schedule, so numbering goes on from one run to the next.
    int id = schedule_.nextId++;
    schedule_.scheduled.push_back({id, notification});
    transcribe("scheduled #" + std::to_string(id) + " on " + notification.channelId + " for " +
               engine::WallClock::formatLocal(notification.fireTime) + ": " + notification.title);
    save();
    return id;
}

void NotificationService::cancelScheduled(int id) {
    // An entry already due is shown rather than cancelled; if it was a one-time entry it is then
    // gone, and its id is transcribed as not scheduled.
    deliverDue();
    auto& list = schedule_.scheduled;
    auto removed = std::erase_if(list, [id](const auto& e) { return e.id == id; });
    transcribe("cancelled #" + std::to_string(id) + (removed ? "" : " (not scheduled)"));
    if (removed) save();
}

void NotificationService::cancelAll() {
    // deliverDue() is not needed here, because the shown list it would fill is cleared too.
    // Channels, grants and nextId survive.
    ++cancelAllCalls_;
    schedule_.scheduled.clear();
    schedule_.shown.clear();
    transcribe("cancelled all");
    save();
}

const std::vector<ScheduledNotification>& NotificationService::scheduled() {
    deliverDue();
    return schedule_.scheduled;
}

const std::vector<ShownNotification>& NotificationService::shown() {
    deliverDue();
    return schedule_.shown;
}

void NotificationService::show(const ScheduledNotification& entry, TimePoint at) {
    // Permission is tested at delivery, and a refused entry is not kept for later: deliverDue()
    // still removes it or moves it on to its next repeat.
    if (!hasPermission(kPostNotificationsPermission)) {
        transcribe("not shown #" + std::to_string(entry.id) + ": no permission to post notifications");
        return;
    }
    schedule_.shown.push_back({entry.id, entry.notification.title, entry.notification.channelId, at});
    transcribe("shown #" + std::to_string(entry.id) + " at " + engine::WallClock::formatLocal(at) + ": " +
               entry.notification.title);
}

void NotificationService::deliverDue() {
    const TimePoint now = clock_();
    bool changed = false;
    auto& list = schedule_.scheduled;
    for (auto it = list.begin(); it != list.end();) {
        Notification& n = it->notification;
        if (n.fireTime > now) {
            ++it;
            continue;
        }
        changed = true;
        // An interval of zero or less means a single showing; taking that case here also keeps
        // zero out of the division below.
        if (n.repeatInterval.count() <= 0) {
            show(*it, n.fireTime);
            it = list.erase(it);
            continue;
        }
        // Example with a 60 s interval, fireTime at 1000 s and now at 16000 s: 100 repeats are
        // shown and fireTime reaches 7000; then missed is 9000 / 60 + 1 = 151 and fireTime becomes
        // 16060. The division rounds down, so the + 1 is what carries fireTime past now and ends
        // the loop.
        for (int shown = 0; n.fireTime <= now; ++shown) {
            if (shown < kMostDeliveriesAtOnce) {
                show(*it, n.fireTime);
                n.fireTime += n.repeatInterval;
            } else {
                // Skip the rest of the missed repeats in one step.
                auto missed = (now - n.fireTime) / n.repeatInterval + 1;
                n.fireTime += missed * n.repeatInterval;
            }
        }
        ++it;
    }
    auto& shown = schedule_.shown;
    if (shown.size() > NotificationSchedule::kShownKept)
        shown.erase(shown.begin(), shown.end() - static_cast<long>(NotificationSchedule::kShownKept));
    // One write covers the whole pass, since show() does not save by itself.
    if (changed) save();
}

void NotificationService::save() {
    if (file_.empty()) return;
    std::string error = writeFileAtomically(file_, schedule_.toJson());
    // saveFailing_ holds the result of the previous write, so a run of failures logs one error and
    // the first success after it logs one line.
    if (!error.empty() && !saveFailing_) {
        engine::Log::error("Notification schedule \"" + file_.string() + "\" cannot be written (" + error +
                           "); the schedule is kept in memory");
    } else if (error.empty() && saveFailing_) {
        engine::Log::info("Notification schedule \"" + file_.string() + "\" is written again");
    }
    saveFailing_ = !error.empty();
}

}  // namespace platform
