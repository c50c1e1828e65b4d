#pragma once

#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "modes/common/memory_bands.h"
#include "modes/race/race_places.h"  // counts, sound list, vehicle children: tools/places/race.json

// The ten race levels as the race controller and the finish zones see them,
// and where things sit in the controller's lists. Levels count from 0, as
// LevelSelectionRacing::LevelNo does.
namespace race {

inline constexpr int kMaxOpponentsPerLevel = 4;

enum class Kind { Opponents, TimeTrial };

// Sky materials and the rain effect.
inline constexpr int kDaySky = 0;
inline constexpr int kEveningSky = 1;
inline constexpr int kRainySky = 2;
inline constexpr int kRainEffect = 0;

// How a level opens: the intro shot, the countdown overlay, then the race.
struct LevelPlan {
    Kind kind;
    int introSound;
    float introSeconds;
    float overlaySeconds;
    std::array<int, kMaxOpponentsPerLevel> opponents;  // positions in the controller's opponent list
    int opponentCount;
    bool applause;  // when the race starts
};

inline constexpr LevelPlan kOpponentRace(std::array<int, kMaxOpponentsPerLevel> opponents, int count,
                                         bool applause = true) {
    return {Kind::Opponents, kRaceIntro, 22, 5, opponents, count, applause};
}
inline constexpr LevelPlan kTimeTrial{Kind::TimeTrial, kTrialIntro, 10, 8, {}, 0, true};

inline constexpr LevelPlan kLevelPlans[kLevelCount] = {
    kOpponentRace({0}, 1),
    kOpponentRace({1}, 1),
    kTimeTrial,
    kOpponentRace({2, 3}, 2),
    kTimeTrial,
    kOpponentRace({4, 5, 6, 7}, 4),
    kTimeTrial,
    kOpponentRace({8, 9}, 2, false),  // the one race that starts without applause
    kOpponentRace({10, 11, 12, 13}, 4),
    kTimeTrial,
};

inline std::optional<LevelPlan> levelPlan(int level) {
    if (level < 0 || level >= kLevelCount) return std::nullopt;
    return kLevelPlans[level];
}

inline bool isTimeTrial(int level) {
    auto plan = levelPlan(level);
    return plan && plan->kind == Kind::TimeTrial;
}

// A checkpoint sets the time left in a time trial to its own value; it
// never adds to what is left.
struct Checkpoint {
    std::string_view tag;
    float seconds;
};
inline constexpr Checkpoint kCheckpoints[] = {
    {"checkpoint", 15},  {"checkpoint2", 12}, {"checkpoint3", 18},
    {"checkpoint4", 15}, {"checkpoint5", 24}, {"checkpoint6", 20},
};

inline std::optional<float> checkpointTime(std::string_view tag) {
    for (const auto& c : kCheckpoints)
        if (c.tag == tag) return c.seconds;
    return std::nullopt;
}

inline constexpr float kStartingTime = 20;  // seconds of a time trial before the first checkpoint

// What the finish zone does when the player gets there first: the finish
// camera, how hard the opponents behind the leader are braked, and whether
// the player's finish effect shows. The leader (opponent 0) always gets
// kLeaderBrakeOnWin.
struct PlayerWin {
    int level;
    int destinationCam;
    int brakedBehindLeader;  // opponents 1.. braked
    float drag;
    bool finishEffect;
};
inline constexpr PlayerWin kPlayerWins[] = {
    {0, 0, 0, 0, true},  {1, 1, 0, 0, true},  {3, 3, 1, 10, true}, {4, 4, 2, 20, false},
    {5, 5, 3, 10, true}, {7, 7, 1, 20, true}, {8, 8, 3, 20, true},
};

inline std::optional<PlayerWin> playerWin(int level) {
    for (const auto& w : kPlayerWins)
        if (w.level == level) return w;
    return std::nullopt;
}

// When an opponent gets there first: how many opponents behind the leader
// are braked (to kBrakeDrag) before the level is lost.
struct OpponentWin {
    int level;
    int brakedBehindLeader;
};
inline constexpr OpponentWin kOpponentWins[] = {{2, 1}, {3, 1}, {4, 2}, {5, 3}, {7, 1}, {8, 3}};

inline int opponentsBrakedOnLoss(int level) {
    for (const auto& w : kOpponentWins)
        if (w.level == level) return w.brakedBehindLeader;
    return 0;
}

// The finish cameras put away when the ceremony starts.
inline constexpr int kCeremonyHiddenCams[] = {0, 1, 3, 5, 7, 8};

// Levels whose "final" zone shows the finish camera and effect.
inline bool finalShowsFinishView(int level) {
    return level == 2 || level == 4 || level == 6 || level == 9;
}

inline constexpr int kCompletionCoins = 500;
inline constexpr float kBrakeDrag = 10.0f;  // the "complete" zone and braked opponents
inline constexpr float kLeaderBrakeOnWin = 20.0f;
inline constexpr float kLeaderBrakeOnLoss = 3.0f;
inline constexpr float kPlayerBrakeOnLoss = 8.0f;
inline constexpr float kTimeUpDrag = 4.0f;
inline constexpr float kCheckpointEffectSeconds = 2;
inline constexpr float kCeremonyWait = 5;
inline constexpr float kToComplete = 6;  // after the finish, or after the ceremony
inline constexpr float kToFail = 5;

// Top speeds of the three speed buttons, km/h.
inline constexpr float kTopSpeeds[] = {140, 150, 160};

// Far clip plane of the driving camera in each city memory band.
inline constexpr modes::ByMemoryBand<float> kFarClipByMemory{250.0f, 180.0f, 80.0f};

// The band edges themselves (exactly 5000 or 2050 MB) match no band.
inline std::optional<float> farClipForMemory(int memoryMB) {
    auto band = modes::memoryBandOffEdges(memoryMB, modes::kCityBands);
    if (!band) return std::nullopt;
    return kFarClipByMemory[*band];
}

}  // namespace race
